#include "app/program_run.h"

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/batch_dispatch.h"
#include "app/busy_flag.h"
#include "app/command_line.h"
#include "app/heap_counter.h"
#include "ui/screen_session.h"
#include "config/config.h"
#include "ftn/packet.h"
#include "platform/clock.h"
#include "platform/code_page.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/user_interface.h"
#include "shell/text_helpers.h"
#include "shell/version.h"
#include "text/case_table.h"
#include "text/cp866_literal.h"

namespace arbolet {

namespace {

constexpr std::string_view kBusyFlagName = "Arbolet.Bsy";
// The default scripts that a new program directory gets from the installed
// data directory; the sysop edits his copies there.
constexpr std::string_view kScriptExtension = ".Scr";

// Exit codes: the run did its work; a GEN run posted new-file reports; the
// run failed, or did not run at all (another copy held the busy flag).
constexpr int kExitDone = 0;
constexpr int kExitReports = 1;
constexpr int kExitFailed = 2;

void WriteBanner() {
  std::string banner("\n\r■ Arbolet Version "_oem);
  banner += kVersion;
  banner += ' ';
  banner += platform::kPlatformTag;
  banner += " (c) Arbolet developers, Linux build\n";
  platform::WriteStandardOutput(banner);
}

void WriteHelp() {
  static constexpr std::string_view kLines[] = {
      "* Build 3 compiled at 25-Feb-03 16:54:26"_oem,
      ""_oem,
      "Параметры командной строки:"_oem,
      ""_oem,
      "GEN     - Новая форма \"-DO\" ;-)"_oem,
      "TIC     - Тоссинг тиков"_oem,
      "HATCH   - Выпуск файла в эху (его импортирует следующий TIC):"_oem,
      "          HATCH <файл> <эха> [-DESC=строка]... [-REPLACES=имя] [-MAGIC=имя]"_oem,
      "AFIX    - Менеджер подписки файлэхопроцессора"_oem,
      "FIND    - Финдер"_oem,
      ""_oem,
      "Применительно к \"GEN\" можно указывать следующие опции:"_oem,
      ""_oem,
      "-NOREP    - Запрет генерации отчетов"_oem,
      "-NOSCAN   - Запрет сканирования файловых областей"_oem,
      "-FORCE    - Принудительно выдернуть из архивов описатели, если они там есть"_oem,
      "-UPDATE   - То же, что и \"-FORCE\", только если файл еще не описан"_oem,
      "-READONLY - Запрет модификации files.bbs"_oem,
      ""_oem,
      "INIT    - Создать файл настройки по умолчанию, если его нет"_oem,
      ""_oem,
      "Запуск без параметров - интерактивный режим."_oem,
  };
  std::string text;
  for (std::string_view line : kLines) {
    text += line;
    text += '\n';
  }
  platform::WriteStandardOutput(text);
}

void WriteLeakReport(long long mark) {
  const long long leak = static_cast<long long>(HeapBytesInUse()) - mark;
  platform::WriteStandardOutput(std::string("\n\r■ Arbolet done; memory leak = "_oem) + std::to_string(leak) +
                                " bytes\n");
}

std::vector<std::string> Words(int argc, char** argv) { return platform::ProgramArguments(argc, argv); }

// Reports errors that end the run or a mode: on standard error, where cron
// mails them to the sysop, and in the log while the log takes lines. While
// the screen is up, standard error would land on the screen's own page and
// vanish with it, so those lines wait until the screen has closed (at the
// latest when the report goes).
class FailureReport {
 public:
  FailureReport() = default;
  FailureReport(const FailureReport&) = delete;
  FailureReport& operator=(const FailureReport&) = delete;
  ~FailureReport() { ScreenClosed(); }

  void Report(std::string_view text) noexcept {
    if (text.empty()) return;
    if (screen_open_) {
      try {
        held_.emplace_back(text);
      } catch (...) {
      }
    } else {
      Write(text);
    }
    TryLogLine(text, 5);
  }
  void ScreenOpened(bool open) { screen_open_ = open; }
  void ScreenClosed() noexcept {
    screen_open_ = false;
    for (const std::string& text : held_) Write(text);
    held_.clear();
  }

