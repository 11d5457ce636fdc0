/*
 * Answers letters in which a link lists, joins or leaves file echoes, or changes its own flags.
 * IsAfixRequest tells which messages are such letters, a test that Answer does not repeat.
 * AreaManager::Answer finds the link, checks its password and lets a RequestSession work through
 * the lines. The session changes the link and the area base in memory, marks the config or base as
 * modified, and collects the reply, the lines for uplinks and the notices in one AfixAnswer.
 * Nothing is sent or saved here: that is left to whoever reads the answer and the Modified flags.
 */
#include "robots/area_manager.h"

#include <algorithm>
#include <memory>
#include <set>

#include "config/area_base.h"
#include "config/config.h"
#include "config/text_lines.h"
#include "filebase/description_list_writer.h"
#include "ftn/message.h"
#include "ftn/message_attributes.h"
#include "platform/file_system.h"
#include "robots/request_line.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/text_helpers.h"
#include "shell/version.h"
#include "shell/wildcard.h"
#include "text/case_table.h"
#include "text/cp866_literal.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr int kDetail = 1;
constexpr int kInformation = 3;
constexpr int kWarning = 4;

// The help file is the sysop's, but a reply is no place for megabytes.
constexpr std::size_t kHelpFileLimit = 64 * 1024;

constexpr std::string_view kPassedOver = "Пpопускаем..."_oem;

// The texts of the robot, by their catalogue numbers.
enum Text : int {
  kHelpSent = 128,
  kHelpMissing = 129,
  kHelpMissingReply = 130,
  kListAsked = 131,
  kListSummary = 132,
  kQueryAsked = 133,
  kQuerySummary = 134,
  kUnknownCommand = 135,
  kUnknownCommandReply = 136,
  kAlreadyLinked = 137,
  kDownlinkAdded = 138,
  kLinkedReply = 139,
  kDownlinkRemoved = 140,
  kUnlinkedReply = 141,
  kUplinkRemoved = 142,
  kPausedReply = 143,
  kNoMaskMatch = 144,
  kNoSuchEcho = 145,
  kNoSuchEchoReply = 146,
  kNotALink = 147,
  kNotALinkReply = 148,
  kRequestFrom = 149,
  kWrongPassword = 150,
  kWrongPasswordReply = 151,
  kOrphanedDropped = 154,
  kOrphanedNoticeText = 155,
  kOrphanedNoticeSubject = 156,
  kUnfedDropped = 157,
  kRequestedReply = 159,
  kRequesting = 160,
  kAvailAsked = 161,
  kBadNotify = 162,
  kBadNotifyReply = 163,
  kNotifyReply = 164,
  kOn = 165,
  kOff = 166,
  kPauseReply = 167,
  kLinesLeftReply = 1300,
  kLinesLeft = 1301,
  kAnsweredAbove = 1302,
  kAvailOf = 1111,
};

// Texts of other nodes shown in the log: a control character there could
// start a forged log line.
std::string Shown(std::string_view text) { return ShownName(text); }

std::string FirstWord(std::string_view text) { return ExtractWord(text, 1, " "); }

// A catalogue text without arguments, "%%" made "%".
std::string Text(int number) { return FormatText(number, {}); }

// The state of one request while its lines are handled.
class RequestSession {
 public:
  // Keeps references only, so the config, the base source, the link and the answer must all
  // outlive the session.
  RequestSession(Config& config, const AreaBaseSource& base, Link& link, AfixAnswer& answer)
      : config_(config), base_source_(base), link_(link), answer_(answer) {}

  void HandleLines(const Message& request);

 private:
  void HandleLine(std::string_view line);
  void HandleCommand(std::string_view line);
  void HandleSubscription(std::string_view line);
  bool AnsweredBefore(const std::string& command);

  void Help();
  void ListEchoes(bool marked_only);
  void Avail();
  void Notify(std::string_view argument);
  void SetPause(bool pause);
  void PausedLine();

  void ApplyToMask(const Subscription& subscription);
  void ApplyToTag(const Subscription& subscription);
  void Add(FileEcho& echo, bool wildcard);
  void Remove(FileEcho& echo);
  FileEcho* RequestFromUplink(const Link& uplink, const std::string& tag);
  void Drop(FileEcho& echo);

