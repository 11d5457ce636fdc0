#include "ui/echo_picker.h"

#include <algorithm>
#include <cstring>

#include "tui/commands.h"
#include "ui/dialog_loading.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpSelectEcho = 1014;

}  // namespace

EchoPickList::EchoPickList(const Echoes* echoes) : echoes_(echoes) {
  SetRange(echoes ? static_cast<int>(echoes->size()) : 0);
}

std::string EchoPickList::GetText(int item, int max_length) const {
  if (!echoes_ || item < 0 || item >= static_cast<int>(echoes_->size())) return {};
  return (*echoes_)[static_cast<std::size_t>(item)]->EchoTag.substr(
      0, static_cast<std::size_t>(std::max(0, max_length)));
}

void EchoPickList::GetData(tui::Record record) const {
  if (record.size() < DataSize()) return;
  const Echoes* echoes = echoes_;
  const std::int32_t focused = Focused();
  std::memcpy(record.data(), &echoes, sizeof echoes);
  std::memcpy(record.data() + sizeof echoes, &focused, 4);
}

void EchoPickList::SetData(tui::ConstRecord record) {
  if (record.size() < DataSize()) return;
  const Echoes* echoes = nullptr;
  std::int32_t focused = 0;
  std::memcpy(&echoes, record.data(), sizeof echoes);
  std::memcpy(&focused, record.data() + sizeof echoes, 4);
  echoes_ = echoes;
  SetRange(echoes ? static_cast<int>(echoes->size()) : 0);
  if (Range() > 0) FocusItem(std::clamp(focused, 0, Range() - 1));
  DrawView();
}

FileEcho* PickEcho(tui::Program& program, const AreaBase& base, const FileEcho* current) {
  const EchoPickList::Echoes* echoes = &base.Echoes();
  auto dialog = LoadDialog("SELECT_ECHO", kHelpSelectEcho);
  if (!ReplacePlaceholder(std::make_unique<EchoPickList>(echoes), *dialog)) return nullptr;
  std::int32_t index = 0;
  for (std::size_t i = 0; current && i < echoes->size(); ++i)
    if ((*echoes)[i].get() == current) index = static_cast<std::int32_t>(i);
  std::uint8_t record[sizeof echoes + 4];
  std::memcpy(record, &echoes, sizeof echoes);
  std::memcpy(record + sizeof echoes, &index, 4);
  if (ExecuteDialog(program, std::move(dialog), tui::Record(record, sizeof record)) != tui::kCmOk) return nullptr;
  std::memcpy(&index, record + sizeof echoes, 4);
  if (index < 0 || static_cast<std::size_t>(index) >= echoes->size()) return nullptr;
  return (*echoes)[static_cast<std::size_t>(index)].get();
}

}  // namespace arbolet::ui