 private:
  static void Write(std::string_view text) noexcept {
    try {
      platform::WriteStandardError(std::string(text) + "\n");
    } catch (...) {
    }
  }

  bool screen_open_ = false;
  std::vector<std::string> held_;
};

// The question whether to create a missing configuration: in a box on the
// screen, or, when the screen could not start, on the terminal; a run
// without a terminal cannot be answered and says how to go on.
bool AgreesToCreateConfiguration(const std::string& path) {
  if (UI().IsInteractive())
    return MessageBox(GetText(502), MessageKind::kWarning, kButtonYes | kButtonNo | kButtonCancel) ==
           MessageResult::kYes;
  if (!platform::HasTerminal()) {
    LogLine(GetText(502), 4);
    throw Error(FormatText(508, {path}));
  }
  while (true) {
    platform::WriteStandardOutput(GetText(502) + " (y/n) ");
    const auto answer = platform::ReadStandardInputLine();
    if (!answer) return false;
    const std::string word(TrimControls(*answer));
    if (SameText(word, "y") || SameText(word, "yes") || SameText(word, "д"_oem) || SameText(word, "да"_oem))
      return true;
    if (SameText(word, "n") || SameText(word, "no") || SameText(word, "н"_oem) || SameText(word, "нет"_oem))
      return false;
  }
}

struct LoadedConfiguration {
  std::unique_ptr<Config> Configuration;
  std::string CommandLineError;  // the reported text 501, when a word was wrong
};

// Parses the command line into the configuration; a wrong word is reported
// (text 501) and kept as the reason the run is no batch run.
void ApplyCommandLine(LoadedConfiguration& loaded, const std::vector<std::string>& words) {
  try {
    ParseCommandLine(*loaded.Configuration, words);
    loaded.Configuration->Batch = !words.empty();
  } catch (const Abort&) {
    throw;
  } catch (const Error& e) {
    loaded.CommandLineError = FormatText(501, {e.Text()});
    ReportError(loaded.CommandLineError);
  }
}

// Step 9: the configuration, read and overridden by the command line, or a
// new one when the file is missing and the sysop agrees (or asked for it
// with INIT).
LoadedConfiguration LoadConfiguration(const std::vector<std::string>& words) {
  LoadedConfiguration loaded;
  loaded.Configuration = std::make_unique<Config>();
  Config& config = *loaded.Configuration;
  const std::string path = platform::ProgramFilePath(".Cfg");
  const bool init = HasInitWord(words);
  if (platform::FileExists(path)) {
    config.Load(path);
    if (init) LogLine(FormatText(510, {path}), 3);
    ApplyCommandLine(loaded, words);
    return loaded;
  }
  if (!init && !AgreesToCreateConfiguration(path)) throw Error(GetText(503));
  config.SetDefaults();
  // The new configuration names the default scripts in the program
  // directory; wherever the node is set up, it gets the installed ones that
  // the sysop has not put there himself.
  platform::CopyMissingDefaults(platform::ProgramDirectory(), platform::InstalledDataDirectory(), kScriptExtension);
  config.Save(path);
  LogLine(FormatText(509, {path}), 3);
  // A scripted set-up: the rest of the command line runs as a batch run on
  // the new configuration.
  if (init) ApplyCommandLine(loaded, words);
  return loaded;
}

// The interactive run: the About window and the application on the
// screen. Without a screen it ends with the reason on standard error, so a
// run from cron that fell through to it says why it did not run as a batch
// run.
int RunInteractive(Application& application, std::string_view reason) {
  ui::RunInteractive(application.Screen(), reason);
  return kExitDone;
}

// Steps 9 to 11, under the guard of step 8. Returns the exit code.
int RunWithLog(Application& application, const std::vector<std::string>& words, FailureReport& failures) {
  LoadedConfiguration loaded = LoadConfiguration(words);
  application.AdoptConfig(std::move(loaded.Configuration));
  Config& config = *application.config();
  Log& log = *CurrentLog();
  if (log.HasWarnings()) ShowLogWindow();
  std::string reason = loaded.CommandLineError;
  if (config.Batch && log.HasErrors()) {
    MessageBox(GetText(504), MessageKind::kInformation, kButtonOk);
    reason = FormatText(511, {GetText(504), log.Path()});
  } else if (config.Batch) {
    ShowStatus(GetText(505));
    const bool reports = RunBatchModes(config, ArboletModes());
    CloseStatus();
    if (log.HasErrors()) {
      failures.Report(FormatText(512, {log.Path()}));
      return kExitFailed;
    }
    return reports ? kExitReports : kExitDone;
  }
  return RunInteractive(application, reason);
}

// Releases everything the run holds before the leak report counts it.
void ReleaseProcessState() {
  SetUserInterface(nullptr);
  ForgetGivenPacketNames();
  platform::ForgetDirectoryCache();
}

struct RunEnd {
  int ExitCode = kExitDone;
  bool LeakReport = true;
};

// Steps 10 to 12 with the log open. Everything that fails on the way out
// (the log, the area base, the configuration) is reported and makes the run
// a failed one; nothing escapes.
RunEnd RunLogged(std::unique_ptr<Application>& application, const std::vector<std::string>& words, Log& log,
                 FailureReport& failures) {
  RunEnd end;
  try {
    end.ExitCode = RunWithLog(*application, words, failures);
  } catch (const Error& e) {
    failures.Report(e.Text());
    end = {kExitFailed, false};
  } catch (const std::exception& e) {
    failures.Report(e.what());
    end = {kExitFailed, false};
  }
  if (!application->ShutDown()) end.ExitCode = kExitFailed;
  application.reset();
  failures.ScreenClosed();
  try {
    log.Close();
  } catch (const Error& e) {
    failures.Report(e.Text());
    end.ExitCode = kExitFailed;
  }
  return end;
}

// Steps 5 to 12: everything the run allocates lives and dies in here, so the
// leak report after it sees only what was never released.
RunEnd RunApplication(int argc, char** argv) {
  const std::vector<std::string> words = Words(argc, argv);
  // Declared before the application: what it holds back is written after
  // the screen has gone.
  FailureReport failures;
  // An installed program's first run makes its directory in the user's
  // home; nothing can be logged before it exists.
  try {
    platform::MakeUserProgramDirectory(platform::LocateProgramDirectory(), platform::InstalledDataDirectory(),
                                       kScriptExtension);
  } catch (const Error& e) {
    failures.Report(e.Text());
    return {kExitFailed, false};
  }
  std::unique_ptr<Application> application;
  try {
    application = std::make_unique<Application>();
  } catch (const Error&) {
    return {kExitFailed, false};
  }
  // At a terminal the screen shows the run from here on: the busy-flag
  // wait, the status box of a batch run, the interactive mode.
  application->StartScreen();
  failures.ScreenOpened(application->Screen() != nullptr);
  const std::string flag = AddSeparator(platform::ProgramDirectory()) + std::string(kBusyFlagName);
  // Another copy holds the flag: nothing is logged and no configuration
  // read; the run says on standard error that it did not run.
  const auto ours = TakeProgramBusyFlag(flag);
  if (!ours) {
    failures.Report(FormatText(707, {flag}));
    return {kExitFailed, true};
  }

  std::unique_ptr<Log> log;
  try {
    log = std::make_unique<Log>(platform::ProgramFilePath(".Log"), true);
  } catch (const Error& e) {
    failures.Report(e.Text());
    application.reset();
    ReleaseProgramBusyFlag(flag, *ours);
    return {kExitFailed, false};
  }
  SetCurrentLog(log.get());
  const RunEnd end = RunLogged(application, words, *log, failures);
  SetCurrentLog(nullptr);
  log.reset();
  if (!ReleaseProgramBusyFlag(flag, *ours)) failures.Report(FormatText(705, {flag}));
  return end;
}

}  // namespace

int RunArbolet(int argc, char** argv) {
  const long long mark = static_cast<long long>(HeapBytesInUse());
  WriteBanner();
  if (argc > 1 && std::string_view(argv[1]).find('?') != std::string_view::npos) {
    WriteHelp();
    return 0;
  }
  std::srand(static_cast<unsigned>(platform::TickCount()));
  const RunEnd end = RunApplication(argc, argv);
  ReleaseProcessState();
  if (end.LeakReport) WriteLeakReport(mark);
  return end.ExitCode;
}

}  // namespace arbolet