  void Reply(std::string line) { answer_.Reply.push_back(std::move(line)); }
  void RequestUplink(const FtnAddress& uplink, std::string line) {
    answer_.UplinkLines.push_back({uplink, std::move(line)});
  }
  AreaBase& Base();

  Config& config_;
  const AreaBaseSource& base_source_;
  AreaBase* base_ = nullptr;
  Link& link_;
  AfixAnswer& answer_;
  std::set<std::string> answered_;  // upper-cased listing commands
};

// Calls the source on first need and keeps the pointer, so a request with nothing but %Pause never
// asks for the base. The base must stay where it is until the session ends.
AreaBase& RequestSession::Base() {
  if (!base_) base_ = &base_source_();
  return *base_;
}

// Skipped lines count towards neither limit. Lines beyond a limit are not carried out, only
// counted, and the sender is told once at the end how many were handled and how many were left.
void RequestSession::HandleLines(const Message& request) {
  std::size_t handled = 0, left = 0;
  for (const std::string& line : request.Lines()) {
    if (ClassifyRequestLine(line) == RequestLineKind::kSkipped) continue;
    // The limits are tested before a line is handled, not during it. A %List that starts just
    // under kMaxReplyLines is still written in full, and the lines after it are the ones left
    // over.
    if (handled >= kMaxRequestLines || answer_.Reply.size() >= kMaxReplyLines) {
      ++left;
      continue;
    }
    ++handled;
    HandleLine(line);
  }
  if (left == 0) return;
  LogLine(FormatText(kLinesLeft, {Shown(request.From()), request.Orig().ToText(), left}), kWarning);
  Reply("");
  Reply(FormatText(kLinesLeftReply, {handled, left}));
}

// Quotes the line ahead of its result, so that the sender can tell which answer belongs to which
// command.
void RequestSession::HandleLine(std::string_view line) {
  Reply("");
  Reply("> " + std::string(line));
  switch (ClassifyRequestLine(line)) {
    case RequestLineKind::kCommand: HandleCommand(line); break;
    case RequestLineKind::kSubscription: HandleSubscription(line); break;
    default: Reply(std::string(kPassedOver)); break;
  }
}

// The set takes the upper-cased word, so %List followed by %LIST gives one listing and one pointer
// back to it. This keeps repeated commands from multiplying a long listing.
bool RequestSession::AnsweredBefore(const std::string& command) {
  if (answered_.insert(ToUpper(command)).second) return false;
  Reply(FormatText(kAnsweredAbove, {command}));
  return true;
}

void RequestSession::HandleCommand(std::string_view line) {
  const RequestCommand command = ParseCommand(line);
  const std::string& word = command.Word;
  if (SameText(word, "%Help")) {
    if (!AnsweredBefore(word)) Help();
  } else if (SameText(word, "%List")) {
    if (!AnsweredBefore(word)) ListEchoes(false);
  } else if (SameText(word, "%Query")) {
    if (!AnsweredBefore(word)) ListEchoes(true);
  } else if (SameText(word, "%Avail")) {
    if (!AnsweredBefore(word)) Avail();
  } else if (SameText(word, "%Notify")) {
    // The commands that set a flag do not go through AnsweredBefore, because a later one may undo
    // an earlier one: %Pause followed by %Resume must leave the link not paused.
    Notify(command.Argument);
  } else if (SameText(word, "%Pause")) {
    SetPause(true);
  } else if (SameText(word, "%Resume")) {
    SetPause(false);
  } else {
    LogLine(FormatText(kUnknownCommand, {Shown(word)}), kWarning);
    Reply(Text(kUnknownCommandReply));
  }
}

void RequestSession::Help() {
  const std::string& path = config_.AreaFixHelp;
  std::optional<std::string> text;
  if (!path.empty()) {
    try {
      const platform::BoundedRead read = platform::ReadRegularFile(path, kHelpFileLimit);
      if (read.Outcome == platform::BoundedRead::kRead) text = read.Bytes;
    } catch (const IoError&) {
      // A file that is there but cannot be read helps no more than none.
    }
  }
  // No path, an outcome other than kRead and an IoError all end here with the optional unset. The
  // path goes to the log only; the sender gets a fixed text.
  if (!text) {
    LogLine(FormatText(kHelpMissing, {path}), kWarning);
    Reply(Text(kHelpMissingReply));
    return;
  }
  LogLine(FormatText(kHelpSent, {path}), kDetail);
  for (const TextLine& line : SplitTextLines(*text)) Reply(std::string(line.Text));
}

