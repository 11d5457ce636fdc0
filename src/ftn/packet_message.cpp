/*
 * Reads and writes a single message of a packet, and passes its modified state on to the packet
 * that owns it. Read takes the fixed words, then the header texts, then the area line and the
 * body, strictly in file order because all of them advance the same cursor. Zones are missing from
 * the packed header and are settled only after the kludges have been read.
 */
#include "ftn/packet_message.h"

#include "ftn/byte_cursor.h"
#include "ftn/byte_writer.h"
#include "ftn/ftn_date.h"
#include "ftn/message_attributes.h"
#include "ftn/packet.h"
#include "ftn/packet_format.h"
#include "platform/clock.h"

namespace arbolet {

namespace {

void AppendString(std::string& out, std::string_view text) {
  out += text;
  out += '\0';
}

// A long text is cut, yet the cursor passes the whole string, so the next field starts in the
// right place.
std::string ReadString(ByteCursor& reader) {
  return CutText(reader.ZeroTerminated());
}

}  // namespace

std::unique_ptr<PacketMessage> PacketMessage::Read(ByteCursor& reader) {
  auto message = std::make_unique<PacketMessage>();
  reader.Word();  // the type is not examined
  message->orig_.Node = reader.Word();
  message->dest_.Node = reader.Word();
  message->orig_.Net = reader.Word();
  message->dest_.Net = reader.Word();
  message->attr_ = reader.Word();
  reader.Word();  // cost
  const std::string date = ReadString(reader);
  message->to_ = ReadString(reader);
  message->from_ = ReadString(reader);
  message->subject_ = ReadString(reader);
  message->date_ = platform::FromLocalTime(ParseFtnDate(date));
  message->ReadAreaLine(reader);
  message->ReadText(reader, LineFeed::kSkippedAfterCr, TextEnd::kZeroByte);
  message->CompleteOrigZone();
  // Must follow CompleteOrigZone: a destination without a zone takes the one found there.
  if (message->dest_.Zone == 0) message->dest_.Zone = message->orig_.Zone;
  return message;
}

void PacketMessage::Kill() {
  if (owner_ == nullptr) return;
  Packet* owner = owner_;
  owner->SetModified(true);
  owner->Remove(this);  // the returned ownership ends here, and this with it
}

bool PacketMessage::IsModified() const {
  return owner_ != nullptr && owner_->Modified();
}

void PacketMessage::SetModified(bool modified) {
  if (owner_ != nullptr) owner_->SetModified(modified);
}

void PacketMessage::WriteHeader(std::string& out) const {
  std::uint32_t attributes = attr_ & kHeaderAttributes;
  // Echomail drops further bits: private, crash and kill-sent do not reach the file, local does.
  if (IsEcho()) attributes &= kEchomailMask;
  AppendWord(out, packet_format::kPackedMessageType);
  AppendWord(out, orig_.Node);
  AppendWord(out, dest_.Node);
  AppendWord(out, orig_.Net);
  AppendWord(out, dest_.Net);
  AppendWord(out, static_cast<std::uint16_t>(attributes));
  AppendWord(out, 0);
  AppendString(out, FtnDateText(platform::ToLocalTime(date_)));
  AppendString(out, HeaderText(to_, kMaxName));
  AppendString(out, HeaderText(from_, kMaxName));
  AppendString(out, HeaderText(subject_, kMaxSubject));
}

}  // namespace arbolet
