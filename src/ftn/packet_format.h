#pragma once
// The layouts of type-2 packets and of stored (*.MSG) messages. All 16-bit
// fields are little-endian.
//
// Packet file:
//   58-byte packet header
//   packed messages, one after another, each beginning with the word 2
//   two zero bytes (the first is where a next message would begin)
//
// Packet header (zero-filled, then):
//    0  orig node      2  dest node      4  year (four digits)
//    6  month 0..11    8  day 1..31     10  hour   12  minute   14  second
//   16  baud 0        18  type 2        20  orig net          22  dest net
//   24  product 0     25  revision 0    26  password, 8 bytes, zero-padded
//   34  orig zone     36  dest zone     38  aux net 0   40  capability copy 0
//   42  product high 0  43  minor revision 0   44  capability word 0
//   46  orig zone     48  dest zone     50  orig point  52  dest point
//   54  product data 0 (4 bytes)
// Readers take the zones at 34 and 36 and do not examine the type, the
// capability words or the second zone pair.
//
// Packed message header:
//    0  type 2   2  orig node   4  dest node   6  orig net   8  dest net
//   10  attribute word   12  cost 0
//   14  date text, To, From, Subject: zero-terminated; written with at most
//       35, 35 and 71 bytes (readers take up to 255)
// then the message text up to its zero byte. Zones and points travel in the
// INTL, FMPT and TOPT kludges (netmail), the MSGID and the origin line.
//
// Stored message header (190 bytes, zero-filled, then):
//    0  From (36)   36  To (36)   72  Subject (72)
//   144  date text (20: 19 characters and a zero)
//   164  times read 0   166  dest node   168  orig node   170  cost 0
//   172  orig net   174  dest net   176  dest zone   178  orig zone
//   180  dest point   182  orig point   184  reply-to 0
//   186  attribute word   188  next reply 0
// Text fields are written with at most 35, 35 and 71 bytes, so each keeps
// its zero; a field of another program's that fills its width is read whole.
// Readers stop each at its first zero (other programs leave stray bytes after it). Zones
// and points are written but readers take them from the kludges instead.
// The text follows at 190, to its zero byte or to the end of the file.

#include <cstddef>

namespace arbolet::packet_format {

inline constexpr std::size_t kPacketHeaderSize = 58;
inline constexpr std::size_t kPacketOrigNode = 0;
inline constexpr std::size_t kPacketDestNode = 2;
inline constexpr std::size_t kPacketYear = 4;
inline constexpr std::size_t kPacketMonth = 6;
inline constexpr std::size_t kPacketDay = 8;
inline constexpr std::size_t kPacketHour = 10;
inline constexpr std::size_t kPacketMinute = 12;
inline constexpr std::size_t kPacketSecond = 14;
inline constexpr std::size_t kPacketType = 18;
inline constexpr std::size_t kPacketOrigNet = 20;
inline constexpr std::size_t kPacketDestNet = 22;
inline constexpr std::size_t kPacketPassword = 26;
inline constexpr std::size_t kPacketPasswordSize = 8;
inline constexpr std::size_t kPacketOrigZone = 34;
inline constexpr std::size_t kPacketDestZone = 36;
inline constexpr std::size_t kPacketOrigZone2 = 46;
inline constexpr std::size_t kPacketDestZone2 = 48;
inline constexpr std::size_t kPacketOrigPoint = 50;
inline constexpr std::size_t kPacketDestPoint = 52;

inline constexpr std::size_t kPackedHeaderSize = 14;
inline constexpr unsigned kPackedMessageType = 2;

inline constexpr std::size_t kStoredHeaderSize = 190;
inline constexpr std::size_t kStoredFrom = 0;
inline constexpr std::size_t kStoredFromSize = 36;
inline constexpr std::size_t kStoredTo = 36;
inline constexpr std::size_t kStoredToSize = 36;
inline constexpr std::size_t kStoredSubject = 72;
inline constexpr std::size_t kStoredSubjectSize = 72;
inline constexpr std::size_t kStoredDate = 144;
inline constexpr std::size_t kStoredDateSize = 20;
inline constexpr std::size_t kStoredDestNode = 166;
inline constexpr std::size_t kStoredOrigNode = 168;
inline constexpr std::size_t kStoredOrigNet = 172;
inline constexpr std::size_t kStoredDestNet = 174;
inline constexpr std::size_t kStoredDestZone = 176;
inline constexpr std::size_t kStoredOrigZone = 178;
inline constexpr std::size_t kStoredDestPoint = 180;
inline constexpr std::size_t kStoredOrigPoint = 182;
inline constexpr std::size_t kStoredAttribute = 186;

}  // namespace arbolet::packet_format
