// Sets the two ways of evaluating a script's expressions against each other:
// reading each line's text every time it runs, and running the translated
// form that each line keeps (ExpressionCode). Both must give the same, or
// the target aborts. An input is one of two things:
//
//   - a whole script (any input that does not start with "#"): run once
//     each way, each time on the same small area base (two areas with files
//     and comment blocks, an empty area) with the script trace on. The
//     output lines, Cancel, the error that ended the script, every log line
//     (the trace and the caret lines included) and the areas afterwards
//     must be the same;
//   - "#" and then lines of expressions and changes to the symbol table,
//     run three times over by two translators, one reading every text, the
//     other keeping a translated form per line. A line "#I name", "#F name",
//     "#B name" or "#S name" makes a variable of that type, "#D name" drops
//     one, "#P name" makes a function of no arguments that counts its calls,
//     "#Q name" one of signature SI; every other line is an expression.
//     After each line both must show the same value or error (text, kind
//     and position), the same variables and the same number of calls.
//
// Scripts that name Random are skipped: the generator goes on between the
// two runs. Loops without end are stopped by the progress window after 300
// polls (about 30,000 lines), as a sysop would.
//
// ARBOLET_HOME names the program directory that holds the catalogue
// (arbolet.Res) and the include files a.inc and self.inc; the build makes one
// beside the target. The log is written to a file in TMPDIR (or /tmp).

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "home_catalogue.h"
#include "config/area_base.h"
#include "config/config.h"
#include "filebase/area_statistics.h"
#include "script/expression_code.h"
#include "script/script.h"
#include "script/script_lines.h"
#include "script/script_progress.h"
#include "script/translator.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "text/case_table.h"
#include "text/error.h"

namespace {

using namespace arbolet;

class KeptOutput : public ScriptOutput {
 public:
  void WriteLine(std::string_view line) override { text += "out: " + std::string(line) + "\n"; }
  void Cancel() override { text += "cancel\n"; }

  std::string text;
};

class PatientSysop : public ScriptProgress {
 public:
  void Open(std::string_view) override {}
  void Close() override {}
  bool Poll(const ScriptPosition&) override { return ++polls_ >= 300; }

 private:
  int polls_ = 0;
};

std::unique_ptr<FileEntry> File(const std::string& name, std::uint64_t size, std::int32_t downloads,
                                std::vector<std::string> lines) {
  auto entry = std::make_unique<FileEntry>();
  entry->FileName = name;
  entry->Size = size;
  entry->Time = (23u << 25) | (2u << 21) | (5u << 16);
  entry->DLC = downloads;
  entry->Lines = std::move(lines);
  return entry;
}

std::unique_ptr<FileEntry> Comment(std::string line) {
  auto entry = std::make_unique<FileEntry>();
  entry->Lines.push_back(std::move(line));
  return entry;
}

// The area base, made afresh for every run.
void MakeBase(AreaBase& base) {
  base.Areas().clear();
  auto soft = std::make_unique<FileArea>("Soft");
  soft->Group = "SOFT";
  soft->DLPath.insert("/files/soft/");
  soft->VolumeLabel = "CD1";
  soft->Entries.Append(File("ARJ.EXE", 1000, 5, {"Archiver", "second line"}));
  soft->Entries.Append(Comment(" ---- comment ----"));
  soft->Entries.Append(File("RAR.EXE", 123456, 9,
                            {"A long one-line description of an archiver, long enough to be "
                             "wrapped by Reformat at any width below about ninety, BAD word"}));
  soft->Entries.Append(File("gone.zip", 77, 0, {"Missing file"}));
  soft->Entries.At(3).Time = 0;
  auto games = std::make_unique<FileArea>("Games");
  games->Group = "GAMES";
  games->DLPath.insert("/files/games/");
  games->Entries.Append(File("DOOM.ZIP", 2000000, 99, {"Shooter"}));
  auto empty = std::make_unique<FileArea>("Empty");
  empty->DLPath.insert("/files/empty/");
  base.Areas().push_back(std::move(soft));
  base.Areas().push_back(std::move(games));
  base.Areas().push_back(std::move(empty));
}

struct World {
  Config config;
  std::string log_path;

  World() {
    fuzz::OpenHomeCatalogue();
    config.FileNameApi = 1;
    config.NewFilesAge = 14;
    config.BadStrings = {"BAD"};
    config.DebugFlags = kDebugScript;
    SetCurrentConfig(&config);
    const char* directory = std::getenv("TMPDIR");
    log_path = std::string(directory ? directory : "/tmp") + "/script_reading_fuzz." + std::to_string(getpid()) + ".log";
  }
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// Everything one run of a script shows.
std::string RunScript(std::string_view text, bool with_message, ExpressionReading reading) {
  World& world = TheWorld();
  AreaBase base;
  MakeBase(base);
  BaseStatistics statistics = ComputeStatistics(base);
  KeptOutput output;
  PatientSysop progress;
  std::string outcome;
  std::remove(world.log_path.c_str());
  {
    Log log(world.log_path, false, [] { return platform::LocalTime{2003, 2, 5, 12, 0, 0, 3}; });
    SetCurrentLog(&log);
    PostRequest request;
    request.To = "Ivan Petrov";
    request.Subject = "*.ZIP";
    try {
      Script script(ScriptLines(text), output, ScriptModel{base, statistics, 0x2E450000}, world.config,
                    with_message ? &request : nullptr, progress, reading);
      script.Run();
      outcome = "ran to its end\n";
    } catch (const Error& error) {
      outcome = "error: " + error.Text() + "\n";
    }
    SetCurrentLog(nullptr);
  }
  outcome += output.text + FileText(world.log_path);
  for (const auto& area : base.Areas()) {
    outcome += "area " + area->Name + " " + std::to_string(area->Entries.Size()) + ":";
    for (std::size_t i = 0; i < area->Entries.Size(); ++i) outcome += " " + area->Entries.At(i).FileName;
    outcome += "\n";
  }
  return outcome;
}

// One translator of the expression rounds, with the calls of its counting
// functions.
struct Side {
  Translator translator;
  std::int32_t calls = 0;

