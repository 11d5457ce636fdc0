/*
 * Turns keys and menu commands into help, dialogs and the generation run. GetEvent takes help
 * commands out of the stream as they are fetched; other commands reach HandleEvent, which offers
 * to RunCommand what the toolkit left unhandled. RunCommand starts the action itself or passes the
 * setup commands on to RunSetup. Most actions first ask for the current configuration and do
 * nothing without one. Two flags, about_open_ and help_in_use_, keep help from opening over the
 * About window or over itself.
 */
#include "ui/manager_app.h"

#include "config/area_base.h"
#include "config/config.h"
#include "gen/gen_run.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/user_interface.h"
#include "tic/hatch.h"
#include "text/error.h"
#include "tui/commands.h"
#include "tui/desktop.h"
#include "tui/help_file.h"
#include "tui/help_window.h"
#include "tui/menu_bar.h"
#include "tui/message_box.h"
#include "tui/status_line.h"
#include "ui/about_window.h"
#include "ui/app_commands.h"
#include "ui/area_browser_dialog.h"
#include "ui/area_file_choice.h"
#include "ui/area_list_dialog.h"
#include "ui/avail_setup_dialog.h"
#include "ui/bbs_setup_dialog.h"
#include "ui/dialog_loading.h"
#include "ui/echo_list_dialog.h"
#include "ui/eproc_setup_dialog.h"
#include "ui/fapi_setup_dialog.h"
#include "ui/ftn_setup_dialog.h"
#include "ui/gfil_setup_dialog.h"
#include "ui/hatch_dialog.h"
#include "ui/import_dialogs.h"
#include "ui/link_setup_dialog.h"
#include "ui/post_setup_dialog.h"
#include "ui/scan_setup_dialog.h"
#include "ui/string_list_sections.h"

