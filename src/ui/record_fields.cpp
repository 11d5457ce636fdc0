/*
 * Compares a dialog's data size with that of its record and raises Error giving both when they
 * differ.
 */
#include "ui/record_fields.h"

#include "shell/catalogue.h"
#include "text/error.h"

namespace arbolet::ui {

void RequireRecordSize(const tui::View& dialog, std::size_t size, std::string_view layout) {
  if (dialog.DataSize() == size) return;
  throw Error(FormatText(1227, {layout, 0, FormatText(1252, {dialog.DataSize(), size})}));
}

}  // namespace arbolet::ui
