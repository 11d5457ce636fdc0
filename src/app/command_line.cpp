#include "app/command_line.h"

#include "config/config.h"
#include "shell/catalogue.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

struct Word {
  std::string_view Text;
  void (*Apply)(Config&);
};

constexpr Word kWords[] = {
    {"GEN", [](Config& c) { c.DoGen = true; }},
    {"FIND", [](Config& c) { c.DoFind = true; }},
    {"TIC", [](Config& c) { c.DoTic = true; }},
    {"AFIX", [](Config& c) { c.DoAfix = true; }},
    {"-NOREP", [](Config& c) { c.BuildNewRep = false; }},
    {"-NOSCAN", [](Config& c) { c.ScanNewFiles = false; }},
    {"-UPDATE", [](Config& c) { c.Update = true; }},
    {"-FORCE", [](Config& c) { c.Force = true; }},
    {"-READONLY", [](Config& c) { c.ReadOnly = true; }},
    {"-DEBUG=SCRIPT", [](Config& c) { c.DebugFlags |= kDebugScript; }},
    // Acted on before the configuration is read (a missing one is written
    // with the defaults); nothing to set afterwards.
    {std::string_view(kInitWord), [](Config&) {}},
};

}  // namespace

void ParseCommandLine(Config& config, const std::vector<std::string>& words) {
  for (const std::string& word : words) {
    const Word* match = nullptr;
    for (const Word& known : kWords)
      if (SameText(known.Text, word)) match = &known;
    if (!match) throw Error(FormatText(750, {word}));
    match->Apply(config);
  }
}

bool HasInitWord(const std::vector<std::string>& words) {
  for (const std::string& word : words)
    if (SameText(kInitWord, word)) return true;
  return false;
}

}  // namespace arbolet
