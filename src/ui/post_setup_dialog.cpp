/*
 * Edits a list of post requests through the fields of a dialog, turning each request into a record
 * of texts and back. A change of focus leads to Fill, which shows the focused request; the append
 * and replace commands lead to Store, which converts and checks the whole record before it touches
 * the list. One class serves posters and finder areas, and the kind decides which vector is edited
 * and which fields count. RunPostSetup must attach the configuration before the dialog runs,
 * because events are not acted on until the list exists.
 */
#include "ui/post_setup_dialog.h"

#include "config/config_lines.h"
#include "ftn/message.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"
#include "shell/try_reporting.h"
#include "shell/user_interface.h"
#include "text/case_table.h"
#include "text/error.h"
#include "ui/app_commands.h"
#include "ui/dialog_loading.h"
#include "ui/list_commands.h"
#include "ui/setup_values.h"
#include "ui/string_list_dialog.h"

namespace arbolet::ui {

namespace {

constexpr std::uint16_t kHelpPoster = 1033;
constexpr std::uint16_t kHelpFinder = 1037;
constexpr tui::Command kCmRobots = 200;

bool IsNetmail(std::string_view area) { return SameText(area, "Netmail"); }

FtnAddress AddressOf(std::string_view text) {
  const std::string word(TrimControls(text));
  FtnAddress address;
  if (!FtnAddress::TryParse(word, address)) throw Error(FormatText(610, {word}));
  return address;
}

void CheckField(std::string_view name, std::string_view text, std::size_t max_length, bool required) {
  CheckStoredText(name, text, {{.Required = required, .InRecordLine = true}, max_length, std::nullopt});
}

}  // namespace

PostRecord PostRecordOf(const PostRequest& request, PostKind kind) {
  PostRecord record;
  record.Area.Set(request.Area);
  record.Script.Set(request.Script);
  record.From.Set(request.From);
  record.Orig.Set(request.Orig.ToText());
  if (kind == PostKind::kPoster) {
    record.To.Set(request.To);
    // Outside netmail an all-default destination is left unset instead of being written as an
    // address; PostRequestOf turns a blank field back into the same default, so the request
    // survives the round trip.
    if (IsNetmail(request.Area) || request.Dest != FtnAddress{}) record.Dest.Set(request.Dest.ToText());
    record.Subject.Set(request.Subject);
  }
  return record;
}

PostRequest PostRequestOf(const Config& config, const PostRecord& record, PostKind kind) {
  PostRequest request;
  request.Orig = config.RobotAddr;
  // Lasts for the finder only, which returns before the destination field is read; a poster's
  // value is replaced below.
  request.Dest = config.PrimaryAddr;
  request.Area = std::string(TrimControls(record.Area.Get()));
  request.From = record.From.Get();
  request.Script = record.Script.Get();
  CheckField("Area", request.Area, 255, true);
  CheckField("From", request.From, Message::kMaxName, true);
  request.Orig = AddressOf(record.Orig.Get());
  CheckStoredText("Script", request.Script, {{.Required = true, .InRecordLine = true}, 255, std::nullopt});
  if (kind == PostKind::kFinder) {
    CheckFinderAreaWritable("Area", request);
    return request;
  }
  request.To = record.To.Get();
  request.Subject = record.Subject.Get();
  CheckField("To", request.To, Message::kMaxName, false);
  CheckField("Subject", request.Subject, Message::kMaxSubject, false);
  const std::string dest = record.Dest.Get();
  // Netmail needs an address, so even a blank field goes to the parser there; in another area
  // blank means no destination, but any text must parse.
  request.Dest = IsNetmail(request.Area) || !TrimControls(dest).empty() ? AddressOf(dest) : FtnAddress{};
  CheckPosterWritable("", request);
  return request;
}

void PostSetupDialog::Attach(tui::Program& program, Config& config, PostKind kind) {
  program_ = &program;
  // Set before AttachList, which calls Fill, and Fill converts by this kind.
  kind_ = kind;
  AttachList(config, kind == PostKind::kPoster ? config.Posters : config.FinderAreas,
             [](const PostRequest& request) { return request.Area; }, true);
}

void PostSetupDialog::Fill() {
  const PostRequest* request = list_ ? list_->FocusedRecord() : nullptr;
  PostRecord record = request ? PostRecordOf(*request, kind_) : PostRecord{};
  SetData(AsRecord(record));
}

void PostSetupDialog::Store(bool append) {
  PostRecord record;
  GetData(AsRecord(record));
  PostRequest request;
  // The conversion fills a local request, so a refused field leaves the list unchanged and the
  // typed texts in the dialog.
  if (!TryReporting([&] { request = PostRequestOf(*config_, record, kind_); })) return;
  PostRequest* focused = list_->FocusedRecord();
  int at = list_->Focused();
  if (append || !focused) {
    records_->push_back(std::move(request));
    // The new record's index: appending to three records gives 3. Stored reloads the range before
    // it focuses this item.
    at = static_cast<int>(records_->size()) - 1;
  } else {
    *focused = std::move(request);
  }
  Stored(at);
}

void PostSetupDialog::HandleCommand(tui::Event& event) {
  switch (event.message.command) {
    case kCmAppendItem: ClearEvent(event); Store(true); break;
    case kCmReplaceItem: ClearEvent(event); Store(false); break;
    case kCmDeleteItem:
      ClearEvent(event);
      // EraseFocused needs a focused record, so Delete on an empty list does nothing.
      if (list_->FocusedRecord()) EraseFocused();
      break;
    case kCmRobots:
      if (kind_ != PostKind::kFinder) break;
      ClearEvent(event);
      config_->Modified = true;
      EditStringList(*program_, kHelpFinderRobots, config_->FinderRobots, GetText(607),
                     [](std::string_view text) {
                       // An empty text passes unchecked because empty entries are erased once the
                       // editor returns.
                       if (!text.empty()) CheckStoredText("Robot", text, {{}, 255, "Robot"});
                     });
      std::erase_if(config_->FinderRobots, [](const std::string& text) { return text.empty(); });
      break;
    default: break;
  }
}

void RunPostSetup(tui::Program& program, Config& config, PostKind kind) {
  const bool poster = kind == PostKind::kPoster;
  auto dialog = AdoptDialog(std::make_unique<PostSetupDialog>(),
                            LoadDialog(poster ? "SETUP_POSTER" : "SETUP_FINDER", poster ? kHelpPoster : kHelpFinder));
  // Comes after the resource's controls are adopted, since attaching puts the list in place of one
  // of them.
  dialog->Attach(program, config, kind);
  ExecuteDialog(program, std::move(dialog));
  config.Modified = true;
}

}  // namespace arbolet::ui
