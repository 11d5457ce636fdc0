/*
 * A table ties each menu command to a title, a help context and the configuration field it edits,
 * so one routine serves all the sections. The command is looked up first, then the field's strings
 * go to the list editor with a check for each text, and empty strings are removed afterwards.
 * Vector fields are edited in place, while the set goes through a temporary vector.
 */
#include "ui/string_list_sections.h"

#include <algorithm>

#include "shell/catalogue.h"
#include "ui/app_commands.h"
#include "ui/setup_values.h"
#include "ui/string_list_dialog.h"

namespace arbolet::ui {

namespace {

struct Section {
  tui::Command Command;
  const char* Name;
  std::uint16_t HelpContext;
  int Title;
  std::vector<std::string> Config::*List;  // none for BadStrings, a set
};

constexpr Section kSections[] = {
    {kCmEditDizList, "DIZ", kHelpDiz, 602, &Config::DIZ},
    {kCmEditArchiveList, "Archive", kHelpArchivers, 603, &Config::Archive},
    {kCmEditFetchList, "Fetch", kHelpFetchers, 604, &Config::Fetch},
    {kCmEditDefComment, "DefComment", kHelpDefComments, 605, &Config::DefComment},
    {kCmEditBadStrings, "BadStrings", kHelpBadStrings, 606, nullptr},
    {kCmEditExclude, "Exclude", kHelpExclude, 614, &Config::Exclude},
    {kCmEditForget, "Forget", kHelpForget, 608, &Config::Forget},
};

// The result points into the static table, so it stays valid; nullptr means the command has no
// section.
const Section* FindSection(tui::Command command) {
  for (const Section& section : kSections)
    if (section.Command == command) return &section;
  return nullptr;
}

}  // namespace

bool IsStringListCommand(tui::Command command) { return FindSection(command) != nullptr; }

void EditStringListSection(tui::Program& program, Config& config, tui::Command command) {
  const Section* section = FindSection(command);
  // An unknown command leaves before the configuration is marked modified.
  if (!section) return;
  const std::string name = section->Name;
  // An empty string is let in (Insert makes them too) and dropped below.
  const auto check = [name](std::string_view text) {
    if (!text.empty()) CheckStoredText(name, text, {{.MaskList = true}, 255, ""});
  };
  std::vector<std::string> strings;
  // For BadStrings this stays on the local copy; otherwise it is redirected to the vector inside
  // `config`.
  std::vector<std::string>* list = &strings;
  if (section->List)
    list = &(config.*(section->List));
  else
    strings.assign(config.BadStrings.begin(), config.BadStrings.end());
  // Marked first: the editor changes the list in place, and even a cancelled
  // editor may have changed it.
  config.Modified = true;
  EditStringList(program, section->HelpContext, *list, GetText(section->Title), check);
  std::erase_if(*list, [](const std::string& text) { return text.empty(); });
  // Must follow the erase, so that no empty string reaches the set.
  if (!section->List) config.BadStrings = SortedTextSet(strings.begin(), strings.end());
}

}  // namespace arbolet::ui
