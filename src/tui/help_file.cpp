/*
 * Turns a help source into topics, writes them as a binary file and reads that file back.
 * Compiling goes once through the lines, collecting topics and names, and fills in the targets of
 * references only after the last line, so a reference may lead to a topic further down. Writing
 * and reading go through the same fields in the same order, so a change to one needs the same
 * change in the other. Reading checks counts, ranges and targets before it returns a file.
 */
#include "tui/help_file.h"

#include <optional>

#include "text/split_lines.h"

namespace arbolet::tui {

namespace {

constexpr std::string_view kSignature = "AHLP";
// Read accepts this number only, so a new layout needs a new number to keep older files from being
// misread.
constexpr std::uint16_t kVersion = 1;

// The ranges are spelled out so that the result does not depend on the locale; CP866 letters above
// 127 are refused.
bool IsNameChar(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; }

// A reference whose target is not yet known. It is found again by topic and index, not by pointer,
// because the vector of references may move as it grows. The line is kept so that an unknown name
// is reported where it was written, not where the source ends.
struct PendingReference {
  std::uint16_t topic;
  std::size_t index;
  std::string name;
  int line;
};

// Holds the state of one compilation. Nothing resets it, so each source needs a fresh object.
class Compiler {
 public:
  std::map<std::uint16_t, HelpTopic> Topics;

  void Run(std::string_view source) {
    int number = 0;
    for (std::string_view line : SplitLines(source)) {
      ++number;
      // Skipped before anything else, so a comment in the middle of a paragraph does not end it:
      // the lines around it still join.
      if (!line.empty() && line.front() == ';') continue;
      // This also catches words such as ".topics"; StartTopic refuses them because no blank
      // follows ".topic".
      if (line.starts_with(".topic")) {
        StartTopic(line.substr(6), number);
        continue;
      }
      if (!current_) {
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
        throw HelpSourceError(number, "text before the first .topic line");
      }
      AddLine(line, number);
    }
    // No further topic line comes to close the last paragraph and topic, so it is done here.
    EndParagraph();
    EndTopic();
    if (!Topics.contains(0)) throw HelpSourceError(number, "no topic 0 (the contents)");
    for (const PendingReference& pending : pending_) {
      const auto found = names_.find(pending.name);
      if (found == names_.end())
        throw HelpSourceError(pending.line, "cross reference to unknown topic " + pending.name);
      // The entry was made by StartTopic and the index by AppendText, so both exist.
      Topics[pending.topic].references[pending.index].target = found->second;
    }
  }

 private:
  // Closes the topic before and parses the rest of the line: " Files=1005 " is trimmed to
  // "Files=1005" and split into the name "Files" and the context 1005. The paragraph must be
  // closed first, or the new topic's first line would try to join a paragraph it does not have.
  void StartTopic(std::string_view rest, int line) {
    EndParagraph();
    EndTopic();
    const std::size_t start = rest.find_first_not_of(" \t");
    // An empty rest gives npos, so the test for npos must come before front().
    if (start == std::string_view::npos || (rest.front() != ' ' && rest.front() != '\t'))
      throw HelpSourceError(line, "a topic line is \".topic Name=number\"");
    rest = rest.substr(start);
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.remove_suffix(1);
    const std::size_t equals = rest.find('=');
    if (equals == std::string_view::npos || equals == 0) throw HelpSourceError(line, "a topic line is \".topic Name=number\"");
    const std::string name(rest.substr(0, equals));
    // Blanks around "=" end up in the name or the digits and are refused there.
    for (char c : name)
      if (!IsNameChar(c)) throw HelpSourceError(line, "a topic name is letters, digits and \"_\": " + name);
    const std::string_view digits = rest.substr(equals + 1);
    // Five digits give at most 99999, so the sum below cannot overflow; the range is checked after
    // it.
    if (digits.empty() || digits.size() > 5) throw HelpSourceError(line, "a topic line is \".topic Name=number\"");
    unsigned value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') throw HelpSourceError(line, "a topic line is \".topic Name=number\"");
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value > 0xFFFF) throw HelpSourceError(line, "help context above 65535");
    const auto context = static_cast<std::uint16_t>(value);
    if (names_.contains(name)) throw HelpSourceError(line, "topic " + name + " given twice");
    if (Topics.contains(context)) throw HelpSourceError(line, "help context " + std::to_string(context) + " given twice");
    names_.emplace(name, context);
    // Makes the entry at once, so that a topic without text exists too and a second use of its
    // number is noticed.
    Topics[context];
    current_ = context;
  }

  static bool IsEmptyLine(const HelpParagraph& paragraph) { return !paragraph.wrapped && paragraph.text.empty(); }

