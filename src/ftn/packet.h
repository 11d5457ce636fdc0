#pragma once
// A type-2 packet: its own addresses, date and password, and its messages in
// order (see packet_format.h for the layout). Packets are read through a
// read-only mapping and written whole, replacing the file atomically.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ftn/ftn_address.h"
#include "ftn/packet_message.h"

namespace arbolet {

// Told of an error that ended the reading of a packet's messages.
using ReadErrorReporter = std::function<void(std::string_view text)>;

class Packet {
 public:
  Packet() = default;
  Packet(const Packet&) = delete;
  Packet& operator=(const Packet&) = delete;

  // An empty packet from `orig` to `dest` dated now, with a new lower-case
  // name "xxxxxxxx.pkt" in `directory` that no file there has and no packet
  // of this run was given. Nothing touches the disk until Save.
  void Create(const FtnAddress& orig, const FtnAddress& dest, std::string_view directory);

  // Reads the packet file with all its messages; Modified is false
  // afterwards. Raises IoError "MsgAPI: error opening file "<name>"" or
  // "MsgAPI: CreateFileMapping error, file "<name>"" (an empty file cannot be
  // mapped). An error inside the messages ends the reading there: `report`
  // gets "MsgAPI: error reading PKT: " and the error's text, and the messages
  // before the failing one stay.
  void Load(std::string_view file_name, const ReadErrorReporter& report);
  // As above, the error going to the program's error report (an error box in
  // the interactive mode, an error line in the log).
  void Load(std::string_view file_name);
  // Reads a packet from bytes in memory, as Load does from its mapping.
  void Read(std::string_view bytes, const ReadErrorReporter& report);

  // Writes the packet to FileName, replacing a file of that name; Modified is
  // false afterwards. Raises IoError "MsgAPI: could not create "<name>"".
  void Save();
  // The whole file as Save writes it.
  std::string Serialize() const;

  // Appends the message and takes it; returns it.
  PacketMessage* Add(std::unique_ptr<PacketMessage> message);
  // Gives the message back to the caller, without an owner.
  std::unique_ptr<PacketMessage> Remove(PacketMessage* message);

  std::size_t Count() const { return messages_.size(); }
  PacketMessage& At(std::size_t index) const { return *messages_[index]; }
  const std::vector<std::unique_ptr<PacketMessage>>& Messages() const { return messages_; }

  bool Modified() const { return modified_; }
  void SetModified(bool modified) { modified_ = modified; }
  const std::string& FileName() const { return file_name_; }
  void SetFileName(std::string_view file_name) { file_name_ = file_name; }
  const FtnAddress& Orig() const { return orig_; }
  const FtnAddress& Dest() const { return dest_; }
  void SetOrig(const FtnAddress& address) { orig_ = address; }
  void SetDest(const FtnAddress& address) { dest_ = address; }
  std::int64_t Date() const { return date_; }
  void SetDate(std::int64_t seconds) { date_ = seconds; }
  const std::string& Password() const { return password_; }
  // Stores the password (only 8 bytes reach the file) and sets Modified.
  void SetPassword(std::string_view text);

 private:
  void Clear();
  void ReadHeader(std::string_view bytes);
  void WriteHeader(std::string& out) const;

  std::vector<std::unique_ptr<PacketMessage>> messages_;
  bool modified_ = false;
  std::string file_name_;
  FtnAddress orig_, dest_;
  std::int64_t date_ = 0;
  std::string password_;
};

// The number a packet made at `seconds` with the millisecond tick `tick` is
// named after, before the uniqueness check: seconds << 8 | tick & 0xFFFF,
// in 32 bits.
std::uint32_t PacketNumber(std::int64_t seconds, std::uint64_t tick);
// Eight lower-case hexadecimal digits and ".pkt".
std::string PacketFileName(std::uint32_t number);

// Forgets the names Create handed out in this run (at shut-down, so that the
// leak report sees the memory given back).
void ForgetGivenPacketNames();

}  // namespace arbolet
