/*
 * Turns configuration records into text lines and back, and refuses values that would not survive
 * the trip. The writers join fields with commas, and the readers split them again, check lengths
 * and throw numbered catalogue errors. Each check for a record builds its line, passes it through
 * the same comment and keyword handling as a line from a file, reads it and compares the texts. A
 * change to a writer therefore has to be matched in its reader, or the checks start rejecting good
 * values. Links and avail entries are read in two steps, first the head with address and second
 * field, then the words after it.
 */
#include "config/config_lines.h"

#include "config/quoted_field.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

// Shorter keywords are padded to this width and one blank follows, so UTC gets 13 + 1 blanks and
// its value starts in column 18. A keyword of 16 or more characters gets the single blank.
constexpr std::size_t kKeywordWidth = 16;

// Builds the error without throwing it; callers write the throw themselves.
Error LineError(int number, std::initializer_list<FormatArg> args = {}) { return Error(FormatText(number, args)); }

[[noreturn]] void Unwritable() { throw LineError(516); }

// The value the reader takes from the line of `keyword` that carries
// `value`; none when it would take none (a line it skips, a header, a line
// that a line feed splits).
std::optional<std::string> ReadBack(std::string_view keyword, std::string_view value) {
  const std::string line = KeyLine(keyword, value);
  // Checked on the whole line, because a line feed would make the reader see two lines.
  if (line.find('\n') != std::string::npos) return std::nullopt;
  const std::string prepared = StripComment(line);
  // A list entry such as "[x]" would open a section instead of being read as a value.
  if (prepared.empty() || IsSectionHeader(prepared)) return std::nullopt;
  // Without a keyword the whole prepared line is the value.
  if (keyword.empty()) return prepared;
  KeywordLine split = SplitKeyword(prepared);
  if (!SameText(split.Keyword, keyword)) return std::nullopt;
  return std::move(split.Value);
}

// The record that the line of `keyword` carrying `line` reads back as;
// any error of that reading means the record does not read back.
template <typename Read>
auto ReadRecordBack(std::string_view keyword, std::string_view line, Read read) {
  const std::optional<std::string> back = ReadBack(keyword, line);
  if (!back) Unwritable();
  try {
    // Only Error is turned into the "unwritable" error; other exceptions pass through. Unwritable
    // does not return, so the catch branch needs no result.
    return read(*back);
  } catch (const Error&) {
    Unwritable();
  }
}

// The words after address and password; a field may hold several words.
std::vector<std::string> TrailingWords(const std::vector<std::string>& fields) {
  // Starts at field 2, past the head. The fields "20", "'b'", "crash pause", "Notify" give three
  // words: crash, pause, Notify.
  std::vector<std::string> words;
  for (std::size_t i = 2; i < fields.size(); ++i)
    for (std::size_t w = 1; w <= WordCount(fields[i], " \t"); ++w) words.push_back(ExtractWord(fields[i], w, " \t"));
  return words;
}

std::string_view FlavourWord(std::uint8_t flavour) {
  switch (flavour) {
    case kNormal: return "Normal";
    case kDirect: return "Direct";
    case kCrash: return "Crash";
    case kImm: return "Imm";
    // Covers kHold and also values without a name, so such a link reads back as kHold.
    default: return "Hold";
  }
}

// Returns its argument by reference, so a result obtained from a temporary must be copied within
// the same expression, as the readers do by assigning it.
const std::string& Checked(const std::string& text) {
  CheckLength(text);
  return text;
}

}  // namespace

std::string AddressText(const FtnAddress& address, const ReaderBase& base) {
  std::string text = address.ToText();
  // Point 0 is left out only when the reader's base is known to have point 0 as well. With no
  // base, or a base such as 2:5020/1.5, the ".0" is spelled out so that no other point can be
  // assumed.
  if (address.Point == 0 && (!base || base->Point != 0)) text += ".0";
  return text;
}

bool IsSectionHeader(std::string_view prepared) {
  // The size test also keeps front() and back() from being called on an empty text. "[]" counts as
  // a header.
  return prepared.size() >= 2 && prepared.front() == '[' && prepared.back() == ']';
}

