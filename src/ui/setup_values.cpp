/*
 * Turns the texts typed into a setup dialog into configuration values, and finds the text to show
 * for a stored path. WithKeyTexts looks up and checks all texts before it sets the first one on a
 * copy of the configuration, which reaches the caller only when nothing failed. The base address
 * is process-wide and lies outside that copy, so it is saved and put back separately. Where an
 * Error is given the keyword's name, an Abort passes through unchanged.
 */
#include "ui/setup_values.h"

#include "config/config_keys.h"
#include "config/config_lines.h"
#include "config/program_path.h"
#include "ftn/ftn_address.h"
#include "shell/catalogue.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "text/error.h"

namespace arbolet::ui {

namespace {

const ConfigKey& KeyOf(const KeyText& text) {
  const ConfigKey* key = FindKey(MainConfigTable(), text.Section, text.Keyword);
  if (!key) throw Error("no key " + std::string(text.Keyword) + " in [" + std::string(text.Section) + "]");
  return *key;
}

Error Named(std::string_view keyword, std::string_view reason) {
  return Error(FormatText(1246, {keyword, reason}));
}

// Addresses and numbers are words: blanks around them are no part of them.
bool IsWord(KeyType type) {
  return type == KeyType::kAddress || type == KeyType::kBaseAddress || type == KeyType::kInteger ||
         type == KeyType::kChoice || type == KeyType::kBool;
}

}  // namespace

// The first check that fails gives the reason: the shared rules, then the length, then the reading
// back. MaxLength itself still passes: with 8, eight characters do and nine do not.
void CheckStoredText(std::string_view name, std::string_view text, const TextCheck& check) {
  if (std::optional<std::string> problem = StoredTextProblem(text, check.Rules)) throw Named(name, *problem);
  if (text.size() > check.MaxLength) throw Named(name, FormatText(1316, {static_cast<int>(check.MaxLength)}));
  // An empty keyword is not the same as none: "" still has the line checked as an item, while an
  // unset one ends the check here.
  if (!check.Keyword) return;
  try {
    CheckWritable(*check.Keyword, text);
  } catch (const Abort&) {
    throw;
  } catch (const Error& e) {
    throw Named(name, e.Text());
  }
}

Config WithKeyTexts(const Config& config, const std::vector<KeyText>& texts) {
  struct Step {
    const ConfigKey* key;
    std::string text;
  };
  std::vector<Step> steps;
  for (const KeyText& text : texts) {
    const ConfigKey& key = KeyOf(text);
    Step step{&key, IsWord(key.Type) ? std::string(TrimControls(text.Text)) : text.Text};
    CheckStoredText(key.Name, step.text, {{.Required = text.Required}, text.MaxLength, key.Name});
    steps.push_back(std::move(step));
  }
  // Setting PrimaryAddr on the copy also moves the process-wide base address. On success the new
  // base stays, to go with the returned configuration.
  const FtnAddress base = BaseAddress();
  Config trial = config;
  try {
    // Directories last: the sysop is asked about a missing one only when
    // everything else did.
    for (bool directories : {false, true}) {
      // Each pass keeps the caller's order, so PrimaryAddr must come before the addresses that are
      // to be completed from it.
      for (const Step& step : steps) {
        if ((step.key->Type == KeyType::kDirectory) != directories) continue;
        if (directories && !CheckDirectory(ProgramPath(step.text), DirectoryCheck::kAsk))
          throw Error(FormatText(553, {step.text}));
        try {
          SetKeyValue(trial, *step.key, step.text);
        } catch (const Abort&) {
          throw;
        } catch (const Error& e) {
          throw Named(step.key->Name, e.Text());
        }
      }
    }
  } catch (...) {
    // Reached for an Abort and a refused directory as well as for a bad text.
    SetBaseAddress(base);
    throw;
  }
  return trial;
}

// Blanks are dropped before the test for empty, so "  " counts as 0 too when `empty_is_zero` is
// set. Otherwise the empty word goes to the parser like any other.
int NumberOf(std::string_view keyword, std::string_view text, bool empty_is_zero) {
  const std::string_view word = TrimControls(text);
  if (word.empty() && empty_is_zero) return 0;
  try {
    return ParseInteger(word);
  } catch (const Abort&) {
    throw;
  } catch (const Error& e) {
    throw Named(keyword, e.Text());
  }
}

// The given name counts only while it still resolves to exactly `path`; once the field holds
// another path, the remembered name is stale and the path is returned.
std::string NameAsGiven(const Config& config, std::string_view keyword, const std::string& path) {
  const auto given = config.NamesAsGiven.find(std::string(keyword));
  if (given != config.NamesAsGiven.end() && ProgramPath(given->second) == path) return given->second;
  return path;
}

}  // namespace arbolet::ui
