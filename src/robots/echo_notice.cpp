/*
 * Composes one notice about an echo and posts a copy of it to the node's own address and to each
 * link entitled to it, every copy through a MessagePoster of its own.
 */
#include "robots/echo_notice.h"

#include <vector>

#include "config/config.h"
#include "outbound/message_poster.h"
#include "platform/environment.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/try_reporting.h"
#include "shell/version.h"

namespace arbolet {

namespace {

constexpr int kNoticeText = 1058;
constexpr int kPostingNotices = 1059;
constexpr int kInformation = 3;

void PostOne(const Config& config, const FtnAddress& dest, std::string_view subject,
             const std::vector<std::string>& body) {
  PostRequest request;
  request.Area = "Netmail";
  request.From = std::string(kProgramName);
  request.To = "Sysop";
  request.Subject = std::string(subject);
  request.Orig = config.PrimaryAddr;
  request.Dest = dest;
  // The guard encloses a single message, from creating the poster to posting, so an error with one
  // recipient is reported and the loop in PostEchoNotice goes on to the next.
  TryReporting([&] {
    MessagePoster poster(request, config);
    for (const std::string& line : body) poster.WriteLine(line);
    poster.Post();
  });
}

}  // namespace

std::string RobotTearLine() {
  return "--- " + std::string(kProgramName) + " " + std::string(kVersion) + "/" +
         std::string(platform::kPlatformTag);
}

void PostEchoNotice(const Config& config, const EchoNotice& notice) {
  LogLine(GetText(kPostingNotices), kInformation);
  const std::vector<std::string> body = {GetText(kNoticeText), "", notice.Text,
                                         notice.Tag,           "", RobotTearLine()};
  PostOne(config, config.PrimaryAddr, notice.Subject, body);
  // Pause outweighs Notify: a link with both flags gets nothing.
  for (const Link& link : config.Links)
    if (link.Has(kNotify) && !link.Has(kPause)) PostOne(config, link.Address, notice.Subject, body);
}

}  // namespace arbolet
