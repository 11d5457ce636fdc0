#pragma once
// A setup dialog over one list of the configuration's records (links, avail
// entries, post requests): the list, in the place of the resource's
// placeholder, shows the records and the fields show the focused one; the
// fields follow the focus. What the buttons do with the records is the
// derived dialog's.

#include <memory>
#include <utility>
#include <vector>

#include "config/config.h"
#include "tui/window.h"
#include "ui/dialog_loading.h"
#include "ui/list_commands.h"
#include "ui/record_list.h"

namespace arbolet::ui {

template <typename T>
class RecordSetupDialog : public tui::Dialog {
 public:
  RecordSetupDialog() : tui::Dialog(tui::Rect(), "") {}
  RecordList<T>* List() const { return list_; }

  void HandleEvent(tui::Event& event) override {
    tui::Dialog::HandleEvent(event);
    if (!list_ || !config_) return;
    if (event.what == tui::kEventBroadcast && event.message.command == kCmFocusChanged) {
      Fill();
      return;
    }
    if (event.what == tui::kEventCommand) HandleCommand(event);
  }

 protected:
  // Puts the list of `records` (of `config`) in the dialog, each record
  // shown as `text` makes it, and the focused one into the fields.
  void AttachList(Config& config, std::vector<T>& records, typename RecordList<T>::Text text, bool movable) {
    config_ = &config;
    records_ = &records;
    list_ = ReplacePlaceholder(std::make_unique<RecordList<T>>(records, std::move(text), movable), *this);
    Fill();
  }

  // The focused record into the fields; empty fields when there is none.
  virtual void Fill() = 0;
  // A command event, once the list is there.
  virtual void HandleCommand(tui::Event& event) = 0;

  // After a record was stored: the configuration is modified and the list
  // shows the records with `item` focused.
  void Stored(int item) {
    config_->Modified = true;
    list_->Reload();
    list_->FocusItem(item);
    list_->DrawView();
  }
  // Removes the focused record (there is one); the list and the fields
  // show what follows it.
  void EraseFocused() {
    records_->erase(records_->begin() + list_->Focused());
    config_->Modified = true;
    list_->Reload();
    Fill();
  }

  Config* config_ = nullptr;
  std::vector<T>* records_ = nullptr;
  RecordList<T>* list_ = nullptr;
};

}  // namespace arbolet::ui