  std::string Change(std::string_view line) {
    const char op = line.size() > 1 ? line[1] : ' ';
    const std::string_view name = line.size() > 3 ? line.substr(3) : std::string_view();
    try {
      switch (op) {
        case 'I': translator.CreateVar(ValueType::Integer, name); break;
        case 'F': translator.CreateVar(ValueType::Float, name); break;
        case 'B': translator.CreateVar(ValueType::Bool, name); break;
        case 'S': translator.CreateVar(ValueType::String, name); break;
        case 'D': translator.DropVar(name); break;
        case 'P':
          translator.CreateFunction(name, ValueType::Integer, "",
                                    [this](std::span<const Value>) { return Value::OfInteger(++calls); });
          break;
        case 'Q':
          translator.CreateFunction(name, ValueType::String, "SI", [this](std::span<const Value> args) {
            ++calls;
            std::string text(args[0].String());
            text.resize(static_cast<std::size_t>(args[1].Integer() & 0x1FF), '.');
            return Value::OfString(text);
          });
          break;
        default: return "no change";
      }
    } catch (const Error& error) {
      return "change error " + error.Text();
    }
    return "changed";
  }

  template <typename Evaluation>
  std::string Outcome(Evaluation evaluation) {
    std::string outcome;
    try {
      const Value& value = evaluation();
      if (value.Variable() != nullptr) std::abort();
      outcome = "value " + std::string(TypeName(value.Type())) + " " + std::string(ValueText(value).View());
    } catch (const ConvertError& error) {
      outcome = "conversion error " + error.Text() + " at " + std::to_string(translator.Position());
    } catch (const Error& error) {
      outcome = "error " + error.Text() + " at " + std::to_string(translator.Position());
    }
    return outcome + "; calls " + std::to_string(calls) + Variables();
  }

  // Every variable of the table, in the order of the names the input made.
  std::string Variables() {
    std::string text;
    for (const std::string& name : names) {
      const Symbol* symbol = translator.Symbols().Find(name);
      if (symbol && symbol->Kind == SymbolKind::Variable)
        text += "; " + name + "=" + std::string(TypeName(symbol->Stored.Type())) + " " +
                std::string(ValueText(symbol->Stored).View());
    }
    return text;
  }

  std::vector<std::string> names;
};

void RunExpressionRounds(std::string_view input) {
  std::vector<std::string> lines;
  while (!input.empty()) {
    const std::size_t end = input.find('\n');
    lines.emplace_back(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
  }
  if (lines.size() > 64) lines.resize(64);
  Side reading, translated;
  std::vector<std::string> names;
  for (const std::string& line : lines)
    if (line.size() > 3 && line[0] == '#') names.push_back(line.substr(3));
  reading.names = names;
  translated.names = names;
  std::vector<ExpressionCode> codes;
  for (const std::string& line : lines) codes.emplace_back(line);
  for (int round = 0; round < 3; ++round) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (!line.empty() && line[0] == '#') {
        if (reading.Change(line) != translated.Change(line)) std::abort();
        continue;
      }
      const std::string by_text = reading.Outcome([&]() -> const Value& { return reading.translator.Evaluate(line); });
      const std::string by_code =
          translated.Outcome([&]() -> const Value& { return translated.translator.Evaluate(codes[i]); });
      if (by_text != by_code) {
        std::fprintf(stderr, "line %zu round %d [%s]\n  text: %s\n  code: %s\n", i, round, line.c_str(),
                     by_text.c_str(), by_code.c_str());
        std::abort();
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TheWorld();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!text.empty() && text[0] == '#') {
    RunExpressionRounds(text.substr(1));
    return 0;
  }
  if (ToUpper(text).find("RANDOM") != std::string::npos) return 0;
  const bool with_message = size > 0 && (data[0] & 1) != 0;
  const std::string by_text = RunScript(text, with_message, ExpressionReading::kFromText);
  const std::string by_code = RunScript(text, with_message, ExpressionReading::kTranslated);
  if (by_text != by_code) {
    std::fprintf(stderr, "read from the text:\n%s\ntranslated:\n%s\n", by_text.c_str(), by_code.c_str());
    std::abort();
  }
  return 0;
}
