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

// The options of HATCH: a word that starts with the prefix (in any letter
// case) gives the rest as a value.
struct HatchOption {
  std::string_view Prefix;
  void (*Apply)(HatchRecord&, std::string_view);
};

constexpr HatchOption kHatchOptions[] = {
    {"-DESC=", [](HatchRecord& r, std::string_view v) { r.Description.emplace_back(v); }},
    {"-REPLACES=", [](HatchRecord& r, std::string_view v) { r.Replaces = std::string(v); }},
    {"-MAGIC=", [](HatchRecord& r, std::string_view v) { r.Magic = std::string(v); }},
};

const HatchOption* FindHatchOption(std::string_view word) {
  for (const HatchOption& option : kHatchOptions)
    if (word.size() >= option.Prefix.size() && SameText(word.substr(0, option.Prefix.size()), option.Prefix))
      return &option;
  return nullptr;
}

}  // namespace

void ParseCommandLine(Config& config, const std::vector<std::string>& words) {
  bool hatch_options = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    if (SameText(word, kHatchWord)) {
      // The file and the tag are taken as they stand: a file may be called
      // GEN.
      if (i + 2 >= words.size()) throw Error(GetText(1134));
      config.DoHatch = true;
      config.Hatch.Path = words[++i];
      config.Hatch.Tag = words[++i];
      continue;
    }
    if (const HatchOption* option = FindHatchOption(word)) {
      option->Apply(config.Hatch, std::string_view(word).substr(option->Prefix.size()));
      hatch_options = true;
      continue;
    }
    const Word* match = nullptr;
    for (const Word& known : kWords)
      if (SameText(known.Text, word)) match = &known;
    if (!match) throw Error(FormatText(750, {word}));
    match->Apply(config);
  }
  if (hatch_options && !config.DoHatch) throw Error(GetText(1134));
}

bool HasInitWord(const std::vector<std::string>& words) {
  for (const std::string& word : words)
    if (SameText(kInitWord, word)) return true;
  return false;
}

}  // namespace arbolet
