#pragma once
// Choosing the links of an echo (resource "SEL_LINKS"): every link of the
// main configuration in its order, marked when the echo's set holds its
// address. Space toggles a mark, Gray+ and Gray- (or the buttons) mark and
// unmark all. Its data record is a pointer-sized reference to the address
// set: setting the data marks the links the set holds, reading it puts the
// marked links' addresses in the set's place.

#include <string>
#include <vector>

#include "config/config.h"
#include "config/file_echo.h"
#include "tui/program.h"
#include "tui/window.h"
#include "ui/pick_list.h"

namespace arbolet::ui {

class LinkMarkList : public PickList {
 public:
  struct Entry {
    const Link* link;
    bool marked;
  };

  explicit LinkMarkList(const std::vector<Link>& links);

  // Marks the links whose addresses `addresses` holds, and no others.
  void MarkFrom(const AddressSet& addresses);
  // The addresses of the marked links.
  AddressSet Marked() const;

  std::string GetText(int item, int max_length) const override;
  void SetMark(int item, bool on) override;
  bool IsMarked(int item) const override;
  void MoveUp() override {}
  void MoveDown() override {}

 private:
  std::vector<Entry> entries_;
};

class LinkMarkDialog : public tui::Dialog {
 public:
  LinkMarkDialog();

  // Replaces the placeholder of the adopted dialog with the list of `links`.
  void Attach(const std::vector<Link>& links);
  LinkMarkList* List() const { return list_; }

  std::size_t DataSize() const override { return sizeof(AddressSet*); }
  void GetData(tui::Record record) const override;
  void SetData(tui::ConstRecord record) override;

 private:
  LinkMarkList* list_ = nullptr;
};

// Runs "SEL_LINKS" titled `title` over the links of `config`, marked from
// `addresses`; on OK `addresses` becomes the set of marked links and the
// result is true. Cancel leaves it as it was.
bool MarkLinks(tui::Program& program, const Config& config, AddressSet& addresses, std::string title);

}  // namespace arbolet::ui
