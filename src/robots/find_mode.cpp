/*
 * Searches the file base for what messages in the inbound packets ask for and posts the results.
 * RunFindMode gives RunFinder a source that loads the base on first use; RunFinder passes the
 * messages of each readable packet to AnswerFileRequest, which gathers matches in an AreaBase of
 * its own and leaves the writing to PostAnswer. Where errors are caught, Abort is rethrown first,
 * so it ends the run, while an ordinary Error is logged and the work goes on.
 */
#include "robots/find_mode.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/area_base_lists.h"
#include "filebase/area_lists.h"
#include "filebase/area_statistics.h"
#include "filebase/description_list_writer.h"
#include "ftn/packet.h"
#include "ftn/packet_message.h"
#include "outbound/message_poster.h"
#include "platform/file_system.h"
#include "robots/finder_search.h"
#include "robots/finder_terms.h"
#include "script/run_script.h"
#include "script/script.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/wildcard.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr int kDetail = 1;
constexpr int kQuoted = 2;
constexpr int kInformation = 3;
constexpr int kWarning = 4;

enum Text : int {
  kAnswering = 300,
  kSearchError = 301,
  kRunStarts = 303,
  kListsRead = 817,
  kPacketSkipped = 1306,
  kPacketBroken = 1307,
};

// The packets of the inbound in name order. Hidden files are other
// programs' work in progress.
std::vector<std::string> InboundPackets(const std::string& inbound) {
  std::vector<std::string> names;
  for (const platform::FileInfo& file : platform::ListDirectory(inbound, platform::Entries::kFilesOnly))
    if ((file.Attributes & platform::kHidden) == 0 && MatchWildcard("*.PKT", file.Name))
      names.push_back(file.Name);
  std::sort(names.begin(), names.end());
  for (std::string& name : names) name = JoinPath(inbound, name);
  return names;
}

bool LoadPacket(Packet& packet, const std::string& path) {
  try {
    // A break among the messages is reported through this callback and does not throw, so the
    // function still returns true and the messages read so far are answered. Only a thrown Error
    // makes the caller skip the packet.
    packet.Load(path, [&path](std::string_view text) {
      LogLine(FormatText(kPacketBroken, {path, ShownName(text)}), kWarning);
    });
    return true;
  } catch (const Abort&) {
    throw;
  } catch (const Error& e) {
    LogLine(FormatText(kPacketSkipped, {path, ShownName(e.Text())}), kWarning);
    return false;
  }
}

const PostRequest* FindDefinition(const Config& config, std::string_view area) {
  for (const PostRequest& definition : config.FinderAreas)
    if (SameText(definition.Area, area)) return &definition;
  return nullptr;
}

// Passes the script's lines on and counts them: an answer that says
// nothing is not worth a message.
class CountingOutput : public ScriptOutput {
 public:
  explicit CountingOutput(MessagePoster& poster) : poster_(poster) {}
  void WriteLine(std::string_view line) override {
    ++lines_;
    poster_.WriteLine(line);
  }
  void Cancel() override { poster_.Cancel(); }
  std::size_t Lines() const { return lines_; }

 private:
  MessagePoster& poster_;
  std::size_t lines_ = 0;
};

void PostAnswer(const Config& config, const PostRequest& definition, const Message& request,
                AreaBase& result) {
  // The copy keeps the definition's area, sender and script; only the addressee, subject, reply
  // link and destination come from the request.
  PostRequest answer = definition;
  answer.To = request.From();
  answer.Subject = request.Subject();
  answer.Reply = request.MsgId();
  answer.Dest = request.Orig();
  LogLine(FormatText(kAnswering, {definition.Area}), kDetail);
  LogLine("From: " + ShownName(request.From()) + ", " + request.Orig().ToText(), kQuoted);
  LogLine("Subj: " + ShownName(request.Subject()), kQuoted);
  BaseStatistics statistics = ComputeStatistics(result);
  const ScriptModel model{result, statistics};
  MessagePoster poster(answer, config);
  CountingOutput output(poster);
  RunScript(answer.Script, output, &answer, model);
  // Lines counts calls of WriteLine, so a script that writes a single empty line does get its
  // answer posted.
  if (poster.Cancelled() || output.Lines() == 0) {
    poster.Cancel();
    return;
  }
  poster.Post();
}

}  // namespace

void AnswerFileRequest(const Config& config, const FinderBaseSource& base, const Message& request) {
  if (!MatchesAny(config.FinderRobots, request.To())) return;
  const PostRequest* definition = FindDefinition(config, request.AreaName());
  if (!definition) return;
  // Answers land in the inbound this run reads from, so a later run can meet them again; without
  // this check an answer could be answered. Both name and address must match.
  if (SameText(request.From(), definition->From) && request.Orig() == definition->Orig) return;
  // Declared outside the try block so that matches found before an Error survive it. A subject
  // that fails to parse raises before base() is called, so nothing is loaded for it and the result
  // stays empty.
  AreaBase result;
  try {
    const FinderMatcher matcher(ParseFinderSubject(request.Subject()));
    FindFiles(base(), matcher, result);
  } catch (const Abort&) {
    throw;
  } catch (const Error& e) {
    LogLine(FormatText(kSearchError, {e.Text()}), kWarning);
  }
  // Outside the try block, so a failure to write the answer reaches the caller and is not logged
  // as a search error.
  if (!result.Areas().empty()) PostAnswer(config, *definition, request, result);
}

void RunFinder(const Config& config, const FinderBaseSource& base) {
  if (config.FinderAreas.empty() || config.FinderRobots.empty()) return;
  LogLine(GetText(kRunStarts), kInformation);
  if (config.Inbound.empty()) return;
  for (const std::string& path : InboundPackets(config.Inbound)) {
    Packet packet;
    if (!LoadPacket(packet, path)) continue;
    for (const auto& message : packet.Messages()) AnswerFileRequest(config, base, *message);
  }
}

bool RunFindMode(Config& config) {
  // Set only once the lists are read and the magic names linked, so a call that throws midway
  // leaves it null.
  AreaBase* loaded = nullptr;
  RunFinder(config, [&loaded]() -> AreaBase& {
    if (loaded) return *loaded;
    AreaBase& base = LoadAreaBase();
    LogLine(GetText(kListsRead), kInformation);
    for (const auto& area : base.Areas()) {
      // One try block per area: an unreadable list costs that area's files and the remaining lists
      // are still read.
      try {
        ReadList(*area);
      } catch (const Abort&) {
        throw;
      } catch (const Error& e) {
        LogLine(FormatText(kSearchError, {e.Text()}), kWarning);
      }
    }
    LinkMagicNames(base);
    loaded = &base;
    return base;
  });
  return false;
}

}  // namespace arbolet
