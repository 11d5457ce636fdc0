/*
 * Runs the shared collection picker directly on the base's areas, with Name as the member shown.
 */
#include "ui/area_picker.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpSelectArea = 1001;

}  // namespace

FileArea* PickArea(tui::Program& program, AreaBase& base) {
  return PickFromCollection<FileArea, &FileArea::Name>(program, "SELECT_AREA", kHelpSelectArea, base.Areas(), 0);
}

}  // namespace arbolet::ui
