// arbolet_config_page <template> <page>: writes the manual page
// arbolet.cfg(5) from its template, putting in the keys of the main
// configuration and of the area control file as the program's own tables
// list them, with their kinds and defaults, and the meanings of
// key_meanings.cpp. A key without a meaning, a meaning of a key that the
// program does not know, or a template without its two marker lines stops
// the build, so the page always lists exactly the keys the reader takes.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "config/area_base.h"
#include "config/area_control_file.h"
#include "config/config_keys.h"
#include "key_meanings.h"

namespace arbolet::manual {
namespace {

constexpr std::string_view kMainMarker = ".\\\" %MAIN-KEYS%";
constexpr std::string_view kAreaMarker = ".\\\" %AREA-KEYS%";
constexpr std::string_view kPlaceholder = "<program directory>/";

// What keeps the page from being written; main() reports it.
struct PageError {
  std::string Text;
};

// Text from the program's tables on a roff text line: backslashes and
// hyphens escaped, and nothing but ASCII, which every manual reader shows.
std::string Escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80 || (c < 0x20 && c != '\t'))
      throw PageError{"a value that is not plain ASCII: " + std::string(text)};
    if (c == '\\')
      out += "\\e";
    else if (c == '-')
      out += "\\-";
    else
      out += c;
  }
  return out;
}

std::string Bold(std::string_view text) { return "\\fB" + Escaped(text) + "\\fR"; }

// A default as the program writes it; a place under the program directory
// shows the directory in italics.
std::string DefaultValue(std::string_view value) {
  if (value.starts_with(kPlaceholder))
    return "\\fI<program directory>\\fR" + Bold("/" + std::string(value.substr(kPlaceholder.size())));
  return Bold(value);
}

// The meanings of one table, by section and key, each to be used once.
class Meanings {
 public:
  explicit Meanings(std::span<const KeyMeaning> meanings) {
    for (const KeyMeaning& meaning : meanings)
      if (!by_key_.emplace(Id(meaning.Section, meaning.Key), &meaning).second)
        throw PageError{"a meaning is given twice: " + Id(meaning.Section, meaning.Key)};
  }

  const KeyMeaning& Of(std::string_view section, std::string_view key) {
    const std::string id = Id(section, key);
    const auto found = by_key_.find(id);
    if (found == by_key_.end()) throw PageError{"no meaning in key_meanings.cpp for " + id};
    used_.insert(id);
    return *found->second;
  }

  // Meanings of keys that the program does not know.
  void CheckAllUsed() const {
    for (const auto& [id, meaning] : by_key_)
      if (!used_.contains(id)) throw PageError{"a meaning of a key the program does not know: " + id};
  }

 private:
  static std::string Id(std::string_view section, std::string_view key) {
    return "[" + std::string(section) + "]" + (key.empty() ? "" : " " + std::string(key));
  }

  std::map<std::string, const KeyMeaning*> by_key_;
  std::set<std::string> used_;
};

void Text(std::ostream& out, std::string_view roff) {
  if (roff.empty()) return;
  if (roff.front() == '.' || roff.front() == '\'') throw PageError{"a meaning starts like a request: " + std::string(roff)};
  out << roff << "\n";
}

// ---- the main configuration ----

std::string DefaultSentence(const KeyListing& key) {
  if (key.Written == KeyWritten::kNever) return "Read only: the program never writes it back.";
  if (key.Default.empty()) return "A new file has none.";
  if (key.Default.size() == 1 && key.Default[0].empty()) return "A new file leaves it empty (the line is left out).";
  if (key.Default.size() == 1) return "Default: " + DefaultValue(key.Default[0]) + ".";
  std::string sentence = "A new file has one line for each of ";
  for (std::size_t i = 0; i < key.Default.size(); ++i) {
    if (i > 0) sentence += i + 1 == key.Default.size() ? " and " : ", ";
    sentence += DefaultValue(key.Default[i]);
  }
  return sentence + ".";
}

void KeywordEntry(std::ostream& out, const KeyListing& key, const KeyMeaning& meaning) {
  out << ".TP\n";
  out << Bold(key.Name) << " \\fI" << Escaped(key.Type) << "\\fR\n";
  Text(out, meaning.Text);
  out << DefaultSentence(key) << "\n";
}

void ItemSection(std::ostream& out, const KeyListing& key, const KeyMeaning& meaning) {
  out << "Each line: \\fI" << Escaped(key.Type) << "\\fR.\n";
  Text(out, meaning.Text);
  if (key.Default.empty()) {
    out << "A new file has none.\n";
    return;
  }
  out << "A new file has:\n.PP\n.RS\n.nf\n";
  for (const std::string& line : key.Default) out << "\\&" << Escaped(line) << "\n";
  out << ".fi\n.RE\n";
}

