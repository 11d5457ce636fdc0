/*
 * Answers the requests waiting in the netmail folder one at a time: each message is read, given to
 * AreaManager, and its answer put on disk by WriteAnswer before the next message is looked at. The
 * configuration and the area base are shared by the whole run, so a later request sees what an
 * earlier one changed. The base is fetched when a request first needs it and stays null until
 * then. RunAfixMode wraps the run with the process-wide base and refuses one whose loading logs
 * new errors.
 */
#include "robots/afix_mode.h"

#include <map>
#include <memory>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/description_list_writer.h"
#include "ftn/byte_cursor.h"
#include "ftn/message_attributes.h"
#include "ftn/message_number.h"
#include "ftn/netmail_folder.h"
#include "ftn/packet_format.h"
#include "ftn/stored_message.h"
#include "platform/environment.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/version.h"
#include "shell/wildcard.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr int kInformation = 3;
constexpr int kWarning = 4;

// Numbers of catalogue texts. kUnreadable is filled with the path and the reason, kTooLarge with
// the path and the limit in bytes.
enum Text : int {
  kRunStarts = 152,
  kRunEnds = 153,
  kUnreadable = 1303,
  kTooLarge = 1304,
  kBaseNotClean = 1305,
};

constexpr std::string_view kReplySubject = "Your AllFix request";
constexpr std::string_view kUplinkRobot = "Allfix";

std::string MessagePath(const NetmailFolder& folder) {
  return JoinPath(folder.Directory(), MessageFileName(folder.Current()));
}

// A message too large to be a request is read no further than its header,
// to tell the sysop when it was meant for the robot.
bool TooLargeToRead(const Config& config, const std::string& path) {
  // A file whose size cannot be had is left to OpenCurrent. Exactly 1048576 bytes is still read;
  // one byte more is not.
  const std::optional<platform::FileInfo> info = platform::GetFileInfo(path);
  if (!info || info->Size <= kMaxRequestBytes) return false;
  namespace pf = packet_format;
  try {
    const std::string header = platform::ReadRegularFile(path, pf::kStoredHeaderSize).Bytes;
    if (header.size() == pf::kStoredHeaderSize) {
      const std::string to(ByteCursor::FieldAt(header, pf::kStoredTo, pf::kStoredToSize));
      const std::uint16_t attributes = ByteCursor::WordAt(header, pf::kStoredAttribute);
      if ((attributes & kAttributeReceived) == 0 && MatchesAny(config.Robots, to))
        LogLine(FormatText(kTooLarge, {path, static_cast<std::int64_t>(kMaxRequestBytes)}), kWarning);
    }
  } catch (const IoError&) {
  }
  return true;
}

std::unique_ptr<StoredMessage> ReadMessage(const Config& config, const NetmailFolder& folder) {
  const std::string path = MessagePath(folder);
  if (TooLargeToRead(config, path)) return nullptr;
  try {
    return folder.OpenCurrent();
  } catch (const Abort&) {
    // Caught ahead of Error so that an Abort goes up to the caller instead of being logged as an
    // unreadable message.
    throw;
  } catch (const Error& e) {
    LogLine(FormatText(kUnreadable, {path, ShownName(e.Text())}), kWarning);
    return nullptr;
  }
}

std::unique_ptr<StoredMessage> NewRobotMessage(NetmailFolder& folder, const Config& config) {
  std::unique_ptr<StoredMessage> message = folder.NewMessage();
  message->SetOrig(config.PrimaryAddr);  // first: it gives the message its MSGID
  message->SetFrom(kProgramName);
  return message;
}

// One message per uplink, its lines in the order they were asked for.
void WriteUplinkRequests(NetmailFolder& folder, const Config& config, const AfixAnswer& answer) {
  // The map sorts by address, so this list keeps the order in which the uplinks first appear:
  // lines for B, A, B give one message to B with two lines, then one to A.
  std::vector<FtnAddress> order;
  std::map<FtnAddress, std::vector<std::string>, AddressLess> lines;
  for (const UplinkLine& line : answer.UplinkLines) {
    auto [it, added] = lines.try_emplace(line.Uplink);
    if (added) order.push_back(line.Uplink);
    it->second.push_back(line.Line);
  }
  for (const FtnAddress& address : order) {
    const Link* uplink = config.FindLink(address);
    // Password and flavour come from the link, so an address without one gets no message.
    if (!uplink) continue;
    std::unique_ptr<StoredMessage> message = NewRobotMessage(folder, config);
    message->SetDest(address);
    message->SetTo(kUplinkRobot);
    message->SetSubject(uplink->Password);
    message->SetAttr(kAttributeLocal | FlavourAttribute(uplink->Flavour));
    for (const std::string& line : lines[address]) message->AddLine(line);
    message->AddLine(RobotTearLine());
    message->Save();
  }
}

