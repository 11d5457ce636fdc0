#pragma once
// A FidoNet message: header fields, kludges and body lines, in the CP866 the
// message was written in (the layer never converts code pages). Concrete
// kinds live in a packet (PacketMessage) or in a *.MSG file (StoredMessage);
// they differ in their header layout, in how they are killed and in where
// their modified flag lives.
//
// The text of a message on the wire, every line ended by one CR:
//   header (of the concrete kind)
//   "AREA:" tag                      echomail only
//   ^A"MSGID: " MsgId                when not empty
//   ^A"REPLY: " Reply                when not empty
//   ^A"INTL " dest " " orig          netmail only, both without point
//   ^A"FMPT " point, ^A"TOPT " point netmail only, when the point is not 0
//   ^A"FLAGS " names [FlagsText]     when there is anything to write
//   ^A"PID: " Pid                    when not empty
//   body lines (unknown kludges such as PATH or Via among them)
//   one zero byte
// where ^A is the byte 1.
//
// Framing: no line that is written holds a zero byte (it would end the text
// and the reader would take the rest for another message) or a CR (it would
// start a line of its own, a forged kludge when a byte 1 follows). A line the
// program adds as text never starts with the byte 1; only AddKludge and the
// lines read from a file do. Header names and subjects are written cut to
// kMaxName and kMaxSubject bytes, which is what FTS-0001 allows, what a
// *.MSG field holds with its zero, and all that crashmail accepts (it
// refuses a whole packet with a longer one).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ftn/ftn_address.h"

namespace arbolet {

class ByteCursor;

class Message {
 public:
  // Texts are cut to this many bytes.
  static constexpr std::size_t kMaxText = 255;
  // From and To are written with at most kMaxName bytes, Subject with at most
  // kMaxSubject; in memory they keep up to kMaxText.
  static constexpr std::size_t kMaxName = 35;
  static constexpr std::size_t kMaxSubject = 71;

  virtual ~Message() = default;
  Message(const Message&) = delete;
  Message& operator=(const Message&) = delete;

  const std::string& From() const { return from_; }
  const std::string& To() const { return to_; }
  const FtnAddress& Orig() const { return orig_; }
  const FtnAddress& Dest() const { return dest_; }
  const std::string& Subject() const { return subject_; }
  // Seconds since the epoch; local calendar time through the platform clock.
  std::int64_t Date() const { return date_; }
  const std::string& Area() const { return area_; }
  const std::string& MsgId() const { return msg_id_; }
  const std::string& Reply() const { return reply_; }
  const std::string& Pid() const { return pid_; }
  const std::string& FlagsText() const { return flags_text_; }
  std::uint32_t Attr() const { return attr_; }

  void SetFrom(std::string_view text);
  void SetTo(std::string_view text);
  // Also replaces MsgId with a new one for the address.
  void SetOrig(const FtnAddress& address);
  void SetDest(const FtnAddress& address);
  void SetSubject(std::string_view text);
  void SetDate(std::int64_t seconds);
  // "Netmail" in any letter case clears the area.
  void SetArea(std::string_view text);
  void SetMsgId(std::string_view text);
  void SetReply(std::string_view text);
  void SetPid(std::string_view text);
  void SetFlagsText(std::string_view text);
  void SetAttr(std::uint32_t attributes);

  // The area tag, or "Netmail" for netmail.
  std::string AreaName() const;
  bool IsEcho() const { return !area_.empty(); }

  const std::vector<std::string>& Lines() const { return lines_; }
  std::vector<std::string>& Lines() { return lines_; }
  // Appends a body line of text, cut to 255 bytes. The bytes that would
  // frame the message anew are taken out: a zero byte is dropped, CR and LF
  // become blanks, and a byte 1 at the start (a kludge mark) becomes "@", as
  // mail readers show kludges.
  void AddLine(std::string_view text);
  // Appends a kludge line of the program's own: the byte 1 and the text
  // (PATH: 100/20, say), with zero bytes dropped and CR and LF made blanks.
  void AddKludge(std::string_view text);

  // Appends the whole message in its wire form to `out`.
  void Write(std::string& out) const;

  // Applies a line read from a file to the header fields; true when the line
  // was a known kludge and must not become a body line. A bad FMPT or TOPT
  // number raises ConvertError. An origin line of echomail gives the origin
  // address while no zone is known.
  bool ParseKludge(std::string_view line);

  // Drops the message for good. A packet message leaves its packet and is
  // destroyed with it; a stored message deletes its file (the object stays
  // its owner's to destroy).
  virtual void Kill() = 0;
  virtual bool IsModified() const = 0;
  virtual void WriteHeader(std::string& out) const = 0;
  virtual void SetModified(bool modified) = 0;

 protected:
  // Empty, netmail, 0:0/0.0 both ways, dated now.
  Message();

  // How the containers end their text lines and their text.
  enum class LineFeed { kSkippedAfterCr, kStartsNextLine };
  enum class TextEnd { kZeroByte, kZeroByteOrEnd };

  // Reads the text lines at the cursor up to the zero byte (consumed) or,
  // where allowed, the end of the range; each line goes through ParseKludge
  // and otherwise into the body. Lines end at CR; a longer line than 255
  // bytes keeps its first 255; a last line without CR is kept.
  void ReadText(ByteCursor& reader, LineFeed line_feed, TextEnd end);
  // The first text line when it is "AREA:" and a tag (letter case aside).
  void ReadAreaLine(ByteCursor& reader);
  void TakeLine(std::string_view line);
  // The words of a FLAGS kludge: attribute names set their bits, the others
  // become FlagsText.
  void TakeFlags(std::string_view words);
  // The origin address of an echomail origin line while no zone is known.
  void TakeOriginLine(std::string_view line);
  // Fills an unknown origin zone from the MSGID, else from the base address.
  void CompleteOrigZone();
  // The text after the header: from the AREA line (when IsEcho) to the zero byte.
  void WriteText(std::string& out) const;

  std::string from_, to_, subject_, area_, msg_id_, reply_, pid_, flags_text_;
  FtnAddress orig_, dest_;
  std::int64_t date_;
  std::uint32_t attr_ = 0;
  std::vector<std::string> lines_;
};

// A text cut to Message::kMaxText bytes.
std::string CutText(std::string_view text);

// A header text (From, To, Subject) as it is written: without zero bytes,
// which would end it early, and cut to `limit` bytes.
std::string HeaderText(std::string_view text, std::size_t limit);

}  // namespace arbolet