void RequestSession::PausedLine() {
  if (link_.Has(kPause)) Reply(Text(kPausedReply));
}

// Each line starts with three columns: 'r' when the link is a downlink of the echo, 'w' when it is
// an uplink, then a space. A link that is both sees "rw " before the tag, a plain downlink "r  ".
void RequestSession::ListEchoes(bool marked_only) {
  LogLine(Text(marked_only ? kQueryAsked : kListAsked), kDetail);
  std::size_t marked = 0;
  for (const auto& echo : Base().Echoes()) {
    std::string mark = "   ";
    if (echo->Downlinks.count(link_.Address)) mark[0] = 'r';
    if (echo->Uplinks.count(link_.Address)) mark[1] = 'w';
    const bool linked = mark != "   ";
    // Counted before the filter below, so the summaries of %List and %Query give the same number
    // of linked echoes.
    if (linked) ++marked;
    if (marked_only && !linked) continue;
    std::string line = mark + echo->EchoTag;
    if (echo->State == EchoState::kAwaiting) line += "  ...awaiting";
    if (echo->State == EchoState::kDown) line += "  ...down";
    Reply(std::move(line));
  }
  Reply("");
  if (marked_only)
    Reply(FormatText(kQuerySummary, {marked}));
  else
    Reply(FormatText(kListSummary, {Base().Echoes().size(), marked}));
  PausedLine();
}

void RequestSession::Avail() {
  LogLine(Text(kAvailAsked), kDetail);
  for (const AvailEntry& entry : config_.Avail) {
    if (entry.Inactive) continue;
    const SortedTextSet& tags = AvailAreas(entry);
    // Skipped before the heading is written, so no address appears without tags under it.
    if (tags.empty()) continue;
    Reply("");
    Reply(FormatText(kAvailOf, {entry.Address.ToText()}));
    Reply("");
    for (const std::string& tag : tags) Reply(tag);
    Reply("");
  }
  PausedLine();
}

// Anything but On or Off, an absent argument included, changes nothing. A valid one marks the
// config as modified even if the flag already had that value.
void RequestSession::Notify(std::string_view argument) {
  const bool on = SameText(argument, "On");
  if (!on && !SameText(argument, "Off")) {
    LogLine(FormatText(kBadNotify, {Shown(argument)}), kWarning);
    Reply(Text(kBadNotifyReply));
    return;
  }
  // The ~ operator works on an int, so the result is cast back to the 8 bits of Flags; the other
  // flags keep their values.
  if (on)
    link_.Flags |= kNotify;
  else
    link_.Flags &= static_cast<std::uint8_t>(~kNotify);
  config_.Modified = true;
  Reply(FormatText(kNotifyReply, {Text(on ? kOn : kOff)}));
}

// Only the flag changes. The link stays in the Downlinks and Uplinks of its echoes, so %Resume has
// no subscriptions to restore.
void RequestSession::SetPause(bool pause) {
  if (pause)
    link_.Flags |= kPause;
  else
    link_.Flags &= static_cast<std::uint8_t>(~kPause);
  config_.Modified = true;
  const std::string text = FormatText(kPauseReply, {Text(pause ? kOn : kOff)});
  Reply(text);
  LogLine(text, kDetail);
}

void RequestSession::HandleSubscription(std::string_view line) {
  const Subscription subscription = ParseSubscription(line);
  if (subscription.IsMask)
    ApplyToMask(subscription);
  else
    ApplyToTag(subscription);
}

