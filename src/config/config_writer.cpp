// Writing the main configuration in its one canonical layout: the sections
// in the order of the key table, each key of a section in the order of its
// rows. The file is rebuilt from the fields, so comments and the order of
// the file read are not kept; it replaces the old file only once it is
// complete. A value that would not read back as itself stops the writing
// before anything is replaced (config_lines.h).

#include "config/config.h"
#include "config/config_keys.h"
#include "config/config_lines.h"
#include "config/program_path.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/text_helpers.h"
#include "text/error.h"

namespace arbolet {

namespace {

class LayoutWriter {
 public:
  void Section(std::string_view name) {
    out_ += "\r\n[";
    out_ += name;
    out_ += "]\r\n";
  }
  void Line(std::string_view keyword, std::string_view value) {
    out_ += KeyLine(keyword, value);
    out_ += "\r\n";
  }
  void Append(const LayoutWriter& other) { out_ += other.out_; }
  bool Empty() const { return out_.empty(); }
  const std::string& Contents() const { return out_; }

 private:
  std::string out_;
};

// The name a path key is written with: the name it was given while its
// field still holds the path of that name, else the path.
std::string WrittenName(const Config& c, const ConfigKey& key) {
  const std::string& path = FieldOf<std::string>(c, key);
  const auto given = c.NamesAsGiven.find(std::string(key.Name));
  if (given != c.NamesAsGiven.end() && ProgramPath(given->second) == path) return given->second;
  return path;
}

// The value of a one-line key as written. The node's address is read on its
// own, so it needs no ".0" (its base is the empty address).
std::string ValueText(const Config& c, const ConfigKey& key, const ReaderBase& base) {
  switch (key.Type) {
    case KeyType::kBool:
      if (std::holds_alternative<std::uint8_t Config::*>(key.Field))
        return std::string(BoolText(FieldOf<std::uint8_t>(c, key) != 0));
      return std::string(BoolText(FieldOf<bool>(c, key)));
    case KeyType::kInteger: return std::to_string(FieldOf<int>(c, key));
    case KeyType::kChoice: return std::to_string(FieldOf<std::uint8_t>(c, key));
    case KeyType::kAddress: return AddressText(FieldOf<FtnAddress>(c, key), base);
    case KeyType::kBaseAddress: return AddressText(FieldOf<FtnAddress>(c, key), FtnAddress{});
    case KeyType::kText: {
      const std::string& text = FieldOf<std::string>(c, key);
      CheckWritable(key.Name, text);
      return text;
    }
    default: {
      const std::string name = WrittenName(c, key);
      CheckWritable(key.Name, name);
      return name;
    }
  }
}

template <typename Items, typename Format>
std::vector<std::string> Lines(const Items& items, Format format) {
  std::vector<std::string> lines;
  for (const auto& item : items) lines.push_back(format(item));
  return lines;
}

// The items of a list key, one text per line, each checked.
std::vector<std::string> ItemTexts(const Config& c, const ConfigKey& key, const ReaderBase& base) {
  const std::string_view keyword = key.Name;
  const auto texts = [&](const auto& items) {
    for (const std::string& text : items) CheckWritable(keyword, text);
    return std::vector<std::string>(items.begin(), items.end());
  };
  switch (key.Type) {
    case KeyType::kSortedTextSet: return texts(FieldOf<SortedTextSet>(c, key));
    case KeyType::kPoster:
      return Lines(FieldOf<std::vector<PostRequest>>(c, key), [&](const PostRequest& r) {
        CheckPosterWritable(keyword, r);
        return PosterLine(r, base);
      });
    case KeyType::kFinderArea:
      return Lines(FieldOf<std::vector<PostRequest>>(c, key), [&](const PostRequest& r) {
        CheckFinderAreaWritable(keyword, r);
        return FinderAreaValue(r, base);
      });
    case KeyType::kLink:
      return Lines(FieldOf<std::vector<Link>>(c, key), [&](const Link& link) {
        CheckLinkWritable(keyword, link);
        return LinkLine(link, base);
      });
    case KeyType::kAvail:
      return Lines(FieldOf<std::vector<AvailEntry>>(c, key), [&](const AvailEntry& entry) {
        CheckAvailWritable(keyword, entry);
        return AvailLine(entry, base);
      });
    default: return texts(FieldOf<std::vector<std::string>>(c, key));
  }
}

void WriteKey(LayoutWriter& w, const Config& c, const ConfigKey& key, const ReaderBase& base) {
  switch (key.Written) {
    case KeyWritten::kNever: return;
    case KeyWritten::kEachItem:
      for (const std::string& item : ItemTexts(c, key, base)) w.Line(key.Name, item);
      return;
    case KeyWritten::kUnlessEmpty:
      if (const std::string value = ValueText(c, key, base); !value.empty()) w.Line(key.Name, value);
      return;
    case KeyWritten::kAlways: w.Line(key.Name, ValueText(c, key, base)); return;
  }
}

// The key in the error of a value that cannot be written: its keyword, or
// its section for the items of an item section.
std::string KeyLabel(const ConfigKey& key) {
  return key.Name.empty() ? "[" + std::string(key.Section) + "]" : std::string(key.Name);
}

std::string Layout(const Config& c, const ConfigTable& table) {
  LayoutWriter w;
  // Addresses are read relative to the node's address once its line is read.
  ReaderBase base;
  for (const ConfigSection& section : table.Sections) {
    LayoutWriter lines;
    for (const ConfigKey& key : table.Keys) {
      if (key.Section != section.Name) continue;
      try {
        WriteKey(lines, c, key, base);
      } catch (const Abort&) {
        throw;
      } catch (const Error& error) {
        throw Error(FormatText(518, {KeyLabel(key), error.Text()}));
      }
      if (key.Type == KeyType::kBaseAddress && key.Written != KeyWritten::kNever) base = FieldOf<FtnAddress>(c, key);
    }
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