  // A topic ends without empty lines.
  void EndTopic() {
    if (!current_) return;
    // AddLine stores an empty line before it knows whether more text follows; one left at the end
    // is dropped here.
    std::vector<HelpParagraph>& paragraphs = Topics[*current_].paragraphs;
    while (!paragraphs.empty() && IsEmptyLine(paragraphs.back())) paragraphs.pop_back();
  }

  // Trims and closes the open wrapped paragraph, if there is one. Fixed lines are never open here,
  // so they keep their trailing blanks.
  void EndParagraph() {
    if (!current_ || !open_) return;
    HelpTopic& topic = Topics[*current_];
    while (!topic.paragraphs.back().text.empty() && topic.paragraphs.back().text.back() == ' ')
      topic.paragraphs.back().text.pop_back();
    open_ = false;
  }

  // Sorts a line into one of three kinds: a blank one ends the paragraph, an indented one becomes
  // a paragraph of its own, and any other starts a wrapped paragraph or joins the open one.
  void AddLine(std::string_view line, int number) {
    HelpTopic& topic = Topics[*current_];
    const bool blank = line.find_first_not_of(" \t") == std::string_view::npos;
    if (blank) {
      EndParagraph();
      // Empty lines show as one empty line between paragraphs.
      if (!topic.paragraphs.empty() && !IsEmptyLine(topic.paragraphs.back())) topic.paragraphs.push_back({"", false});
      return;
    }
    // The line is not blank, hence not empty, so front() is valid.
    const bool fixed = line.front() == ' ' || line.front() == '\t';
    if (fixed) {
      EndParagraph();
      topic.paragraphs.push_back({"", false});
    } else if (!open_) {
      topic.paragraphs.push_back({"", true});
      open_ = true;
    } else {
      // Stands for the line break: "and" followed by "{Keys}." gives "and Keys.".
      topic.paragraphs.back().text += ' ';
    }
    AppendText(topic, line, number);
    if (fixed) open_ = false;
  }

  // Appends the line to the last paragraph with each reference replaced by its shown text, and
  // records where that text lies.
  void AppendText(HelpTopic& topic, std::string_view line, int number) {
    std::string& text = topic.paragraphs.back().text;
    const int paragraph = static_cast<int>(topic.paragraphs.size()) - 1;
    std::size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      // Tested before a reference is looked for, or "{{" would be taken as the start of one.
      if (c == '{' && i + 1 < line.size() && line[i + 1] == '{') {
        text += '{';
        i += 2;
        continue;
      }
      if (c != '{') {
        text += c == '\t' ? ' ' : c;
        ++i;
        continue;
      }
      // The search stays within this line, so a reference cannot run on to the next.
      const std::size_t close = line.find('}', i);
      if (close == std::string_view::npos) throw HelpSourceError(number, "a cross reference without its \"}\"");
      const std::string_view inside = line.substr(i + 1, close - i - 1);
      // The last colon divides, so the shown text may hold colons itself: "{Note: files:Files}"
      // shows "Note: files".
      const std::size_t colon = inside.rfind(':');
      const std::string_view shown = colon == std::string_view::npos ? inside : inside.substr(0, colon);
      const std::string_view name = colon == std::string_view::npos ? inside : inside.substr(colon + 1);
      if (shown.empty() || name.empty()) throw HelpSourceError(number, "an empty cross reference");
      // Recorded before the shown text is added, so the present size is its offset: after
      // "Welcome. See " that is 13. The target 0 stands only until Run fills it in.
      topic.references.push_back({paragraph, static_cast<int>(text.size()), static_cast<int>(shown.size()), 0});
      pending_.push_back({*current_, topic.references.size() - 1, std::string(name), number});
      text += shown;
      i = close + 1;
    }
  }

  std::optional<std::uint16_t> current_;
  // True while the last paragraph of the current topic is a wrapped one that the next line may
  // join.
  bool open_ = false;
  std::map<std::string, std::uint16_t> names_;
  std::vector<PendingReference> pending_;
};