namespace arbolet::ui {

namespace {

tui::ToolkitTexts CatalogueTexts() {
  tui::ToolkitTexts texts;
  texts.warning = GetText(1200);
  texts.error = GetText(1201);
  texts.information = GetText(1202);
  texts.confirmation = GetText(1203);
  texts.yes = GetText(1204);
  texts.no = GetText(1205);
  texts.ok = GetText(1206);
  texts.cancel = GetText(1207);
  texts.empty_list = GetText(1208);
  texts.file_name = GetText(1209);
  texts.files = GetText(1210);
  texts.open = GetText(1211);
  texts.replace = GetText(1212);
  texts.clear = GetText(1213);
  texts.no_such_file = GetText(1214);
  texts.invalid_directory = GetText(1215);
  texts.change_directory_title = GetText(1216);
  texts.directory_name = GetText(1217);
  texts.directory_tree = GetText(1218);
  texts.change_directory = GetText(1219);
  texts.revert = GetText(1220);
  texts.help_title = GetText(1221);
  texts.no_help = GetText(1222);
  return texts;
}

// The line takes the bottom row: for a screen of 80 by 25 the rectangle is (0, 24, 80, 25). Its
// single definition spans 0 to 0xFFFF, the whole 16-bit range, so the same items serve throughout.
std::unique_ptr<tui::StatusLine> MakeStatusLine(tui::Point size) {
  std::vector<tui::StatusItem> items = {
      {GetText(1223), tui::kKeyF1, tui::kCmHelp},
      {GetText(1224), tui::kKeyF10, tui::kCmMenu},
      {GetText(1225), tui::kKeyAlt | 'X', tui::kCmQuit},
  };
  for (const tui::StatusItem& item : tui::StandardStatusKeys()) items.push_back(item);
  return std::make_unique<tui::StatusLine>(tui::Rect(0, size.y - 1, size.x, size.y),
                                           std::vector<tui::StatusDefinition>{{0, 0xFFFF, std::move(items)}});
}

}  // namespace

ManagerApp::ManagerApp(tui::Terminal& terminal, std::string help_path)
    : tui::Program(terminal), help_path_(std::move(help_path)) {
  SetTexts(CatalogueTexts());
  SetMenuBar(LoadMenuBar("MAIN_MENU", Size().x));
  SetStatusLine(MakeStatusLine(Size()));
}

void ManagerApp::RunInteractive() {
  ShowAbout();
  Run();
}

// While about_open_ is set, GetEvent leaves a help command alone, so F1 closes the About window
// like another key and opens no help.
void ManagerApp::ShowAbout() {
  about_open_ = true;
  // The destructor clears the flag on every way out, an exception included; otherwise help would
  // stay blocked for the rest of the run.
  struct Closed {
    bool& flag;
    ~Closed() { flag = false; }
  } closed{about_open_};
  ui::ShowAbout(*this, GetText(1228), platform::OperatingSystem());
}

void ManagerApp::ShowHelp(std::uint16_t context) {
  if (help_in_use_) return;
  help_in_use_ = true;
  // Clears the guard on the early return after a read error as well as after the window closes.
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{help_in_use_};
  // Declared outside the try block because the window is built from it further down. The file is
  // read afresh on each call.
  std::optional<tui::HelpFile> file;
  try {
    file = tui::HelpFile::Read(platform::ReadWholeFile(help_path_));
  } catch (const Error&) {
    tui::MessageBox(*this, GetText(507), tui::MessageBoxKind::kError, tui::kMessageOk);
    return;
  }
  tui::Desktop& desktop = *GetDesktop();
  // At most 72 by 20, less on a smaller desktop, and centred. On a desktop of 80 by 23 the window
  // starts at x = 4, y = 1.
  const int width = std::min(72, desktop.Size().x);
  const int height = std::min(20, desktop.Size().y);
  const int x = (desktop.Size().x - width) / 2;
  const int y = (desktop.Size().y - height) / 2;
  auto window = std::make_unique<tui::HelpWindow>(tui::Rect(x, y, x + width, y + height), *file, context, Texts());
  // Returns once the help window is closed, so help_in_use_ stays set for as long as the window is
  // open.
  desktop.ExecView(window);
}

// Help is caught while the event is being fetched, before a view handles it, so it also works
// while a menu is open and then shows the context of the current menu item.
void ManagerApp::GetEvent(tui::Event& event) {
  tui::Program::GetEvent(event);
  if (event.what == tui::kEventCommand && event.message.command == tui::kCmHelp && !about_open_) {
    const std::uint16_t context = GetHelpContext();
    ClearEvent(event);
    ShowHelp(context);
  }
}

// The toolkit goes first; an event it has cleared is no longer a command and stops at the test
// below.
void ManagerApp::HandleEvent(tui::Event& event) {
  tui::Program::HandleEvent(event);
  if (event.what != tui::kEventCommand) return;
  const tui::Command command = event.message.command;
  try {
    if (RunCommand(command)) ClearEvent(event);
  } catch (const Abort&) {
    throw;
  } catch (const Error& e) {
    // The throw skipped the ClearEvent in the try block, so the command is marked as handled here,
    // before the box is shown.
    ClearEvent(event);
    ReportError(e.Text());
  }
}

// True means that the command belongs to the table, not that something was done: without a
// configuration the hatch, list and setup commands still return true.
bool ManagerApp::RunCommand(tui::Command command) {
  switch (command) {
    case kCmGenerate:
      Generate();
      return true;
    case kCmHelpContents:
      ShowHelp(kHelpContents);
      return true;
    case kCmAbout:
      ShowAbout();
      return true;
    case kCmHatch:
      // The area base is loaded only after the configuration is known to be there.
      if (Config* config = CurrentConfig()) HatchFromDialog(*this, *config, LoadAreaBase(), platform::ProgramFilePath(kHatchMarkExtension));
      return true;
    case kCmFileAreas:
      OpenFileAreas();
      return true;
    case kCmFileEchoes:
      OpenFileEchoes();
      return true;
    case kCmSetupFapi:
    case kCmSetupFtn:
    case kCmChooseAreaFile:
    case kCmSetupBbs:
    case kCmEditDizList:
    case kCmEditArchiveList:
    case kCmEditFetchList:
    case kCmEditDefComment:
    case kCmEditBadStrings:
    case kCmSetupGfil:
    case kCmSetupScan:
    case kCmSetupPoster:
    case kCmSetupFinder:
    case kCmSetupEchoProc:
    case kCmSetupLinks:
    case kCmEditForget:
    case kCmSetupAvail:
    case kCmEditExclude:
      RunSetup(command);
      return true;
    default:
      return false;
  }
}

// The two callbacks let the list dialog browse the focused area and run the import without knowing
// the application. They hold the configuration by pointer and the base by reference, so both must
// stay in place while the dialog runs.
void ManagerApp::OpenFileAreas() {
  Config* config = CurrentConfig();
  if (!config) return;
  AreaBase& base = LoadAreaBase();
  EditAreas(*this, base, [this, config, &base](FileArea& area) { BrowseArea(*this, *config, base, &area); },
            [this, &base] { return RunAreaImport(*this, UI(), base); });
}

void ManagerApp::OpenFileEchoes() {
  Config* config = CurrentConfig();
  if (!config) return;
  AreaBase& base = LoadAreaBase();
  EditEchoes(*this, base, *config, [this, config, &base](FileArea& area) { BrowseArea(*this, *config, base, &area); },
             [this, config, &base] { return RunEchoImport(*this, UI(), *config, base); });
}

// A new setup command needs an entry here and also in RunCommand, which otherwise rejects it
// before it gets this far.
void ManagerApp::RunSetup(tui::Command command) {
  Config* config = CurrentConfig();
  if (!config) return;
  switch (command) {
    case kCmSetupFtn: RunFtnSetup(*this, *config); break;
    case kCmSetupBbs: RunBbsSetup(*this, *config); break;
    case kCmSetupFapi: RunFapiSetup(*this, *config); break;
    case kCmSetupGfil: RunGfilSetup(*this, *config); break;
    case kCmSetupScan: RunScanSetup(*this, *config); break;
    case kCmSetupEchoProc: RunEprocSetup(*this, *config); break;
    case kCmChooseAreaFile: ChooseAreaFile(*this, *config); break;
    // Goes through the virtual ImportLinks, so a derived class can replace the import without
    // touching the dialog.
    case kCmSetupLinks: RunLinkSetup(*this, *config, [this] { return ImportLinks(); }); break;
    case kCmSetupAvail: RunAvailSetup(*this, *config); break;
    case kCmSetupPoster: RunPostSetup(*this, *config, PostKind::kPoster); break;
    case kCmSetupFinder: RunPostSetup(*this, *config, PostKind::kFinder); break;
    default:
      // The string list editors share one function that picks its section by the command. A
      // command that is not one of them is ignored.
      if (IsStringListCommand(command)) EditStringListSection(*this, *config, command);
      break;
  }
}

bool ManagerApp::ImportLinks() {
  Config* config = CurrentConfig();
  return config && RunLinkImport(*this, UI(), *config);
}

// The log window comes up before the closing message, and only if the log holds warnings, so the
// message box appears after it.
void ManagerApp::Generate() {
  Config* config = CurrentConfig();
  if (!config) return;
  RunGen(*config);
  if (Log* log = CurrentLog(); log && log->HasWarnings()) ShowLogWindow();
  MessageBox(GetText(1231), MessageKind::kInformation, kButtonOk);
}

}  // namespace arbolet::ui
