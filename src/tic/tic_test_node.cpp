/*
 * Builds a complete node in a temporary directory and runs the real TIC code on it. The
 * constructor sets process-wide state as well as members, and the destructor takes it back, so
 * nodes must not overlap in time. Tests place files and TICs, call Run, and then read the
 * directories and the log.
 */
#include "tic/tic_test_node.h"

#include <algorithm>

#include "ftn/crc32.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"

namespace arbolet::tic_testing {

namespace fs = std::filesystem;

TestNode::TestNode() {
  testing_support::OpenBuiltCatalogue();
  platform::ForgetDirectoryCache();
  for (const char* directory : {"in", "out", "tic", "bad", "pass", "auto", "files/area", "netmail"})
    fs::create_directories(Path(directory));
  config.PrimaryAddr = config.RobotAddr = kOurs;
  SetBaseAddress(kOurs);
  config.UTC = 2;
  config.Inbound = Path("in");
  config.Outbound = Path("out");
  config.OutTicPath = Path("tic");
  config.BadTicPath = Path("bad");
  config.Passthrough = Path("pass");
  config.AutoCreate = Path("auto");
  config.Netmail = Path("netmail");
  config.FileAreaCtl = Path("FileArea.Ctl");
  config.HatchPw = "Hatch!";
  config.Sorted = true;
  config.AddLink({kUplink, kAutoCreate | kAutoLink | kNotify, kCrash, "up"});
  config.AddLink({kDownlink, 0, kCrash, "down"});
  config.AddLink({kPaused, kPause, kNormal, "paused"});
  // From here on other code can reach this node's config by pointer, so the destructor must clear
  // it while the member still exists.
  SetCurrentConfig(&config);

  auto area = std::make_unique<FileArea>("Files");
  area->DLPath.insert(Path("files/area") + "/");
  area->FileList = Path("files/area/files.bbs");
  // The base takes ownership of the area; the pointer kept here is only for access.
  area_ = &base.AddArea(std::move(area));
  auto echo = std::make_unique<FileEcho>("FILES");
  echo->Area = area_;
  echo->State = EchoState::kAlive;
  echo->Uplinks = {kUplink};
  // Of these three only kDownlink receives a file sent by TicFrom: the uplink is its origin and in
  // its Seenby, and the last link is paused.
  echo->Downlinks = {kUplink, kDownlink, kPaused};
  echo_ = base.AddEcho(std::move(echo));
  // This echo has no area, which is what makes it passthrough.
  auto pass = std::make_unique<FileEcho>("PASS");
  pass->State = EchoState::kAlive;
  pass->Uplinks = {kUplink};
  pass->Downlinks = {kUplink, kDownlink, kPaused};
  pass_echo_ = base.AddEcho(std::move(pass));
  // Setting up the base must not count as a change, or a run would save it without cause.
  base.Modified = false;
}

TestNode::~TestNode() {
  SetCurrentConfig(nullptr);
  SetBaseAddress({});
  platform::ForgetDirectoryCache();
}

std::vector<std::string> TestNode::Names(const std::string& directory) const {
  std::vector<std::string> names;
  if (!fs::exists(Path(directory))) return names;
  for (const auto& entry : fs::directory_iterator(Path(directory))) names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order, and tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::uint32_t TestNode::Arrive(const std::string& name, const std::string& bytes) const {
  Write("in/" + name, bytes);
  return Crc32(bytes);
}

std::string TestNode::TicFrom(const std::string& tic_name, const std::string& area, const std::string& file,
                              std::uint32_t crc, const std::string& more) const {
  // Eight hexadecimal digits and the closing NUL.
  char hex[9];
  std::snprintf(hex, sizeof hex, "%08X", crc);
  // To is kOurs, and From and Pw fit kUplink; a mismatch in these would get the TIC rejected
  // before its file is looked at.
  return Write("in/" + tic_name, "Area " + area + "\r\nFile " + file + "\r\nCRC " + hex +
                                     "\r\nDesc Some file\r\nOrigin 2:5020/2\r\nFrom 2:5020/2\r\nTo 2:5020/1\r\n"
                                     "Path 2:5020/2 1000000000 Sun Sep 09 03:46:40 2001 UTC+2\r\n"
                                     "Seenby 2:5020/2\r\nPw up\r\n" +
                                     more);
}

void TestNode::Run() {
  TicRunOptions options;
  options.JournalPath = Path("arbolet.Jnl");
  // The counter belongs to the node, so a second run continues the numbers instead of starting at
  // 1 again.
  options.Random = [this] { return next_random_++; };
  options.Retry.Attempts = 2;
  // The retry for a busy link does not really wait, which keeps the tests fast.
  options.Retry.Sleep = [](std::chrono::milliseconds) {};
  RunTic(config, base, options);
}

}  // namespace arbolet::tic_testing
