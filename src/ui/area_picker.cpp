#include "ui/area_picker.h"

#include <algorithm>
#include <cstring>

#include "tui/commands.h"
#include "ui/dialog_loading.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpSelectArea = 1001;

}  // namespace

AreaPickList::AreaPickList(Areas* areas) : areas_(areas) {
  SetRange(areas ? static_cast<int>(areas->size()) : 0);
}

std::string AreaPickList::GetText(int item, int max_length) const {
  if (!areas_ || item < 0 || item >= static_cast<int>(areas_->size())) return {};
  return (*areas_)[static_cast<std::size_t>(item)]->Name.substr(0, static_cast<std::size_t>(std::max(0, max_length)));
}

void AreaPickList::GetData(tui::Record record) const {
  if (record.size() < DataSize()) return;
  Areas* areas = areas_;
  const std::int32_t focused = Focused();
  std::memcpy(record.data(), &areas, sizeof areas);
  std::memcpy(record.data() + sizeof areas, &focused, 4);
}

void AreaPickList::SetData(tui::ConstRecord record) {
  if (record.size() < DataSize()) return;
  Areas* areas = nullptr;
  std::int32_t focused = 0;
  std::memcpy(&areas, record.data(), sizeof areas);
  std::memcpy(&focused, record.data() + sizeof areas, 4);
  areas_ = areas;
  SetRange(areas ? static_cast<int>(areas->size()) : 0);
  if (Range() > 0) FocusItem(std::clamp(focused, 0, Range() - 1));
  DrawView();
}

FileArea* PickArea(tui::Program& program, AreaBase& base) {
  auto dialog = LoadDialog("SELECT_AREA", kHelpSelectArea);
  if (!ReplacePlaceholder(std::make_unique<AreaPickList>(&base.Areas()), *dialog)) return nullptr;
  AreaPickList::Areas* areas = &base.Areas();
  std::int32_t index = 0;
  std::uint8_t record[sizeof areas + 4];
  std::memcpy(record, &areas, sizeof areas);
  std::memcpy(record + sizeof areas, &index, 4);
  if (ExecuteDialog(program, std::move(dialog), tui::Record(record, sizeof record)) != tui::kCmOk) return nullptr;
  std::memcpy(&index, record + sizeof areas, 4);
  if (index < 0 || static_cast<std::size_t>(index) >= base.Areas().size()) return nullptr;
  return base.Areas()[static_cast<std::size_t>(index)].get();
}

}  // namespace arbolet::ui
