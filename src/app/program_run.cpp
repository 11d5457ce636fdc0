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
#include "shell/version.h"
#include "text/cp866_literal.h"

namespace arbolet {

namespace {

constexpr std::string_view kBusyFlagName = "Arbolet.Bsy";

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

std::vector<std::string> Words(int argc, char** argv) {
  std::vector<std::string> words;
  for (int i = 1; i < argc; ++i) words.push_back(platform::FromSystemLossy(argv[i]));
  return words;
}

// Step 9: the configuration, read and overridden by the command line, or a
// new one when the file is missing and the sysop agrees.
std::unique_ptr<Config> LoadConfiguration(const std::vector<std::string>& words) {
  auto config = std::make_unique<Config>();
  const std::string path = platform::ProgramFilePath(".Cfg");
  if (platform::FileExists(path)) {
    config->Load(path);
    try {
      ParseCommandLine(*config, words);
      config->Batch = !words.empty();
    } catch (const Abort&) {
      throw;
    } catch (const Error& e) {
      ReportError(FormatText(501, {e.Text()}));
    }
    return config;
  }
  const MessageResult answer =
      MessageBox(GetText(502), MessageKind::kWarning, kButtonYes | kButtonNo | kButtonCancel);
  if (answer != MessageResult::kYes) throw Error(GetText(503));
  config->SetDefaults();
  config->Save(path);
  return config;
}

// The interactive run; this build has no screen of its own yet.
void RunInteractive() {
  if (!platform::HasTerminal())
    throw Error(std::string("Интерактивный режим требует терминала; запуск без терминала прерван"_oem));
  throw Error(std::string("Интерактивный режим в этой сборке недоступен"_oem));
}

// Steps 9 to 11, under the guard of step 8. Returns the exit code.
int RunWithLog(Application& application, const std::vector<std::string>& words) {
  application.AdoptConfig(LoadConfiguration(words));
  Config& config = *application.config();
  Log& log = *CurrentLog();
  if (log.HasWarnings()) ShowLogWindow();
  if (config.Batch && log.HasErrors()) {
    MessageBox(GetText(504), MessageKind::kInformation, kButtonOk);
  } else if (config.Batch) {
    ShowStatus(GetText(505));
    const bool reports = RunBatchModes(config, ArboletModes());
    CloseStatus();
    return reports ? 1 : 0;
  }
  RunInteractive();
  return 0;
}

void ReportFatal(const Error& e) {
  if (e.Text().empty()) return;
  platform::WriteStandardError(e.Text() + "\n");
  LogLine(e.Text(), 5);
}

// Releases everything the run holds before the leak report counts it.
void ReleaseProcessState() {
  SetUserInterface(nullptr);
  ForgetGivenPacketNames();
  platform::ForgetDirectoryCache();
}

struct RunEnd {
  int ExitCode = 0;
  bool LeakReport = true;
};

// Steps 5 to 12: everything the run allocates lives and dies in here, so the
// leak report after it sees only what was never released.
RunEnd RunApplication(int argc, char** argv) {
  const std::vector<std::string> words = Words(argc, argv);
  std::unique_ptr<Application> application;
  try {
    application = std::make_unique<Application>();
  } catch (const Error&) {
    return {1, false};
  }
  const std::string flag = AddSeparator(platform::ProgramDirectory()) + std::string(kBusyFlagName);
  // Another copy holds the flag: nothing is logged and no configuration read.
  if (!TakeProgramBusyFlag(flag)) return {};

  std::unique_ptr<Log> log;
  try {
    log = std::make_unique<Log>(platform::ProgramFilePath(".Log"), true);
  } catch (const Error& e) {
    ReportFatal(e);
    application.reset();
    platform::DeleteFileForced(flag);
    return {1, false};
  }
  SetCurrentLog(log.get());
  RunEnd end;
  try {
    end.ExitCode = RunWithLog(*application, words);
  } catch (const Error& e) {
    ReportFatal(e);
    end = {1, false};
  }
  application.reset();
  log->Close();
  SetCurrentLog(nullptr);
  log.reset();
  platform::DeleteFileForced(flag);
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
