// Fuzzes the area manager's handling of a request's body lines. The input's
// first byte picks the requesting link and whether its password is right;
// the rest is the body, one line per LF. The request runs against a node of
// four links, avail lists of two uplinks, a help file and a few echoes with
// and without areas, each run on a fresh copy. Whatever the lines say:
// - the reply begins with the greeting and ends with an empty line and the
//   tear line, and stays within its bounds;
// - every echo's links are links of the node, and no echo names the
//   requesting link as its own uplink unless it was one before;
// - every line for an uplink goes to a link and is +TAG or -TAG;
// - the same lines on a fresh copy give the same answer;
// - the reply written as a stored message reads back line for line as the
//   message took them, and no line of it becomes a kludge.
//
// Built with ARBOLET_FUZZ and run by scripts/fuzz.sh, with the catalogue in
// its program directory (ARBOLET_HOME).

#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "home_catalogue.h"
#include "config/area_base.h"
#include "config/config.h"
#include "ftn/message_attributes.h"
#include "ftn/stored_message.h"
#include "robots/area_manager.h"
#include "shell/catalogue.h"

namespace {

using namespace arbolet;

void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

std::string g_directory;

void WriteFile(const std::string& path, std::string_view text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) Fail("cannot write", path);
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

Config MakeConfig() {
  Config config;
  config.PrimaryAddr = FtnAddress::Parse("2:5020/1");
  config.Robots = {"AllFix", "FileFix"};
  config.AreaFixHelp = g_directory + "/AreaMgr.Hlp";
  const struct {
    const char* address;
    const char* password;
    std::uint8_t flavour;
    std::uint8_t flags;
  } links[] = {{"2:5020/2", "secret", kCrash, 0},
               {"2:5020/3", "up", kHold, kNotify},
               {"2:5020/4", "", kNormal, kPause},
               {"2:5020/5.1", "pt", kDirect, kNotify | kPause}};
  for (const auto& row : links) {
    Link link;
    link.Address = FtnAddress::Parse(row.address);
    link.Password = row.password;
    link.Flavour = row.flavour;
    link.Flags = row.flags;
    config.AddLink(link);
  }
  for (const char* address : {"2:5020/3", "2:5020/5.1"}) {
    AvailEntry entry;
    entry.Address = FtnAddress::Parse(address);
    entry.FileName = g_directory + "/avail" + std::string(1, address[7]) + ".lst";
    config.Avail.push_back(entry);
  }
  return config;
}

void MakeBase(AreaBase& base) {
  FileArea& area = base.AddArea(std::make_unique<FileArea>("Files"));
  const struct {
    const char* tag;
    bool has_area;
    std::vector<const char*> uplinks, downlinks;
  } echoes[] = {{"FILES", true, {"2:5020/3"}, {"2:5020/2", "2:5020/4"}},
                {"PASS", false, {"2:5020/3"}, {"2:5020/2"}},
                {"R50.LINUX", true, {"2:5020/2"}, {"2:5020/4"}},
                {"R50.DOS", false, {"2:5020/5.1"}, {"2:5020/2", "2:5020/3"}},
                {"LONELY", true, {}, {}}};
  for (const auto& row : echoes) {
    auto echo = std::make_unique<FileEcho>(row.tag);
    if (row.has_area) echo->Area = &area;
    for (const char* a : row.uplinks) echo->Uplinks.insert(FtnAddress::Parse(a));
    for (const char* a : row.downlinks) echo->Downlinks.insert(FtnAddress::Parse(a));
    base.AddEcho(std::move(echo));
  }
}

struct Outcome {
  AfixAnswer Answer;
  std::string Echoes;  // every echo with its links, as text
};

Outcome Run(std::uint8_t pick, const std::vector<std::string>& lines) {
  Config config = MakeConfig();
  AreaBase base;
  MakeBase(base);
  const Link& link = config.Links[pick % config.Links.size()];
  const FtnAddress requester = (pick & 0x10) ? FtnAddress::Parse("2:5020/99") : link.Address;
  const bool right = (pick & 0x20) == 0;
  std::vector<std::string> uplinks_before;
  for (const auto& echo : base.Echoes())
    if (echo->Uplinks.count(requester)) uplinks_before.push_back(echo->EchoTag);

  auto request = StoredMessage::New("request.msg");
  request->SetFrom("Fuzzing Sysop");
  request->SetOrig(requester);
  request->SetDest(config.PrimaryAddr);
  request->SetTo("AllFix");
  request->SetSubject(right ? link.Password : link.Password + "x");
  for (const std::string& line : lines) request->Lines().push_back(line);
  AreaManager manager(config, [&base]() -> AreaBase& { return base; });
  Outcome outcome{manager.Answer(*request), ""};

  for (const auto& echo : base.Echoes()) {
    outcome.Echoes += echo->EchoTag + ":";
    for (const FtnAddress& a : echo->Uplinks) {
      if (!config.FindLink(a)) Fail("an uplink that is no link", echo->EchoTag);
      if (a == requester &&
          std::find(uplinks_before.begin(), uplinks_before.end(), echo->EchoTag) == uplinks_before.end())
        Fail("the requester became an uplink", echo->EchoTag);
      outcome.Echoes += " u" + a.ToText();
    }
    for (const FtnAddress& a : echo->Downlinks) {
      if (!config.FindLink(a)) Fail("a downlink that is no link", echo->EchoTag);
      outcome.Echoes += " d" + a.ToText();
    }
    outcome.Echoes += "\n";
  }
  for (const UplinkLine& line : outcome.Answer.UplinkLines) {
    if (!config.FindLink(line.Uplink)) Fail("a line for an address that is no link", line.Line);
    if (line.Line.size() < 2 || (line.Line[0] != '+' && line.Line[0] != '-'))
      Fail("an uplink line", line.Line);
  }
  return outcome;
}

void CheckReply(const AfixAnswer& answer) {
  const std::vector<std::string>& reply = answer.Reply;
  if (reply.size() < 3 || reply.front().rfind("Hi, ", 0) != 0 || reply[reply.size() - 2] != "" ||
      reply.back() != "--- Arbolet 2.20/[Linux]")
    Fail("a reply without its greeting or tear line", reply.empty() ? "" : reply.front());
  // The handled lines stop at kMaxReplyLines; one more line can add a list
  // of every echo or an avail list, and the notice of the lines left.
  if (reply.size() > kMaxReplyLines + 64) Fail("a reply beyond its bounds", std::to_string(reply.size()));

  auto message = StoredMessage::New("reply.msg");
  message->SetOrig(FtnAddress::Parse("2:5020/1"));
  message->SetDest(FtnAddress::Parse("2:5020/2"));
  message->SetAttr(answer.ReplyAttributes);
  for (const std::string& line : reply) message->AddLine(line);
  std::string bytes;
  message->Write(bytes);
  auto read = StoredMessage::New("reply.msg");
  read->Read(bytes);
  if (read->Lines() != message->Lines()) Fail("the reply does not read back", bytes);
  for (const std::string& line : read->Lines())
    if (!line.empty() && line[0] == '\x01') Fail("a reply line became a kludge", line);
  if (read->Attr() != answer.ReplyAttributes) Fail("the reply's attributes changed", bytes);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::OpenHomeCatalogue();
  char pattern[] = "/tmp/afix_fuzz_XXXXXX";
  if (!mkdtemp(pattern)) Fail("no temporary directory", pattern);
  g_directory = pattern;
  WriteFile(g_directory + "/AreaMgr.Hlp", "Send +TAG or -TAG.\r\n%List lists the echoes.\r\n");
  WriteFile(g_directory + "/avail3.lst", "NEWECHO  A new echo\r\nFILES\r\nPASS\r\nR50.*\r\n");
  WriteFile(g_directory + "/avail5.lst", "POINTS\r\nFILES\r\n");
  SetBaseAddress(FtnAddress::Parse("2:5020/1"));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::vector<std::string> lines;
  const std::string_view body(reinterpret_cast<const char*>(data + 1), size - 1);
  for (std::size_t start = 0; start <= body.size();) {
    std::size_t end = body.find('\n', start);
    if (end == std::string_view::npos) end = body.size();
    lines.emplace_back(body.substr(start, std::min<std::size_t>(end - start, 255)));
    start = end + 1;
  }
  const Outcome first = Run(data[0], lines);
  CheckReply(first.Answer);
  const Outcome second = Run(data[0], lines);
  if (second.Answer.Reply != first.Answer.Reply || second.Echoes != first.Echoes)
    Fail("the same request answered otherwise", first.Echoes + "----\n" + second.Echoes);
  return 0;
}
