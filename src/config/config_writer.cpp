// Writing the main configuration in its one canonical layout: the sections
// in the order of the key table, each key of a section in the order of its
// rows. The file is rebuilt from the fields, so comments and the order of
// the file read are not kept; it replaces the old file only once it is
// complete.

#include "config/config.h"
#include "config/config_keys.h"
#include "config/quoted_field.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/text_helpers.h"

namespace arbolet {

namespace {

class LayoutWriter {
 public:
  void Section(std::string_view name) {
    out_ += "\r\n[";
    out_ += name;
    out_ += "]\r\n";
  }
  void Line(std::string_view text) {
    out_ += text;
    out_ += "\r\n";
  }
  void Keyword(std::string_view keyword, std::string_view value) {
    std::string line(keyword);
    if (line.size() < 16) line.resize(16, ' ');
    line += ' ';
    line += value;
    Line(line);
  }
  void Append(const LayoutWriter& other) { out_ += other.out_; }
  bool Empty() const { return out_.empty(); }
  const std::string& Contents() const { return out_; }

 private:
  std::string out_;
};

std::string_view FlavourWord(std::uint8_t flavour) {
  switch (flavour) {
    case kNormal: return "Normal";
    case kDirect: return "Direct";
    case kCrash: return "Crash";
    case kImm: return "Imm";
    default: return "Hold";
  }
}

std::string PosterLine(const PostRequest& r) {
  return r.Area + ", " + r.From + ", " + r.Orig.ToText() + ", " + r.To + ", " + r.Dest.ToText() + ", " +
         r.Subject + ", " + SingleQuoted(r.Script);
}

std::string FinderAreaValue(const PostRequest& r) {
  return r.Area + ", " + r.From + ", " + r.Orig.ToText() + ", " + SingleQuoted(r.Script);
}

std::string LinkLine(const Link& link) {
  std::string line = link.Address.ToText() + ", " + SingleQuoted(link.Password) + ", ";
  line += FlavourWord(link.Flavour);
  static constexpr std::pair<LinkFlag, std::string_view> kFlagWords[] = {
      {kNotify, "Notify"}, {kAutoCreate, "AutoCreate"}, {kAutoLink, "AutoLink"}, {kPause, "Pause"}};
  for (const auto& [flag, word] : kFlagWords)
    if (link.Has(flag)) {
      line += ", ";
      line += word;
    }
  return line;
}

std::string AvailLine(const AvailEntry& entry) {
  std::string line = entry.Address.ToText() + ", " + SingleQuoted(entry.FileName);
  if (entry.Inactive) line += ", Inactive";
  return line;
}

// The value of a one-line key as written.
std::string ValueText(const Config& c, const ConfigKey& key) {
  switch (key.Type) {
    case KeyType::kBool:
      if (std::holds_alternative<std::uint8_t Config::*>(key.Field))
        return std::string(BoolText(FieldOf<std::uint8_t>(c, key) != 0));
      return std::string(BoolText(FieldOf<bool>(c, key)));
    case KeyType::kInteger: return std::to_string(FieldOf<int>(c, key));
    case KeyType::kChoice: return std::to_string(FieldOf<std::uint8_t>(c, key));
    case KeyType::kAddress: case KeyType::kBaseAddress: return FieldOf<FtnAddress>(c, key).ToText();
    default: return FieldOf<std::string>(c, key);
  }
}

template <typename Items, typename Format>
std::vector<std::string> Lines(const Items& items, Format format) {
  std::vector<std::string> lines;
  for (const auto& item : items) lines.push_back(format(item));
  return lines;
}

// The items of a list key, one text per line.
std::vector<std::string> ItemTexts(const Config& c, const ConfigKey& key) {
  switch (key.Type) {
    case KeyType::kSortedTextSet: {
      const SortedTextSet& texts = FieldOf<SortedTextSet>(c, key);
      return std::vector<std::string>(texts.begin(), texts.end());
    }
    case KeyType::kPoster: return Lines(FieldOf<std::vector<PostRequest>>(c, key), PosterLine);
    case KeyType::kFinderArea: return Lines(FieldOf<std::vector<PostRequest>>(c, key), FinderAreaValue);
    case KeyType::kLink: return Lines(FieldOf<std::vector<Link>>(c, key), LinkLine);
    case KeyType::kAvail: return Lines(FieldOf<std::vector<AvailEntry>>(c, key), AvailLine);
    default: return FieldOf<std::vector<std::string>>(c, key);
  }
}

void WriteKey(LayoutWriter& w, const Config& c, const ConfigKey& key) {
  switch (key.Written) {
    case KeyWritten::kNever: return;
    case KeyWritten::kEachItem:
      for (const std::string& item : ItemTexts(c, key)) {
        if (key.Name.empty()) w.Line(item);
        else w.Keyword(key.Name, item);
      }
      return;
    case KeyWritten::kUnlessEmpty:
      if (const std::string value = ValueText(c, key); !value.empty()) w.Keyword(key.Name, value);
      return;
    case KeyWritten::kAlways: w.Keyword(key.Name, ValueText(c, key)); return;
  }
}

std::string Layout(const Config& c, const ConfigTable& table) {
  LayoutWriter w;
  for (const ConfigSection& section : table.Sections) {
    LayoutWriter lines;
    for (const ConfigKey& key : table.Keys)
      if (key.Section == section.Name) WriteKey(lines, c, key);
    if (lines.Empty() && section.Written == SectionWritten::kWhenNotEmpty) continue;
    w.Section(section.Name);
    w.Append(lines);
  }
  return w.Contents();
}

}  // namespace

void Config::Save(std::string_view path, const ConfigTable& table) {
  LogLine(GetText(760), 3);
  platform::ReplaceFileContents(path, Layout(*this, table));
  Modified = false;
}

}  // namespace arbolet