std::string KeyLine(std::string_view keyword, std::string_view value) {
  if (keyword.empty()) return std::string(value);
  std::string line(keyword);
  if (line.size() < kKeywordWidth) line.resize(kKeywordWidth, ' ');
  line += ' ';
  line += value;
  return line;
}

void CheckLength(std::string_view text) {
  // Counts bytes; a text of exactly kMaxText still passes.
  if (text.size() > kMaxText) throw LineError(515);
}

void CheckWritable(std::string_view keyword, std::string_view text) {
  CheckLength(text);
  // An empty optional compares unequal to every text, so a line that is not read and a line that
  // reads differently both end here.
  if (ReadBack(keyword, text) != text) Unwritable();
}

void CheckPosterWritable(std::string_view keyword, const PostRequest& request) {
  // Lengths come first, so a text that is too long is reported as error 515 and not as the general
  // 516.
  for (const std::string* text : {&request.Area, &request.From, &request.To, &request.Subject, &request.Script})
    CheckLength(*text);
  // Only the script is quoted, so a comma in another text breaks the line: the subject "News, old"
  // makes eight fields, ReadPoster throws 753, and ReadRecordBack turns that into 516. Without a
  // base, zero points are written out.
  const PostRequest back = ReadRecordBack(keyword, PosterLine(request, std::nullopt),
                                          [](std::string_view line) { return ReadPoster(line, {}); });
  if (back.Area != request.Area || back.From != request.From || back.To != request.To ||
      back.Subject != request.Subject || back.Script != request.Script)
    Unwritable();
}

void CheckFinderAreaWritable(std::string_view keyword, const PostRequest& request) {
  for (const std::string* text : {&request.Area, &request.From, &request.Script}) CheckLength(*text);
  const PostRequest back = ReadRecordBack(keyword, FinderAreaValue(request, std::nullopt),
                                          [](std::string_view value) { return ReadFinderArea(value, {}); });
  if (back.Area != request.Area || back.From != request.From || back.Script != request.Script) Unwritable();
}

void CheckLinkWritable(std::string_view keyword, const Link& link) {
  CheckLength(link.Password);
  // Only the head is parsed back, because flavour and flags are written from fixed words and the
  // password is the one free text.
  const Link back = ReadRecordBack(keyword, LinkLine(link, std::nullopt),
                                   [](std::string_view line) { return ReadLinkHead(SplitFields(line)); });
  if (back.Password != link.Password) Unwritable();
}

void CheckAvailWritable(std::string_view keyword, const AvailEntry& entry) {
  CheckLength(entry.FileName);
  const AvailEntry back = ReadRecordBack(keyword, AvailLine(entry, std::nullopt),
                                         [](std::string_view line) { return ReadAvailHead(SplitFields(line)); });
  if (back.FileName != entry.FileName) Unwritable();
}

// --- writing ---

std::string PosterLine(const PostRequest& r, const ReaderBase& base) {
  // The order of these seven fields is the one ReadPoster relies on.
  return r.Area + ", " + r.From + ", " + AddressText(r.Orig, base) + ", " + r.To + ", " + AddressText(r.Dest, base) +
         ", " + r.Subject + ", " + SingleQuoted(r.Script);
}

std::string FinderAreaValue(const PostRequest& r, const ReaderBase& base) {
  return r.Area + ", " + r.From + ", " + AddressText(r.Orig, base) + ", " + SingleQuoted(r.Script);
}

std::string LinkLine(const Link& link, const ReaderBase& base) {
  std::string line = AddressText(link.Address, base) + ", " + SingleQuoted(link.Password) + ", ";
  line += FlavourWord(link.Flavour);
  // The table order sets the order on the line, whatever the bit values: kPause | kNotify gives
  // "Notify, Pause".
  static constexpr std::pair<LinkFlag, std::string_view> kFlagWords[] = {
      {kNotify, "Notify"}, {kAutoCreate, "AutoCreate"}, {kAutoLink, "AutoLink"}, {kPause, "Pause"}};
  for (const auto& [flag, word] : kFlagWords)
    if (link.Has(flag)) {
      line += ", ";
      line += word;
    }
  return line;
}

