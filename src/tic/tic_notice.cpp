/*
 * Builds one message body and posts it separately to the primary address and then to each link
 * that wants notices and is not paused. Every post handles its own errors, so one failure does not
 * keep the later recipients from theirs.
 */
#include "tic/tic_notice.h"

#include <string>
#include <vector>

#include "config/config.h"
#include "outbound/message_poster.h"
#include "platform/environment.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/user_interface.h"
#include "shell/version.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr int kInformation = 3;

void PostOne(const Config& config, const FtnAddress& dest, std::string_view subject,
             const std::vector<std::string>& body) {
  PostRequest request;
  request.Area = "Netmail";
  request.From = "Arbolet";
  request.To = "Sysop";
  request.Subject = std::string(subject);
  request.Orig = config.PrimaryAddr;
  request.Dest = dest;
  // The poster is built inside the try, so a failure to start the message is reported like a
  // failed write.
  try {
    MessagePoster poster(request, config);
    for (const std::string& line : body) poster.WriteLine(line);
    poster.Post();
  } catch (const Abort&) {
    // An Abort is passed on before the Error handler can report it, and so ends the remaining
    // posts as well.
    throw;
  } catch (const Error& e) {
    ReportError(e.Text());
  }
}

}  // namespace

void PostNotice(const Config& config, std::string_view subject, std::string_view text, std::string_view tag) {
  LogLine(GetText(1059), kInformation);
  const std::string tear_line = "--- " + std::string(kProgramName) + " " + std::string(kVersion) + "/" +
                                std::string(platform::kPlatformTag);
  const std::vector<std::string> body = {GetText(1058), "", std::string(text), std::string(tag), "", tear_line};
  PostOne(config, config.PrimaryAddr, subject, body);
  for (const Link& link : config.Links)
    if (link.Has(kNotify) && !link.Has(kPause)) PostOne(config, link.Address, subject, body);
}

}  // namespace arbolet
