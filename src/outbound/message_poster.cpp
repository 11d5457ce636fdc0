/*
 * Builds a packet with a single message in memory, adds body lines to it and saves it at most
 * once, by an explicit Post or else in the destructor. An empty packet_ marks the cancelled state,
 * which turns later calls into no-ops.
 */
#include "outbound/message_poster.h"

#include "config/config.h"
#include "ftn/message_attributes.h"
#include "ftn/packet.h"
#include "ftn/packet_message.h"
#include "platform/environment.h"
#include "shell/user_interface.h"
#include "shell/version.h"
#include "text/error.h"

namespace arbolet {

namespace {

std::string ProgramId() {
  return std::string(kProgramName) + " " + std::string(kVersion) + "/" + std::string(platform::kPlatformTag);
}

}  // namespace

MessagePoster::MessagePoster(const PostRequest& request, const Config& config)
    : packet_(std::make_unique<Packet>()) {
  packet_->Create(config.RobotAddr, config.PrimaryAddr, config.Inbound);
  auto message = std::make_unique<PacketMessage>();
  message->SetArea(request.Area);
  message->SetFrom(request.From);
  message->SetTo(request.To);
  message->SetOrig(request.Orig);
  message->SetDest(request.Dest);
  message->SetSubject(request.Subject);
  message->SetReply(request.Reply);
  message->SetAttr(kAttributeLocal);
  message->SetFlagsText("NPD");
  message->SetPid(ProgramId());
  packet_->SetPassword(config.PktPassword);
  // The packet owns the message from here on; message_ only points into it.
  message_ = packet_->Add(std::move(message));
}

MessagePoster::~MessagePoster() {
  if (!packet_ || posted_) return;
  try {
    Post();
  } catch (const Error& e) {
    ReportError(e.Text());
  }
}

void MessagePoster::WriteLine(std::string_view line) {
  if (!packet_) return;
  std::string text(line);
  for (char& c : text) {
    if (c == '\x8D') c = 'H';
    if (c == '\xE0') c = 'p';
  }
  message_->AddLine(text);
}

void MessagePoster::Cancel() {
  packet_.reset();
  // The message went with its packet, so the pointer would dangle.
  message_ = nullptr;
}

void MessagePoster::Post() {
  if (!packet_ || posted_) return;
  // Set before Save, so that when Save throws, the destructor does not try a second time.
  posted_ = true;
  packet_->Save();
}

}  // namespace arbolet