// Reads fields one after another from bytes it does not own, which must outlive it. Each read
// checks the remaining length first.
class Reader {
 public:
  explicit Reader(std::string_view bytes) : bytes_(bytes) {}
  std::uint16_t U16() {
    Need(2);
    // Low byte first: ED 03 gives 0x03ED, which is 1005. Without the unsigned casts a byte above
    // 127 could turn negative and spoil the high half.
    const auto value = static_cast<std::uint16_t>(static_cast<unsigned char>(bytes_[at_]) |
                                                  static_cast<unsigned char>(bytes_[at_ + 1]) << 8);
    at_ += 2;
    return value;
  }
  std::uint8_t U8() {
    Need(1);
    return static_cast<std::uint8_t>(bytes_[at_++]);
  }
  std::string Text(std::size_t length) {
    Need(length);
    std::string text(bytes_.substr(at_, length));
    at_ += length;
    return text;
  }
  // The offset is that of the next unread byte, so a wrong signature is reported at 4.
  [[noreturn]] void Fail(const std::string& what) const {
    throw Error("help file damaged at offset " + std::to_string(at_) + ": " + what);
  }
  bool AtEnd() const { return at_ == bytes_.size(); }

 private:
  void Need(std::size_t count) const {
    // The position never passes the end, so the subtraction cannot wrap.
    if (bytes_.size() - at_ < count) Fail("cut short");
  }
  std::string_view bytes_;
  std::size_t at_ = 0;
};

void PutU16(std::string& out, std::size_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

}  // namespace

HelpFile HelpFile::Compile(std::string_view source) {
  Compiler compiler;
  compiler.Run(source);
  HelpFile file;
  file.topics_ = std::move(compiler.Topics);
  return file;
}

// Each count precedes its items, as Read must know how many to fetch. The map yields topics in
// ascending context order.
std::string HelpFile::Serialize() const {
  std::string out(kSignature);
  PutU16(out, kVersion);
  PutU16(out, topics_.size());
  for (const auto& [context, topic] : topics_) {
    PutU16(out, context);
    PutU16(out, topic.paragraphs.size());
    PutU16(out, topic.references.size());
    for (const HelpParagraph& paragraph : topic.paragraphs) {
      out += static_cast<char>(paragraph.wrapped ? 1 : 0);
      PutU16(out, paragraph.text.size());
      out += paragraph.text;
    }
    for (const HelpReference& reference : topic.references) {
      PutU16(out, static_cast<std::size_t>(reference.paragraph));
      PutU16(out, static_cast<std::size_t>(reference.offset));
      PutU16(out, static_cast<std::size_t>(reference.length));
      PutU16(out, reference.target);
    }
  }
  return out;
}

HelpFile HelpFile::Read(std::string_view bytes) {
  Reader reader(bytes);
  if (reader.Text(kSignature.size()) != kSignature) reader.Fail("not a help file");
  if (reader.U16() != kVersion) reader.Fail("unknown version");
  HelpFile file;
  const std::uint16_t count = reader.U16();
  for (std::uint16_t t = 0; t < count; ++t) {
    const std::uint16_t context = reader.U16();
    // A repeated context would otherwise add its paragraphs to the earlier topic.
    if (file.topics_.contains(context)) reader.Fail("help context " + std::to_string(context) + " twice");
    HelpTopic& topic = file.topics_[context];
    const std::uint16_t paragraphs = reader.U16();
    const std::uint16_t references = reader.U16();
    for (std::uint16_t p = 0; p < paragraphs; ++p) {
      const std::uint8_t wrapped = reader.U8();
      if (wrapped > 1) reader.Fail("bad paragraph kind");
      const std::uint16_t length = reader.U16();
      topic.paragraphs.push_back({reader.Text(length), wrapped == 1});
    }
    for (std::uint16_t r = 0; r < references; ++r) {
      HelpReference reference;
      reference.paragraph = reader.U16();
      reference.offset = reader.U16();
      reference.length = reader.U16();
      reference.target = reader.U16();
      // The paragraph number is tested first because the second test uses it as an index. This
      // works only because a topic's paragraphs come before its references.
      if (reference.paragraph >= static_cast<int>(topic.paragraphs.size()) ||
          reference.offset + reference.length >
              static_cast<int>(topic.paragraphs[static_cast<std::size_t>(reference.paragraph)].text.size()))
        reader.Fail("a cross reference outside its paragraph");
      topic.references.push_back(reference);
    }
  }
  if (!reader.AtEnd()) reader.Fail("bytes after the last topic");
  // Targets can be checked only now, since a reference may lead to a topic stored later.
  for (const auto& [context, topic] : file.topics_)
    for (const HelpReference& reference : topic.references)
      if (!file.topics_.contains(reference.target))
        throw Error("help file damaged: topic " + std::to_string(context) + " refers to missing topic " +
                    std::to_string(reference.target));
  return file;
}

// The pointer leads into this object's map and is valid only as long as the file holds that topic.
const HelpTopic* HelpFile::Find(std::uint16_t context) const {
  const auto found = topics_.find(context);
  return found == topics_.end() ? nullptr : &found->second;
}

}  // namespace arbolet::tui