void MainKeys(std::ostream& out, Meanings& meanings) {
  const ConfigTable& table = MainConfigTable();
  const std::vector<KeyListing> keys = ListConfigKeys(table);
  for (const ConfigSection& section : table.Sections) {
    out << ".SS \"[" << Escaped(section.Name) << "]\"\n";
    const KeyMeaning& about = meanings.Of(section.Name, "");
    if (section.Body == SectionBody::kKeywords) {
      Text(out, about.Text);
      if (section.Written == SectionWritten::kWhenNotEmpty)
        out << "The program writes the section only when it holds a line.\n";
    }
    for (const KeyListing& key : keys) {
      if (key.Section != section.Name) continue;
      if (section.Body == SectionBody::kItems)
        ItemSection(out, key, about);
      else
        KeywordEntry(out, key, meanings.Of(section.Name, key.Name));
    }
  }
}

// ---- the area control file ----

// The values the program writes for a new area and a new echo, by record
// and key: the defaults of the keys that a new record shows.
std::map<std::string, std::string> NewRecordValues() {
  AreaBase base;
  base.AddArea(std::make_unique<FileArea>());
  base.AddEcho(std::make_unique<FileEcho>());
  std::map<std::string, std::string> values;
  std::istringstream text(AreaControlFileText(base));
  std::string record;
  for (std::string line; std::getline(text, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.starts_with(";#")) line.erase(0, 2);
    if (line.empty() || line == ";") continue;
    if (line.front() == '[') {
      record = line.substr(1, line.size() - 2);
      continue;
    }
    const std::size_t blank = line.find(' ');
    const std::size_t value = line.find_first_not_of(' ', blank);
    values[record + " " + line.substr(0, blank)] = value == std::string::npos ? "" : line.substr(value);
  }
  return values;
}

std::string_view RecordName(AreaRecord record) {
  std::string_view header = AreaRecordHeader(record);
  return header.substr(1, header.size() - 2);
}

void AreaKeys(std::ostream& out, Meanings& meanings) {
  const std::map<std::string, std::string> written = NewRecordValues();
  for (const AreaRecord record : {AreaRecord::kFileArea, AreaRecord::kFileEcho}) {
    const std::string_view name = RecordName(record);
    out << ".SS \"" << Escaped(AreaRecordHeader(record)) << "\"\n";
    Text(out, meanings.Of(name, "").Text);
    for (const AreaControlKey& key : AreaControlKeys()) {
      if (key.Record != record) continue;
      const KeyMeaning& meaning = meanings.Of(name, key.Name);
      out << ".TP\n" << (key.Hidden ? "\\fB;#" : "\\fB") << Escaped(key.Name) << "\\fR\n";
      Text(out, meaning.Text);
      const auto value = written.find(std::string(name) + " " + std::string(key.Name));
      if (!meaning.Absent.empty())
        out << "Without the line, " << meaning.Absent << ".\n";
      else if (value != written.end())
        out << "A new " << (record == AreaRecord::kFileArea ? "area" : "echo") << " has " << Bold(value->second)
            << ".\n";
      else
        throw PageError{"no default for [" + std::string(name) + "] " + std::string(key.Name) +
                        ": a new record does not show it and key_meanings.cpp says nothing"};
    }
  }
}

// ---- the page ----

std::string Page(std::istream& in) {
  Meanings main(MainConfigMeanings());
  Meanings area(AreaControlMeanings());
  std::ostringstream out;
  int main_markers = 0, area_markers = 0;
  for (std::string line; std::getline(in, line);) {
    if (line == kMainMarker) {
      MainKeys(out, main);
      ++main_markers;
    } else if (line == kAreaMarker) {
      AreaKeys(out, area);
      ++area_markers;
    } else {
      out << line << "\n";
    }
  }
  if (main_markers != 1 || area_markers != 1)
    throw PageError{"the template needs the lines " + std::string(kMainMarker) + " and " + std::string(kAreaMarker) +
                    " once each"};
  main.CheckAllUsed();
  area.CheckAllUsed();
  return out.str();
}

int Run(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: arbolet_config_page <template> <page>\n";
    return 2;
  }
  const std::string page_path = argv[2];
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw PageError{std::string("cannot read ") + argv[1]};
    const std::string page = Page(in);
    // Written beside the page and renamed, so a failed run leaves no page
    // that the build would take as up to date.
    const std::string part = page_path + ".new";
    {
      std::ofstream out(part, std::ios::binary | std::ios::trunc);
      out << page;
      if (!out.flush()) throw PageError{"cannot write " + part};
    }
    if (std::rename(part.c_str(), page_path.c_str()) != 0) throw PageError{"cannot write " + page_path};
  } catch (const PageError& error) {
    std::cerr << "arbolet_config_page: " << error.Text << "\n";
    std::remove(page_path.c_str());
    return 1;
  }
  return 0;
}

}  // namespace
}  // namespace arbolet::manual

int main(int argc, char** argv) { return arbolet::manual::Run(argc, argv); }
