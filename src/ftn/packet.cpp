/*
 * Turns a type-2 packet into bytes and back, and keeps the list of messages and the file name that
 * go with it. Reading goes from a mapped file through Read, which takes the fixed header first and
 * then adds messages until a zero byte, the end of the data or an error. Writing goes through
 * Serialize in memory or Save in pieces, and both must produce the same header, messages and
 * terminator. Add, Remove and Clear keep the owner pointers in step with the list. Names given by
 * Create sit in one static set shared by all packets.
 */
#include "ftn/packet.h"

#include <algorithm>
#include <cstdio>
#include <set>

#include "ftn/byte_cursor.h"
#include "ftn/byte_writer.h"
#include "ftn/message_file.h"
#include "ftn/packet_format.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/mapped_file.h"
#include "platform/replacement_file.h"
#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet {

namespace pf = packet_format;

namespace {

// Output reaches the file in pieces of about this size.
constexpr std::size_t kWriteBuffer = 2048;

std::string WithSeparator(std::string_view directory) {
  std::string path(directory);
  if (!path.empty() && path.back() != platform::kSeparator) path += platform::kSeparator;
  return path;
}

// Names handed out by Create in this run: the packets are not on disk until
// saved, and two made in the same millisecond must not share a file.
std::set<std::string>& NamesGiven() {
  static std::set<std::string> names;
  return names;
}

}  // namespace

// The seconds are widened before the shift and the result is cut to 32 bits, losing the high bits
// of the stamp. Bits 8 to 15 are shared by both parts, so different moments can collide: seconds 2
// and 3 with tick 0x300 both give 0x300.
std::uint32_t PacketNumber(std::int64_t seconds, std::uint64_t tick) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds) << 8) |
         static_cast<std::uint32_t>(tick & 0xFFFF);
}

void ForgetGivenPacketNames() { NamesGiven().clear(); }

std::string PacketFileName(std::uint32_t number) {
  char name[16];
  std::snprintf(name, sizeof name, "%08x.pkt", static_cast<unsigned>(number));
  return name;
}

// The file name is left alone: Create and Load set it themselves once the contents are in place.
void Packet::Clear() {
  for (auto& message : messages_) message->owner_ = nullptr;
  messages_.clear();
  orig_ = dest_ = FtnAddress();
  password_.clear();
  date_ = 0;
  modified_ = false;
}

void Packet::Create(const FtnAddress& orig, const FtnAddress& dest, std::string_view directory) {
  Clear();
  orig_ = orig;
  dest_ = dest;
  date_ = platform::NowSeconds();
  const std::string folder = WithSeparator(directory);
  std::uint32_t number = PacketNumber(date_, platform::TickCount());
  std::string path = folder + PacketFileName(number);
  // The rule alone repeats itself within a millisecond; a waiting packet in
  // the inbound must never be overwritten by a new one.
  while (NamesGiven().count(platform::FullPath(path)) != 0 || platform::FileExists(path))
    path = folder + PacketFileName(++number);
  // Recorded as a full path, just as it is looked up, so the name is taken before Save makes the
  // file.
  NamesGiven().insert(platform::FullPath(path));
  file_name_ = path;
}

void Packet::SetPassword(std::string_view text) {
  password_ = std::string(text.substr(0, 255));
  modified_ = true;
}

PacketMessage* Packet::Add(std::unique_ptr<PacketMessage> message) {
  message->owner_ = this;
  messages_.push_back(std::move(message));
  modified_ = true;
  return messages_.back().get();
}

// The pointer is only compared, not followed, so null or a message this packet does not hold gives
// null back and leaves the modified flag alone.
std::unique_ptr<PacketMessage> Packet::Remove(PacketMessage* message) {
  const auto found = std::find_if(messages_.begin(), messages_.end(),
                                  [&](const auto& held) { return held.get() == message; });
  if (found == messages_.end()) return nullptr;
  std::unique_ptr<PacketMessage> taken = std::move(*found);
  messages_.erase(found);
  taken->owner_ = nullptr;
  modified_ = true;
  return taken;
}

void Packet::Load(std::string_view file_name, const ReadErrorReporter& report) {
  // If the mapping fails, its error leaves here before Read clears anything, so the old contents
  // and name stay.
  const platform::MappedFile file = MapMessageFile(file_name);
  Read(file.View(), report);
  file_name_ = file_name;
}

void Packet::Load(std::string_view file_name) {
  Load(file_name, [](std::string_view text) { ReportError(text); });
}