// A mask reaches only echoes already in the base. Unlike a plain tag, it never leads to a request
// to an uplink.
void RequestSession::ApplyToMask(const Subscription& subscription) {
  // Dropping an echo takes it out of the list being walked: the echoes are
  // picked first, and each is looked up again by its tag before its turn.
  std::vector<std::string> tags;
  for (const auto& echo : Base().Echoes())
    if (MatchWildcard(subscription.Tag, echo->EchoTag)) tags.push_back(echo->EchoTag);
  if (tags.empty()) {
    Reply(Text(kNoMaskMatch));
    return;
  }
  for (const std::string& tag : tags) {
    FileEcho* echo = Base().FindEcho(tag);
    if (!echo) continue;
    if (subscription.Operation == SubscriptionOperation::kAdd)
      Add(*echo, true);
    else
      Remove(*echo);
  }
}

void RequestSession::ApplyToTag(const Subscription& subscription) {
  const std::string& tag = subscription.Tag;
  FileEcho* echo = tag.empty() ? nullptr : Base().FindEcho(tag);
  // Only a link that wants an echo has it asked for: a minus line for an
  // echo the node never had asks nobody for anything. And a link is never
  // its own uplink.
  if (!echo && !tag.empty() && subscription.Operation == SubscriptionOperation::kAdd) {
    const Link* uplink = config_.FindUplink(tag);
    if (uplink && uplink->Address != link_.Address) echo = RequestFromUplink(*uplink, ToUpper(tag));
  }
  // Reached with null for an empty tag, for a minus line naming an unknown echo, for a tag that no
  // other link can supply, and when the base did not take the new echo.
  if (!echo) {
    LogLine(FormatText(kNoSuchEcho, {Shown(tag)}), kWarning);
    Reply(FormatText(kNoSuchEchoReply, {tag}));
    return;
  }
  // An echo just created by RequestFromUplink passes through here too. The link becomes its
  // downlink at once, while the echo is still awaiting, and the reply holds both the request and
  // the link text.
  if (subscription.Operation == SubscriptionOperation::kAdd)
    Add(*echo, false);
  else
    Remove(*echo);
}

// Creates the echo as awaiting, with the uplink already entered.
FileEcho* RequestSession::RequestFromUplink(const Link& uplink, const std::string& tag) {
  auto created = std::make_unique<FileEcho>(tag);
  created->State = EchoState::kAwaiting;
  created->Uplinks.insert(uplink.Address);
  FileEcho* echo = Base().AddEcho(std::move(created));
  // The uplink is asked only after the base has taken the echo; otherwise a "+" line would go out
  // for an echo the node does not hold.
  if (!echo) return nullptr;
  LogLine(FormatText(kRequesting, {uplink.Address.ToText(), tag}), kInformation);
  RequestUplink(uplink.Address, "+" + tag);
  Reply(FormatText(kRequestedReply, {uplink.Address.ToText()}));
  return echo;
}

void RequestSession::Add(FileEcho& echo, bool wildcard) {
  if (echo.Downlinks.count(link_.Address)) {
    // With a mask, echoes already linked are passed over in silence. If that is true of every
    // match, the quoted line stands in the reply with nothing below it.
    if (!wildcard) Reply(FormatText(kAlreadyLinked, {echo.EchoTag}));
    return;
  }
  echo.Downlinks.insert(link_.Address);
  Base().Modified = true;
  LogLine(FormatText(kDownlinkAdded, {echo.EchoTag}), kDetail);
  Reply(FormatText(kLinkedReply, {echo.EchoTag}));
}

// A link may be downlink and uplink of one echo, and a minus line ends both roles, the downlink
// first. The echo itself is dropped when it has lost its last downlink and has no Area, or when
// its last uplink is gone.
void RequestSession::Remove(FileEcho& echo) {
  const bool was_downlink = echo.Downlinks.erase(link_.Address) != 0;
  if (was_downlink) {
    Base().Modified = true;
    LogLine(FormatText(kDownlinkRemoved, {echo.EchoTag}), kDetail);
    Reply(FormatText(kUnlinkedReply, {echo.EchoTag}));
    // With no downlink and no Area, nothing is left here that takes the files. If link A was the
    // only downlink and U is the uplink, "-TAG" from A makes Drop send "-TAG" on to U.
    if (echo.Downlinks.empty() && !echo.Area) {
      LogLine(FormatText(kUnfedDropped, {echo.EchoTag}), kWarning);
      Drop(echo);
      // Drop has taken the echo out of the base, so the reference must not be used for the uplink
      // part below.
      return;
    }
  }
  if (echo.Uplinks.erase(link_.Address) == 0) return;
  Base().Modified = true;
  LogLine(FormatText(kUplinkRemoved, {echo.EchoTag}), kDetail);
  // A link that was also a downlink has had this reply above, so it gets the text once.
  if (!was_downlink) Reply(FormatText(kUnlinkedReply, {echo.EchoTag}));
  if (!echo.Uplinks.empty()) return;
  LogLine(FormatText(kOrphanedDropped, {echo.EchoTag}), kWarning);
  // Queued before Drop, because the notice needs the tag and the echo is gone afterwards.
  answer_.Notices.push_back({Text(kOrphanedNoticeSubject), Text(kOrphanedNoticeText), echo.EchoTag});
  Drop(echo);
}

