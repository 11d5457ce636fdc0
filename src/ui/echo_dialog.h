#pragma once
// The editor of one file echo (resource "SETUP_FE"): its tag, the area
// that receives its files (shown, chosen with the Area button), its checks
// and its state, and behind buttons its uplinks, downlinks and hooks.
//
// Nothing is changed before OK: the host area, the links and the hooks are
// edited as copies held by the dialog, and OK first checks everything (a
// tag that is empty, that the area control file would not read back, or
// that another echo has; a hook that would not read back), telling the
// sysop why and staying open with the edits, then stores it all and marks
// the area base modified. Cancel keeps nothing.

#include <cstdint>

#include "config/area_base.h"
#include "config/config.h"
#include "config/file_echo.h"
#include "tui/program.h"
#include "tui/window.h"
#include "ui/record_fields.h"

namespace arbolet::tui {
class InputLine;
}

namespace arbolet::ui {

// The data record, as the controls follow one another: the tag, the host
// area's name (shown only: the field keeps its own text when the data is
// set), the check boxes (1 IgnoreReplaces, 2 UseCRC) and the state
// (0 Awaiting, 1 Alive, 2 Down).
struct EchoRecord {
  TextField Tag{};
  TextField Host{};
  ValueField Paranoia{};
  ValueField State{};
};
static_assert(sizeof(EchoRecord) == 2 * 256 + 2 * 4);

// What the buttons of the dialog edit, held until OK.
struct EchoEdits {
  FileArea* Area = nullptr;
  AddressSet Uplinks;
  AddressSet Downlinks;
  PatternCommandList Hooks;
};

inline constexpr tui::Command kCmEditUplinks = 200;
inline constexpr tui::Command kCmEditDownlinks = 201;
inline constexpr tui::Command kCmEditHooks = 202;
inline constexpr tui::Command kCmChooseHost = 203;

class EchoDialog : public tui::Dialog {
 public:
  // `echo` is the echo edited: one of `base`, or a new one not yet in it.
  EchoDialog(AreaBase& base, const Config& config, const FileEcho& echo);

  // Replaces the placeholder of the adopted dialog with the disabled field
  // that names the host area.
  void Attach();
  const EchoEdits& Edits() const { return edits_; }
  tui::InputLine* HostLine() const { return host_; }

  // The record of the echo as it is now.
  EchoRecord CurrentRecord() const;
  // The tag that OK would store (outer blanks dropped), or the reason why
  // the record cannot be stored.
  std::optional<std::string> Problem(const EchoRecord& record) const;

  void SetData(tui::ConstRecord record) override;
  void HandleEvent(tui::Event& event) override;
  bool Valid(tui::Command command) override;

 private:
  void ShowHost();

  AreaBase& base_;
  const Config& config_;
  const FileEcho& echo_;
  EchoEdits edits_;
  tui::InputLine* host_ = nullptr;
};

// The tag an echo dialog stores from its record: without outer blanks.
std::string EchoTagOf(const EchoRecord& record);

// Edits an echo of `base` in "SETUP_FE". On OK the echo takes the edits
// (under a new tag it moves to its place in tag order), the base is marked
// modified, and the result is true; on Cancel nothing changes.
bool EditEcho(tui::Program& program, AreaBase& base, const Config& config, FileEcho& echo);

// Edits a new echo with the tag `tag`; on OK it joins `base` (marked
// modified) and is returned; on Cancel it is destroyed and the result is
// null.
FileEcho* EditNewEcho(tui::Program& program, AreaBase& base, const Config& config, std::string tag);

}  // namespace arbolet::ui