void Packet::ReadHeader(std::string_view bytes) {
  const auto word = [&](std::size_t offset) { return ByteCursor::WordAt(bytes, offset); };
  // Every field lies within the header, so this one check covers them all.
  word(pf::kPacketHeaderSize - 2);
  orig_ = {word(pf::kPacketOrigZone), word(pf::kPacketOrigNet), word(pf::kPacketOrigNode),
           word(pf::kPacketOrigPoint)};
  dest_ = {word(pf::kPacketDestZone), word(pf::kPacketDestNet), word(pf::kPacketDestNode),
           word(pf::kPacketDestPoint)};
  platform::LocalTime time;
  time.Year = word(pf::kPacketYear);
  // The file counts months from 0: July is stored as 6 and becomes 7 here.
  time.Month = word(pf::kPacketMonth) + 1;
  time.Day = word(pf::kPacketDay);
  time.Hour = word(pf::kPacketHour);
  time.Minute = word(pf::kPacketMinute);
  time.Second = word(pf::kPacketSecond);
  date_ = platform::FromLocalTime(time);
  password_ = std::string(ByteCursor::FieldAt(bytes, pf::kPacketPassword, pf::kPacketPasswordSize));
}

void Packet::Read(std::string_view bytes, const ReadErrorReporter& report) {
  Clear();
  try {
    ReadHeader(bytes);
    ByteCursor reader(bytes, pf::kPacketHeaderSize);
    // A packet cut off right after a message has lost nothing we could know
    // of; the end of the file then ends it as its terminator would.
    while (!reader.AtEnd() && reader.PeekByte() != 0) Add(PacketMessage::Read(reader));
  } catch (const Error& e) {
    // An empty reporter is allowed; the error then passes in silence.
    if (report) report("MsgAPI: error reading PKT: " + e.Text());
  }
  // Each Add above set the flag; contents just read count as unchanged, even after an error.
  modified_ = false;
}

void Packet::WriteHeader(std::string& out) const {
  std::string header(pf::kPacketHeaderSize, '\0');
  const platform::LocalTime time = platform::ToLocalTime(date_);
  PutWord(header, pf::kPacketOrigNode, orig_.Node);
  PutWord(header, pf::kPacketDestNode, dest_.Node);
  PutWord(header, pf::kPacketYear, static_cast<std::uint16_t>(time.Year));
  PutWord(header, pf::kPacketMonth, static_cast<std::uint16_t>(time.Month - 1));
  PutWord(header, pf::kPacketDay, static_cast<std::uint16_t>(time.Day));
  PutWord(header, pf::kPacketHour, static_cast<std::uint16_t>(time.Hour));
  PutWord(header, pf::kPacketMinute, static_cast<std::uint16_t>(time.Minute));
  PutWord(header, pf::kPacketSecond, static_cast<std::uint16_t>(time.Second));
  PutWord(header, pf::kPacketType, 2);
  PutWord(header, pf::kPacketOrigNet, orig_.Net);
  PutWord(header, pf::kPacketDestNet, dest_.Net);
  PutField(header, pf::kPacketPassword, pf::kPacketPasswordSize, password_);
  PutWord(header, pf::kPacketOrigZone, orig_.Zone);
  PutWord(header, pf::kPacketDestZone, dest_.Zone);
  PutWord(header, pf::kPacketOrigZone2, orig_.Zone);
  PutWord(header, pf::kPacketDestZone2, dest_.Zone);
  PutWord(header, pf::kPacketOrigPoint, orig_.Point);
  PutWord(header, pf::kPacketDestPoint, dest_.Point);
  out += header;
}

std::string Packet::Serialize() const {
  std::string out;
  WriteHeader(out);
  for (const auto& message : messages_) message->Write(out);
  // A message starts with the low byte of the word 2, so a zero in its place marks the end for
  // Read.
  out.append(2, '\0');
  return out;
}

void Packet::Save() {
  try {
    platform::ReplacementFile file(file_name_);
    std::string buffer;
    WriteHeader(buffer);
    for (const auto& message : messages_) {
      message->Write(buffer);
      // Checked between messages only, so one long message is written in a single piece however
      // far it passes the limit.
      if (buffer.size() >= kWriteBuffer) {
        file.Write(buffer);
        buffer.clear();
      }
    }
    buffer.append(2, '\0');
    file.Write(buffer);
    file.Commit();
  } catch (const IoError&) {
    // An IoError from opening, writing or committing ends here, and the modified flag is then not
    // cleared.
    throw CannotCreateMessageFile(file_name_);
  }
  modified_ = false;
}

}  // namespace arbolet
