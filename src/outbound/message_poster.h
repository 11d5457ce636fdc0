#pragma once
// Posting a message the program writes itself (a new-files report, a finder
// answer, a notice): a script writes the body line by line, and the message
// goes out as a new packet in the inbound directory, from the robot's
// address to the node itself, for the node's own tosser to route.

#include <memory>
#include <string_view>

#include "shell/script_output.h"

namespace arbolet {

class Config;
class Packet;
class PacketMessage;
struct PostRequest;

class MessagePoster : public ScriptOutput {
 public:
  // Builds the packet and its one message from the request (Area, From,
  // Orig, To, Dest, Subject, Reply) and the configuration's robot address,
  // primary address, inbound directory and packet password. Nothing reaches
  // the disk before Post. From and To go out with at most 35 bytes and
  // Subject with 71 (message.h).
  MessagePoster(const PostRequest& request, const Config& config);
  // Saves the packet when neither Post nor Cancel came first; an error then
  // goes to the error report, since a destructor cannot raise it.
  ~MessagePoster() override;
  MessagePoster(const MessagePoster&) = delete;
  MessagePoster& operator=(const MessagePoster&) = delete;

  // One body line; CP866 "Н" and "р" become Latin "H" and "p", as FidoNet
  // software that reads them as control characters expects. Whatever the
  // line holds (a description from an uploaded archive, say), it stays one
  // line of text: Message::AddLine takes out zero bytes, CRs and a leading
  // kludge mark.
  void WriteLine(std::string_view line) override;
  // Drops the message: nothing will be written.
  void Cancel() override;
  // Saves the packet now (once). Raises the packet's IoError when it cannot
  // be written.
  void Post();

  bool Cancelled() const { return !packet_; }

 private:
  std::unique_ptr<Packet> packet_;
  PacketMessage* message_ = nullptr;
  bool posted_ = false;
};

}  // namespace arbolet