// Every link the echo still names is told to drop it, each once and in
// address order; then the echo goes.
void RequestSession::Drop(FileEcho& echo) {
  // A copy merged into one set, so an address that is both uplink and downlink is told once. The
  // copy also leaves the loop independent of the lists cleared below.
  AddressSet linked = echo.Uplinks;
  linked.insert(echo.Downlinks.begin(), echo.Downlinks.end());
  // An address that is no longer a link in the config gets no line.
  for (const FtnAddress& address : linked)
    if (config_.FindLink(address)) RequestUplink(address, "-" + echo.EchoTag);
  echo.Uplinks.clear();
  echo.Downlinks.clear();
  Base().TakeEcho(echo);
}

}  // namespace

// Accepts only a message that is not echo mail, is addressed to the primary address and names one
// of the configured robots.
bool IsAfixRequest(const Config& config, const Message& message) {
  if (message.IsEcho() || message.Dest() != config.PrimaryAddr) return false;
  if ((message.Attr() & kAttributeReceived) != 0) return false;
  // Both the address and the name must match, so the program does not answer its own letters,
  // while a person writing from the primary address is still served.
  if (message.Orig() == config.PrimaryAddr && SameText(message.From(), kProgramName)) return false;
  return MatchesAny(config.Robots, message.To());
}

// Yields the bit for one flavour, or 0 for other values, so that Answer can OR the result in
// without a check.
std::uint32_t FlavourAttribute(std::uint8_t flavour) {
  switch (flavour) {
    case kHold: return kAttributeHold;
    case kDirect: return kAttributeDirect;
    case kImm: return kAttributeImmediate;
    case kCrash: return kAttributeCrash;
    default: return 0;
  }
}

AreaManager::AreaManager(Config& config, AreaBaseSource base) : config_(config), base_(std::move(base)) {}

// Gives a reply in every case, also to a sender who is no link or has the wrong password. Only a
// known link with the right password gets a session, so a refused request changes neither config
// nor base.
AfixAnswer AreaManager::Answer(const Message& request) {
  AfixAnswer answer;
  answer.ReplyAttributes = kAttributeLocal;
  answer.Reply.push_back("Hi, " + FirstWord(request.From()) + "!");
  const std::string from = Shown(request.From());
  const std::string orig = request.Orig().ToText();
  Link* link = config_.FindLink(request.Orig());
  if (!link) {
    LogLine(FormatText(kNotALink, {from, orig}), kWarning);
    answer.Reply.push_back(Text(kNotALinkReply));
  } else {
    LogLine(FormatText(kRequestFrom, {from, orig}), kDetail);
    // Set before the password is checked, so a refusal to a known link travels with that link's
    // flavour too. A sender who is no link gets the local attribute alone.
    answer.ReplyAttributes |= FlavourAttribute(link->Flavour);
    if (SameText(request.Subject(), link->Password)) {
      // The session lives for this one statement, so its record of answered commands starts empty
      // with each request.
      RequestSession(config_, base_, *link, answer).HandleLines(request);
    } else {
      // Never the text given: a mistyped password is nearly the real one.
      LogLine(FormatText(kWrongPassword, {from, orig}), kWarning);
      answer.Reply.push_back(Text(kWrongPasswordReply));
    }
  }
  // Added outside the session, so the tear line closes the reply even when kMaxReplyLines was
  // reached.
  answer.Reply.push_back("");
  answer.Reply.push_back(RobotTearLine());
  return answer;
}

}  // namespace arbolet