void WriteReply(NetmailFolder& folder, const Config& config, const StoredMessage& request,
                const AfixAnswer& answer) {
  std::unique_ptr<StoredMessage> reply = NewRobotMessage(folder, config);
  reply->SetDest(request.Orig());
  reply->SetTo(request.From());
  reply->SetSubject(kReplySubject);
  reply->SetAttr(answer.ReplyAttributes);
  reply->SetReply(request.MsgId());
  // The answer's lines already end with the tear line, so none is added here as it is for the
  // uplinks.
  for (const std::string& line : answer.Reply) reply->AddLine(line);
  reply->Save();
}

// The order of afix_mode.h.
void WriteAnswer(NetmailFolder& folder, Config& config, AreaBase* base, std::string_view config_path,
                 StoredMessage& request, const AfixAnswer& answer) {
  WriteUplinkRequests(folder, config, answer);
  // Null when no request so far has needed the area base; an unchanged model is not written.
  if (base && base->Modified) base->Save(config);
  if (config.Modified) config.Save(config_path);
  for (const EchoNotice& notice : answer.Notices) PostEchoNotice(config, notice);
  WriteReply(folder, config, request, answer);
  request.SetAttr(request.Attr() | kAttributeReceived);
  request.SaveAttributes();
}

// The highest number of the folder as it is now: the run's own messages
// come above it and are not read again.
int LastNumber(NetmailFolder& folder) {
  // Takes the last number visited as the highest, which holds because the folder goes in number
  // order; an empty folder gives 0. The walk leaves the folder past its end, so the caller must
  // start again with First.
  int last = 0;
  for (folder.First(); folder.Valid(); folder.Next()) last = folder.Current();
  return last;
}

}  // namespace

void RunAreaManager(Config& config, const AreaBaseSource& base, std::string_view config_path) {
  LogLine(GetText(kRunStarts), kInformation);
  if (!config.Netmail.empty()) {
    AreaBase* loaded = nullptr;
    AreaManager manager(config, [&]() -> AreaBase& {
      if (!loaded) loaded = &base();
      return *loaded;
    });
    NetmailFolder folder;
    folder.Open(config.Netmail);
    const int last = LastNumber(folder);
    // With messages 2 and 5 waiting, `last` is 5; answers written as 6 and 7 end the loop.
    for (folder.First(); folder.Valid() && folder.Current() <= last; folder.Next()) {
      const std::unique_ptr<StoredMessage> message = ReadMessage(config, folder);
      if (!message || !IsAfixRequest(config, *message)) continue;
      const AfixAnswer answer = manager.Answer(*message);
      WriteAnswer(folder, config, loaded, config_path, *message, answer);
    }
  }
  LogLine(GetText(kRunEnds), kInformation);
}

bool RunAfixMode(Config& config) {
  bool refused = false;
  const auto base = [&refused]() -> AreaBase& {
    // The first refusal is remembered because a second load would find the base in memory and log
    // no new error.
    if (refused) throw Error(GetText(kBaseNotClean));
    const Log* log = CurrentLog();
    // HasErrors speaks for the whole log, so it is read before the load to tell the load's errors
    // from earlier ones.
    const bool clean_before = !log || !log->HasErrors();
    AreaBase& loaded = LoadAreaBase();
    if (clean_before && log && log->HasErrors()) {
      // Written back, the base would lose the lines that did not load.
      loaded.Modified = false;
      refused = true;
      throw Error(GetText(kBaseNotClean));
    }
    return loaded;
  };
  RunAreaManager(config, base, platform::ProgramFilePath(".Cfg"));
  return false;
}

}  // namespace arbolet
