/*
 * Layout texts from the catalogue become live dialogs and menu bars here, and a placeholder can
 * then be exchanged for a control of the program. LoadDialog and LoadMenuBar turn a reader's
 * LayoutError into the program's Error. ReplacePlaceholderView finds the first marked view, moves
 * links, bounds and contents to the new one, and swaps the two in the dialog. Repeated calls
 * therefore work through the placeholders in order, and callers must supply their controls in that
 * order.
 */
#include "ui/dialog_loading.h"

#include <algorithm>

#include "shell/catalogue.h"
#include "text/error.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/history_view.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/layout_reader.h"
#include "tui/list_viewer.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"

namespace arbolet::ui {

namespace {

using tui::View;

// The scroll bars stay views of the dialog; the new list is merely pointed at them.
void TakeOverList(const tui::ListViewer& placeholder, tui::ListViewer& list) {
  tui::ScrollBar* horizontal = placeholder.HorizontalScrollBar();
  tui::ScrollBar* vertical = placeholder.VerticalScrollBar();
  list.SetColumns(placeholder.Columns());
  list.SetScrollBars(horizontal, vertical);
  list.SetTopItem(0);
  // The bar runs over item indices, so three items give a maximum of 2, and an empty list gives 0
  // instead of -1.
  const int last = std::max(0, list.Range() - 1);
  if (horizontal) horizontal->SetParams(0, 0, horizontal->Max(), horizontal->PageStep(), horizontal->ArrowStep());
  if (vertical) vertical->SetParams(0, 0, last, vertical->PageStep(), vertical->ArrowStep());
}

void TakeOverButton(const tui::Button& placeholder, tui::Button& button) {
  button.SetTitle(placeholder.Title());
  button.SetCommand(placeholder.GetCommand());
  button.SetFlags(placeholder.Flags());
  button.SetDefault(placeholder.IsDefault());
}

void TakeOverCluster(const tui::Cluster& placeholder, tui::Cluster& cluster) {
  // Items given by the program win over those of the resource. Value and selection come from the
  // placeholder in both cases.
  if (cluster.Items().empty()) cluster.SetItems(placeholder.Items());
  cluster.SetValue(placeholder.Value());
  cluster.SetSelection(placeholder.Selection());
}

void TakeOverInput(const tui::InputLine& placeholder, tui::InputLine& input) {
  // The length is set before the text, so that the resource's limit applies to it and not the one
  // the new line was constructed with.
  input.SetMaxLength(placeholder.MaxLength());
  input.SetText(placeholder.Text());
  input.SetPositions(placeholder.CursorPosition(), placeholder.FirstPosition(), placeholder.SelectionStart(),
                     placeholder.SelectionEnd());
}

// What a control of the placeholder's kind carries over to the new view,
// when the new view is of that kind too.
void TakeOverKind(const View& placeholder, View& replacement) {
  // The order of the tests matters: ParamText comes before StaticText, so that a control which is
  // both also hands over its parameter count. When the two views differ in kind, nothing is
  // carried over here.
  if (const auto* list = dynamic_cast<const tui::ListViewer*>(&placeholder)) {
    if (auto* target = dynamic_cast<tui::ListViewer*>(&replacement)) TakeOverList(*list, *target);
  } else if (const auto* button = dynamic_cast<const tui::Button*>(&placeholder)) {
    if (auto* target = dynamic_cast<tui::Button*>(&replacement)) TakeOverButton(*button, *target);
  } else if (const auto* cluster = dynamic_cast<const tui::Cluster*>(&placeholder)) {
    if (auto* target = dynamic_cast<tui::Cluster*>(&replacement)) TakeOverCluster(*cluster, *target);
  } else if (const auto* input = dynamic_cast<const tui::InputLine*>(&placeholder)) {
    if (auto* target = dynamic_cast<tui::InputLine*>(&replacement)) TakeOverInput(*input, *target);
  } else if (const auto* param = dynamic_cast<const tui::ParamText*>(&placeholder)) {
    if (auto* target = dynamic_cast<tui::ParamText*>(&replacement)) {
      target->SetText(param->RawText());
      target->SetParamCount(param->ParamCount());
    }
  } else if (const auto* text = dynamic_cast<const tui::StaticText*>(&placeholder)) {
    if (auto* target = dynamic_cast<tui::StaticText*>(&replacement)) target->SetText(text->RawText());
  }
}

}  // namespace

std::unique_ptr<tui::Dialog> LoadDialog(std::string_view name, std::uint16_t help_context) {
  const std::string& layout = GetResource(name);
  std::unique_ptr<tui::Dialog> dialog;
  try {
    dialog = tui::ReadDialogLayout(layout);
  } catch (const tui::LayoutError& e) {
    throw Error(FormatText(1227, {name, e.Line(), e.Text()}));
  }
  dialog->SetHelpContext(help_context);
  return dialog;
}

std::unique_ptr<tui::MenuBar> LoadMenuBar(std::string_view name, int width) {
  const std::string& layout = GetResource(name);
  std::unique_ptr<tui::MenuBar> bar;
  try {
    bar = tui::ReadMenuBarLayout(layout);
  } catch (const tui::LayoutError& e) {
    throw Error(FormatText(1227, {name, e.Line(), e.Text()}));
  }
  const tui::Rect bounds = bar->Bounds();
  // The right edge is derived from the left one: a bar at column 0 with width 132 ends at 132, and
  // its height stays as designed.
  bar->SetBounds(tui::Rect(bounds.a.x, bounds.a.y, bounds.a.x + width, bounds.b.y));
  return bar;
}

tui::View* ReplacePlaceholderView(std::unique_ptr<tui::View> replacement, tui::Dialog& dialog) {
  View* placeholder = dialog.FirstThat([](View& view) { return view.HasOption(tui::kOptionPlaceholder); });
  if (!placeholder) return nullptr;
  // This pointer is taken before ownership moves into the dialog, and stays usable because the
  // dialog then owns the same object.
  View* raw = replacement.get();
  // Links are moved while the placeholder still exists; a label left pointing at it would dangle
  // once it is destroyed.
  for (const auto& view : dialog.Subviews()) {
    if (auto* label = dynamic_cast<tui::Label*>(view.get()); label && label->Link() == placeholder) label->SetLink(raw);
    // The cast yields null when the replacement is no input line, which leaves the history without
    // a link.
    if (auto* history = dynamic_cast<tui::HistoryView*>(view.get()); history && history->Link() == placeholder)
      history->SetLink(dynamic_cast<tui::InputLine*>(raw));
  }
  raw->SetBounds(placeholder->Bounds());
  raw->SetHelpContext(placeholder->HelpContext());
  TakeOverKind(*placeholder, *raw);
  // Group::Replace keeps the place in the order and hands the focus over.
  std::unique_ptr<View> old = dialog.Replace(placeholder, std::move(replacement));
  raw->ChangeBounds(raw->Bounds());
  old.reset();
  return raw;
}

int CountPlaceholders(const tui::Dialog& dialog) {
  return static_cast<int>(std::count_if(dialog.Subviews().begin(), dialog.Subviews().end(),
                                        [](const auto& view) { return view->HasOption(tui::kOptionPlaceholder); }));
}

// The dialog is owned by this function and dies when it returns, so a caller gets its results from
// the record and the command.
tui::Command ExecuteDialog(tui::Program& program, std::unique_ptr<tui::Dialog> dialog, tui::Record record) {
  return program.ExecuteDialog(dialog, record);
}

}  // namespace arbolet::ui
