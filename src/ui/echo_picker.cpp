/*
 * Lets the sysop choose one echo of the base, turning the current echo into the index at which the
 * picker starts.
 */
#include "ui/echo_picker.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpSelectEcho = 1014;

}  // namespace

FileEcho* PickEcho(tui::Program& program, const AreaBase& base, const FileEcho* current) {
  const auto& echoes = base.Echoes();
  // Stays 0, the first echo, when `current` is null or not in the base.
  std::int32_t index = 0;
  for (std::size_t i = 0; current && i < echoes.size(); ++i)
    if (echoes[i].get() == current) index = static_cast<std::int32_t>(i);
  return PickFromCollection<FileEcho, &FileEcho::EchoTag>(program, "SELECT_ECHO", kHelpSelectEcho, echoes, index);
}

}  // namespace arbolet::ui
