#pragma once
// A picker on one of the area base's collections (its areas or its echoes):
// the resource's dialog with a list of the items by name in the base's
// order, which it never changes; the sysop picks one with OK.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/commands.h"
#include "tui/program.h"
#include "ui/dialog_loading.h"
#include "ui/pick_list.h"

namespace arbolet::ui {

// A list of the items by their member `kName`. Its data record is a
// pointer-sized reference to the collection followed by the focused index
// (32 bits), as the toolkit's list box transfers its list.
template <typename T, std::string T::*kName>
class CollectionPickList : public PickList {
 public:
  using Collection = std::vector<std::unique_ptr<T>>;

  explicit CollectionPickList(const Collection* items) : items_(items) {
    SetRange(items ? static_cast<int>(items->size()) : 0);
  }

  std::string GetText(int item, int max_length) const override {
    if (!items_ || item < 0 || item >= static_cast<int>(items_->size())) return {};
    return ((*items_)[static_cast<std::size_t>(item)].get()->*kName)
        .substr(0, static_cast<std::size_t>(std::max(0, max_length)));
  }
  // A picker leaves the order of the base alone.
  void MoveUp() override {}
  void MoveDown() override {}
  std::size_t DataSize() const override { return sizeof(void*) + 4; }

  void GetData(tui::Record record) const override {
    if (record.size() < DataSize()) return;
    const Collection* items = items_;
    const std::int32_t focused = Focused();
    std::memcpy(record.data(), &items, sizeof items);
    std::memcpy(record.data() + sizeof items, &focused, 4);
  }
  void SetData(tui::ConstRecord record) override {
    if (record.size() < DataSize()) return;
    const Collection* items = nullptr;
    std::int32_t focused = 0;
    std::memcpy(&items, record.data(), sizeof items);
    std::memcpy(&focused, record.data() + sizeof items, 4);
    items_ = items;
    SetRange(items ? static_cast<int>(items->size()) : 0);
    if (Range() > 0) FocusItem(std::clamp(focused, 0, Range() - 1));
    DrawView();
  }

 private:
  const Collection* items_;
};

// Loads the dialog `name` and runs it on `items` with the item `first`
// focused. The item chosen with OK, or null.
template <typename T, std::string T::*kName>
T* PickFromCollection(tui::Program& program, std::string_view name, std::uint16_t help_context,
                      const std::vector<std::unique_ptr<T>>& items, std::int32_t first) {
  using List = CollectionPickList<T, kName>;
  const typename List::Collection* collection = &items;
  auto dialog = LoadDialog(name, help_context);
  if (!ReplacePlaceholder(std::make_unique<List>(collection), *dialog)) return nullptr;
  std::int32_t index = first;
  std::uint8_t record[sizeof collection + 4];
  std::memcpy(record, &collection, sizeof collection);
  std::memcpy(record + sizeof collection, &index, 4);
  if (ExecuteDialog(program, std::move(dialog), tui::Record(record, sizeof record)) != tui::kCmOk) return nullptr;
  std::memcpy(&index, record + sizeof collection, 4);
  if (index < 0 || static_cast<std::size_t>(index) >= items.size()) return nullptr;
  return items[static_cast<std::size_t>(index)].get();
}

}  // namespace arbolet::ui
