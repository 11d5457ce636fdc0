// A test driver for the outbound, run by the end-to-end tests against binkd.
// Not part of the program.
//
//   outbound_tool RES LOG OUTBOUND [primary=ADDRESS] COMMAND ...
//       the node's primary address (its zone's links are in OUTBOUND itself,
//       the other zones' beside it); none when not given
//
//   outbound_tool RES LOG OUTBOUND queue ADDRESS FLAVOUR FILE TIC
//       queues FILE and TIC for the link ADDRESS (flavour 0-4)
//   outbound_tool RES LOG OUTBOUND clean PASSTHROUGH
//       clears the passthrough directory
//   outbound_tool RES LOG OUTBOUND take-flag ADDRESS
//   outbound_tool RES LOG OUTBOUND release-flag ADDRESS
//       takes (exit code 3 when it cannot) or releases the link's busy flag
//
// RES is the built resource file, LOG the log file the run writes to (the
// test reads it back). Arguments are taken as CP866 bytes; names reach the
// file system, and the flow files, in the locale's character set.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "config/config.h"
#include "outbound/link_busy_flag.h"
#include "outbound/message_poster.h"
#include "outbound/outbound.h"
#include "outbound/outbound_base.h"
#include "platform/code_page.h"
#include "shell/catalogue.h"
#include "shell/log.h"

namespace arbolet {
namespace {

int Usage() {
  std::cerr << "usage: outbound_tool RES LOG OUTBOUND [primary=ADDRESS] COMMAND ...\n"
               "       outbound_tool RES LOG OUTBOUND queue ADDRESS FLAVOUR FILE TIC\n"
               "       outbound_tool RES LOG OUTBOUND clean PASSTHROUGH\n"
               "       outbound_tool RES LOG OUTBOUND take-flag|release-flag ADDRESS\n"
               "       outbound_tool RES LOG OUTBOUND post INBOUND ROBOT PRIMARY AREA FROM TO DEST SUBJECT "
               "PASSWORD < body\n";
  return 2;
}

using Words = std::vector<std::string>;

// post INBOUND ROBOT PRIMARY AREA FROM TO DEST SUBJECT PASSWORD: the body
// lines come from standard input, as CP866 bytes.
void PostFromStandardInput(Config& config, const Words& words) {
  config.Inbound = words[0];
  config.RobotAddr = FtnAddress::Parse(words[1]);
  config.PrimaryAddr = FtnAddress::Parse(words[2]);
  config.PktPassword = words[8];
  PostRequest request;
  request.Area = words[3];
  request.From = words[4];
  request.Orig = config.RobotAddr;
  request.To = words[5];
  request.Dest = FtnAddress::Parse(words[6]);
  request.Subject = words[7];
  MessagePoster poster(request, config);
  for (std::string line; std::getline(std::cin, line);) poster.WriteLine(line);
  poster.Post();
}

int Run(int argc, char** argv) {
  if (argc < 5) return Usage();
  Config config;
  config.Outbound = argv[3];
  // The command and its arguments, after the primary address when given.
  Words words(argv + 4, argv + argc);
  static constexpr std::string_view kPrimary = "primary=";
  if (words.front().starts_with(kPrimary)) {
    config.PrimaryAddr = FtnAddress::Parse(words.front().substr(kPrimary.size()));
    words.erase(words.begin());
    if (words.empty()) return Usage();
  }
  const std::string command = words.front();
  const Words arguments(words.begin() + 1, words.end());
  OpenCatalogue(argv[1]);
  Log log(argv[2], true);
  SetCurrentLog(&log);
  if (command == "queue" && arguments.size() == 4) {
    Link link;
    link.Address = FtnAddress::Parse(arguments[0]);
    link.Flavour = static_cast<std::uint8_t>(std::stoi(arguments[1]));
    config.AddLink(link);
    QueueFile(config, arguments[2], arguments[3], link.Address);
  } else if (command == "clean" && arguments.size() == 1) {
    config.Passthrough = arguments[0];
    CleanPassthrough(config);
  } else if (command == "take-flag" && arguments.size() == 1) {
    if (!TakeBusyFlag(OutboundBase(config.Outbound, config.PrimaryAddr.Zone, FtnAddress::Parse(arguments[0]))))
      return 3;
  } else if (command == "release-flag" && arguments.size() == 1) {
    ReleaseBusyFlag(OutboundBase(config.Outbound, config.PrimaryAddr.Zone, FtnAddress::Parse(arguments[0])));
  } else if (command == "post" && arguments.size() == 9) {
    PostFromStandardInput(config, arguments);
  } else {
    return Usage();
  }
  // The run failed when it wrote an error.
  return log.HasErrors() ? 1 : 0;
}

}  // namespace
}  // namespace arbolet

int main(int argc, char** argv) {
  arbolet::platform::InitLocale();
  try {
    return arbolet::Run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << error.what() << '\n';
    return 1;
  }
}
