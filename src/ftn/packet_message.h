#pragma once
// A message inside a packet. The packet owns it; its modified flag is the
// packet's.

#include <memory>
#include <string>

#include "ftn/message.h"

namespace arbolet {

class ByteCursor;
class Packet;

class PacketMessage : public Message {
 public:
  PacketMessage() = default;

  // The packet it belongs to, or null.
  Packet* Owner() const { return owner_; }

  // Reads one packed message at the reader's cursor and leaves the cursor
  // after its zero byte. Raises Error when the bytes end first, when the
  // date is bad, or for a bad FMPT or TOPT number.
  static std::unique_ptr<PacketMessage> Read(ByteCursor& reader);

  // Leaves the owner (which becomes modified) and is destroyed with it;
  // the pointer is invalid afterwards. Without an owner nothing happens.
  void Kill() override;
  bool IsModified() const override;
  void WriteHeader(std::string& out) const override;
  void SetModified(bool modified) override;

 private:
  friend class Packet;
  Packet* owner_ = nullptr;
};

}  // namespace arbolet
