#pragma once
// The hatch dialog (resource "HATCH"): what hatching a file into a file
// echo needs: the file, the echo, the name of the file it replaces, its
// magic name and its description. Buttons choose the file (200) and the
// echo (201) and read the description out of the file (202). OK is refused,
// with the dialog kept open, while the echo is empty or unknown or the file
// is no regular file.

#include <cstdint>
#include <string>
#include <string_view>

#include "config/area_base.h"
#include "config/config.h"
#include "tic/tic_names.h"
#include "tui/program.h"
#include "tui/window.h"

namespace arbolet::tui {
class Editor;
class InputLine;
class ScrollBar;
}  // namespace arbolet::tui

namespace arbolet::ui {

inline constexpr tui::Command kCmChooseHatchFile = 200;
inline constexpr tui::Command kCmChooseHatchEcho = 201;
inline constexpr tui::Command kCmReadHatchDescription = 202;

// The dialog's data record. Each text is length-prefixed (its length in
// the first byte, then up to 255 characters), as the input lines transfer
// them. The description is a text the caller owns, its lines ended by
// CR LF: setting the data shows it (an empty one when the reference is
// null), reading the data fills it.
struct HatchDialogRecord {
  static constexpr std::size_t kTextSize = 256;
  std::uint8_t File[kTextSize] = {};
  std::uint8_t Tag[kTextSize] = {};
  std::uint8_t Replaces[kTextSize] = {};
  std::uint8_t Magic[kTextSize] = {};
  std::string* Description = nullptr;
};

std::string RecordText(const std::uint8_t (&field)[HatchDialogRecord::kTextSize]);
void SetRecordText(std::uint8_t (&field)[HatchDialogRecord::kTextSize], std::string_view text);

// The hatch core's record from the dialog's: the description's lines
// without trailing blanks, and without the empty lines at its end.
HatchRecord ToHatchRecord(const HatchDialogRecord& record);

class HatchDialog : public tui::Dialog {
 public:
  HatchDialog(tui::Program& program, const AreaBase& base);

  // Replaces the placeholders of the adopted dialog (the description
  // editor, then the magic name, replaced file, echo and file fields) and
  // adds the editor's scroll bar.
  void Attach();

  tui::InputLine* FileField() const { return file_; }
  tui::InputLine* EchoField() const { return echo_; }
  tui::InputLine* ReplacesField() const { return replaces_; }
  tui::InputLine* MagicField() const { return magic_; }
  tui::Editor* DescriptionEditor() const { return editor_; }

  std::size_t DataSize() const override { return sizeof(HatchDialogRecord); }
  void GetData(tui::Record record) const override;
  void SetData(tui::ConstRecord record) override;
  void HandleEvent(tui::Event& event) override;
  bool Valid(tui::Command command) override;

 private:
  void ChooseFile();
  void ChooseEcho();
  void ReadDescription();

  tui::Program& program_;
  const AreaBase& base_;
  tui::Editor* editor_ = nullptr;
  tui::InputLine* magic_ = nullptr;
  tui::InputLine* replaces_ = nullptr;
  tui::InputLine* echo_ = nullptr;
  tui::InputLine* file_ = nullptr;
};

// The Hatch command of the menu: runs the dialog with an empty record and,
// on OK, hands what it holds to the hatch core, which tells the sysop of
// the TIC it wrote (catalogue text 406). A failure of the hatch goes to
// the caller as Error. `mark` is the hatch mark (as the batch hatch keeps
// it): a hatch killed before its TIC was written is taken back first, and
// this one is marked while its copy waits for its TIC. `random` draws the
// TIC's name.
void HatchFromDialog(tui::Program& program, const Config& config, const AreaBase& base, const std::string& mark,
                     const TicNameRandom& random = ClockSeededTicNameRandom());

}  // namespace arbolet::ui
