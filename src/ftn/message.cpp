#include "ftn/message.h"

#include <cstring>

#include "ftn/byte_cursor.h"
#include "ftn/integer_text.h"
#include "ftn/message_attributes.h"
#include "ftn/msgid.h"
#include "platform/clock.h"
#include "text/case_table.h"

namespace arbolet {

namespace {

constexpr char kKludge = '\x01';
constexpr char kLineEnd = '\r';

// The first word (up to a blank) and the rest from the start of the second
// word to the end of the line.
struct SplitLine {
  std::string_view first;
  std::string_view rest;
};

SplitLine SplitFirstWord(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return {text, {}};
  const std::size_t second = text.find_first_not_of(' ', blank);
  if (second == std::string_view::npos) return {text.substr(0, blank), {}};
  return {text.substr(0, blank), text.substr(second)};
}

std::string_view FirstWord(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return SplitFirstWord(text.substr(start)).first;
}

std::string_view SecondWord(std::string_view text) {
  const std::size_t start = text.find_first_not_of(' ');
  if (start == std::string_view::npos) return {};
  return FirstWord(SplitFirstWord(text.substr(start)).rest);
}

std::uint16_t ParsePoint(std::string_view text) {
  return static_cast<std::uint16_t>(ParseUnsigned(text, 0xFFFF));
}

// The line as it may stand in a message text: a zero byte would end the
// text and a CR the line, so the first is dropped and the second becomes a
// blank. Lines read from a file hold neither, so they are written back as
// they were read.
void AppendLine(std::string& out, std::string_view line) {
  for (char c : line) {
    if (c == '\0') continue;
    out += c == kLineEnd ? ' ' : c;
  }
  out += kLineEnd;
}

// A text the program adds as a line, before any mark of its own: without
// zero bytes, and with CR and LF (line ends to some reader or other) made
// blanks.
std::string LineOfText(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (char c : text) {
    if (c == '\0') continue;
    line += (c == '\r' || c == '\n') ? ' ' : c;
  }
  return line;
}

void AppendKludge(std::string& out, std::string_view keyword, std::string_view value) {
  out += kKludge;
  out += keyword;
  AppendLine(out, value);
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

FtnAddress WithoutPoint(FtnAddress address) {
  address.Point = 0;
  return address;
}

// A line up to CR, zero or the end, with its CR (and, where the container
// says so, an LF right after it) consumed.
void SkipLineFeeds(ByteCursor& reader) {
  while (!reader.AtEnd() && reader.PeekByte() == '\n') reader.Skip(1);
}

// Where line feeds are soft, every one after a CR goes, not only the first:
// a line that kept a leading LF would lose it at the next reading, and a
// kludge behind it would turn from text into a kludge once the message is
// read again.
std::string_view ReadLine(ByteCursor& reader, bool skip_line_feed) {
  const std::string_view line = reader.UntilLineEnd();
  if (!reader.AtEnd() && reader.PeekByte() == '\r') {
    reader.Skip(1);
    if (skip_line_feed) SkipLineFeeds(reader);
  }
  return line.substr(0, Message::kMaxText);
}

// The number of lines of the text that starts `bytes` and ends at its
// first zero byte, at most: one more than its CRs.
std::size_t LinesAhead(std::string_view bytes) {
  if (bytes.empty()) return 1;
  const char* at = bytes.data();
  const void* zero = std::memchr(at, '\0', bytes.size());
  const char* const end = zero ? static_cast<const char*>(zero) : at + bytes.size();
  std::size_t lines = 1;
  while (const void* cr = std::memchr(at, '\r', static_cast<std::size_t>(end - at))) {
    at = static_cast<const char*>(cr) + 1;
    ++lines;
  }
  return lines;
}

}  // namespace

std::string CutText(std::string_view text) {
  return std::string(text.substr(0, Message::kMaxText));
}

std::string HeaderText(std::string_view text, std::size_t limit) {
  std::string header;
  for (char c : text) {
    if (header.size() == limit) break;
    if (c != '\0') header += c;
  }
  return header;
}

Message::Message() : date_(platform::NowSeconds()) {}

void Message::SetFrom(std::string_view text) { from_ = CutText(text); }
void Message::SetTo(std::string_view text) { to_ = CutText(text); }
void Message::SetDest(const FtnAddress& address) { dest_ = address; }
void Message::SetSubject(std::string_view text) { subject_ = CutText(text); }
void Message::SetDate(std::int64_t seconds) { date_ = seconds; }
void Message::SetMsgId(std::string_view text) { msg_id_ = CutText(text); }
void Message::SetReply(std::string_view text) { reply_ = CutText(text); }
void Message::SetPid(std::string_view text) { pid_ = CutText(text); }
void Message::SetFlagsText(std::string_view text) { flags_text_ = CutText(text); }
void Message::SetAttr(std::uint32_t attributes) { attr_ = attributes; }

void Message::SetOrig(const FtnAddress& address) {
  orig_ = address;
  msg_id_ = NewMsgId(address);
}

void Message::SetArea(std::string_view text) {
  area_ = SameText(text, "Netmail") ? std::string() : CutText(text);
}

std::string Message::AreaName() const {
  return IsEcho() ? area_ : std::string("Netmail");
}

void Message::AddLine(std::string_view text) {
  std::string line = CutText(LineOfText(text));
  if (!line.empty() && line.front() == kKludge) line.front() = '@';
  lines_.push_back(std::move(line));
}

void Message::AddKludge(std::string_view text) {
  lines_.push_back(CutText(kKludge + LineOfText(text)));
}

void Message::Write(std::string& out) const {
  WriteHeader(out);
  WriteText(out);
}

void Message::WriteText(std::string& out) const {
  if (IsEcho()) AppendLine(out, "AREA:" + area_);
  if (!msg_id_.empty()) AppendKludge(out, "MSGID: ", msg_id_);
  if (!reply_.empty()) AppendKludge(out, "REPLY: ", reply_);
  std::uint32_t extended = attr_ & ~kHeaderAttributes;
  if (IsEcho()) {
    extended &= kEchomailMask;
  } else {
    AppendKludge(out, "INTL ", WithoutPoint(dest_).ToText() + " " + WithoutPoint(orig_).ToText());
    if (orig_.Point != 0) AppendKludge(out, "FMPT ", std::to_string(orig_.Point));
    if (dest_.Point != 0) AppendKludge(out, "TOPT ", std::to_string(dest_.Point));
  }
  std::string flags = AttributeNames(extended);
  // A name list is followed by one blank even when no other words follow.
  if (!flags.empty()) flags += ' ';
  flags += flags_text_;
  if (!flags.empty()) AppendKludge(out, "FLAGS ", flags);
  if (!pid_.empty()) AppendKludge(out, "PID: ", pid_);
  for (const std::string& line : lines_) AppendLine(out, line);
  out += '\0';
}

bool Message::ParseKludge(std::string_view line) {
  if (line.empty()) return false;
  if (line[0] != kKludge) {
    TakeOriginLine(line);
    return false;
  }
  const SplitLine split = SplitFirstWord(line.substr(1));
  const std::string_view keyword = split.first;
  const std::string_view rest = split.rest;
  if (SameText(keyword, "MSGID:")) {
    msg_id_ = CutText(rest);
  } else if (SameText(keyword, "INTL")) {
    // Nets and nodes come from the header; INTL only knows the zones.
    FtnAddress address;
    if (FtnAddress::TryParse(FirstWord(rest), address)) dest_.Zone = address.Zone;
    if (FtnAddress::TryParse(SecondWord(rest), address)) orig_.Zone = address.Zone;
  } else if (SameText(keyword, "FMPT")) {
    orig_.Point = ParsePoint(rest);
  } else if (SameText(keyword, "TOPT")) {
    dest_.Point = ParsePoint(rest);
  } else if (SameText(keyword, "REPLY:")) {
    reply_ = CutText(rest);
  } else if (SameText(keyword, "PID:")) {
    pid_ = CutText(rest);
  } else if (SameText(keyword, "FLAGS")) {
    TakeFlags(rest);
  } else {
    return false;
  }
  return true;
}

void Message::TakeFlags(std::string_view words) {
  std::string others;
  std::size_t at = 0;
  while ((at = words.find_first_not_of(' ', at)) != std::string_view::npos) {
    const std::size_t end = std::min(words.find(' ', at), words.size());
    const std::string_view word = words.substr(at, end - at);
    if (const auto bit = AttributeBit(word))
      attr_ |= *bit;
    else
      others.append(word).append(" ");
    at = end;
  }
  flags_text_ = CutText(TrimRight(std::move(others)));
}

void Message::TakeOriginLine(std::string_view line) {
  // Echomail carries no zone in its header: the origin line names the sender.
  if (!IsEcho() || orig_.Zone != 0 || !line.starts_with(" * Origin:")) return;
  const std::size_t open = line.find('(');
  const std::size_t close = line.find(')');
  if (open != std::string_view::npos && close != std::string_view::npos && open < close)
    FtnAddress::TryParse(line.substr(open + 1, close - open - 1), orig_);
}

void Message::TakeLine(std::string_view line) {
  // A line read from a file keeps what it holds: an unknown kludge stays a
  // kludge when the message is written back.
  if (!ParseKludge(line)) lines_.emplace_back(line);
}

void Message::CompleteOrigZone() {
  if (orig_.Zone == 0) {
    FtnAddress address;
    if (FtnAddress::TryParse(FirstWord(msg_id_), address)) orig_.Zone = address.Zone;
  }
  if (orig_.Zone == 0) orig_.Zone = BaseAddress().Zone;
}

void Message::ReadAreaLine(ByteCursor& reader) {
  static constexpr std::string_view kArea = "AREA:";
  // The header's end is a line end too: soft line feeds after it go.
  SkipLineFeeds(reader);
  if (!reader.StartsWithNoCase(kArea)) return;
  reader.Skip(kArea.size());
  area_ = std::string(ReadLine(reader, true));
}

void Message::ReadText(ByteCursor& reader, LineFeed line_feed, TextEnd end) {
  const bool skip_line_feed = line_feed == LineFeed::kSkippedAfterCr;
  // Room for every line at once: counting the line ends ahead costs less
  // than growing the list line by line.
  lines_.reserve(lines_.size() + LinesAhead(reader.Rest()));
  while (true) {
    if (reader.AtEnd()) {
      if (end == TextEnd::kZeroByte) reader.PeekByte();  // raises: the text is cut off
      return;
    }
    if (reader.PeekByte() == 0) {
      reader.Skip(1);
      return;
    }
    TakeLine(ReadLine(reader, skip_line_feed));
  }
}

}  // namespace arbolet