std::string AvailLine(const AvailEntry& entry, const ReaderBase& base) {
  std::string line = AddressText(entry.Address, base) + ", " + SingleQuoted(entry.FileName);
  if (entry.Inactive) line += ", Inactive";
  return line;
}

// --- reading ---

PostRequest ReadPoster(std::string_view line, PostRequest request) {
  // The request passed in is the starting point: members that have no field on the line, such as
  // Reply, keep the caller's values.
  std::vector<std::string> fields = SplitFields(line);
  // The default script is added in quotes because it goes through UnquoteField below like a field
  // from the file.
  if (fields.size() == 6) fields.push_back("'NewRep.Scr'");
  if (fields.size() != 7) throw LineError(753);
  request.Area = Checked(fields[0]);
  request.From = Checked(fields[1]);
  request.Orig = FtnAddress::Parse(fields[2]);
  request.To = Checked(fields[3]);
  request.Dest = FtnAddress::Parse(fields[4]);
  request.Subject = Checked(fields[5]);
  request.Script = Checked(UnquoteField(fields[6]));
  return request;
}

PostRequest ReadFinderArea(std::string_view value, PostRequest request) {
  std::vector<std::string> fields = SplitFields(value);
  // "R50.FIND, Finder, 1.5" has three fields and so gets Finder.Scr; any count other than three or
  // four is an error.
  if (fields.size() == 3) fields.push_back("'Finder.Scr'");
  if (fields.size() != 4) throw LineError(754);
  request.Area = Checked(fields[0]);
  request.From = Checked(fields[1]);
  request.Orig = FtnAddress::Parse(fields[2]);
  request.Script = Checked(UnquoteField(fields[3]));
  return request;
}

// Fields after the second are ignored here; ApplyLinkWords handles them.
Link ReadLinkHead(const std::vector<std::string>& fields) {
  if (fields.size() < 2) throw LineError(755);
  Link link;
  link.Address = FtnAddress::Parse(fields[0]);
  link.Password = Checked(UnquoteField(fields[1]));
  return link;
}

// Flavours replace each other, so "crash, hold" ends as Hold, while flags add up and are not
// cleared. An unknown word throws, and the words before it have already changed the link.
void ApplyLinkWords(Link& link, const std::vector<std::string>& fields) {
  static constexpr std::pair<std::string_view, std::uint8_t> kFlavours[] = {
      {"Direct", kDirect}, {"Hold", kHold}, {"Crash", kCrash}, {"Imm", kImm}, {"Normal", kNormal}};
  static constexpr std::pair<std::string_view, LinkFlag> kFlags[] = {
      {"AutoCreate", kAutoCreate}, {"AutoLink", kAutoLink}, {"Notify", kNotify}, {"Pause", kPause}};
  const auto apply = [&](std::string_view word) {
    for (const auto& [name, flavour] : kFlavours)
      if (SameText(name, word)) {
        link.Flavour = flavour;
        return;
      }
    for (const auto& [name, flag] : kFlags)
      if (SameText(name, word)) {
        link.Flags |= flag;
        return;
      }
    throw LineError(757, {word});
  };
  for (const std::string& word : TrailingWords(fields)) apply(word);
}

AvailEntry ReadAvailHead(const std::vector<std::string>& fields) {
  if (fields.size() < 2) throw LineError(761);
  AvailEntry entry;
  entry.Address = FtnAddress::Parse(fields[0]);
  entry.FileName = Checked(UnquoteField(fields[1]));
  return entry;
}

void ApplyAvailWords(AvailEntry& entry, const std::vector<std::string>& fields) {
  for (const std::string& word : TrailingWords(fields)) {
    // Inactive is the sole word accepted here; repeating it changes nothing.
    if (!SameText(word, "Inactive")) throw LineError(762, {word});
    entry.Inactive = true;
  }
}

}  // namespace arbolet
