/*
 * Sets up a node for the robot tests and takes it down again. The constructor fills config_ and
 * installs what is reached from outside the fixture: the environment variable, the user interface,
 * the base address and the current configuration; the destructor withdraws these. In between, a
 * test adds links, areas and echoes to config_ and base_, builds a message with Request and looks
 * for its traces with Logged.
 */
#include "robots/robots_test_support.h"

#include <cstdlib>

#include "platform/file_system.h"
#include "shell/user_interface.h"

namespace arbolet::testing_support {

namespace {

// Indexed by log level, so the order of the marks matters.
constexpr std::string_view kMarks[8] = {".....", "  ", "> ", "* ", "? ", "! ", "!!", "!@#$%"};

}  // namespace

std::string AsPosted(std::string line) {
  for (char& c : line) {
    if (c == '\x8D') c = 'H';
    if (c == '\xE0') c = 'p';
  }
  return line;
}

Lines AsPosted(Lines lines) {
  // The element type picks the overload for a single line, so this is no recursion.
  for (std::string& line : lines) line = AsPosted(line);
  return lines;
}

// The members are complete before this body runs, so home_ can already supply the paths.
RobotNode::RobotNode() {
  OpenBuiltCatalogue();
  setenv("ARBOLET_HOME", home_.Path().c_str(), 1);
  // The recorder keeps a reference to errors_, so it must be replaced before that member is
  // destroyed.
  SetUserInterface(std::make_unique<ErrorRecorder>(errors_));
  config_.PrimaryAddr = Address("2:5020/1");
  SetBaseAddress(config_.PrimaryAddr);
  config_.RobotAddr = Address("2:5020/1.5");
  config_.Netmail = home_.Path() + "/netmail";
  config_.Inbound = home_.Path() + "/inbound";
  config_.FileAreaCtl = home_.Path() + "/FileArea.Ctl";
  config_.FileNameApi = 1;
  config_.PktPassword = "PKTPW";
  config_.Robots = {"AllFix", "FileFix"};
  config_.Batch = true;
  platform::CreateDirectories(config_.Netmail);
  platform::CreateDirectories(config_.Inbound);
  SetCurrentConfig(&config_);
}

// A destructor's body runs before the members are destroyed, so the pointer to config_ and the
// recorder that refers to errors_ are withdrawn while both still exist.
RobotNode::~RobotNode() {
  SetCurrentConfig(nullptr);
  SetUserInterface(nullptr);
  SetBaseAddress({});
  unsetenv("ARBOLET_HOME");
}

FtnAddress RobotNode::Address(const std::string& text) { return FtnAddress::Parse(text); }

Link& RobotNode::AddLink(const std::string& address, const std::string& password, std::uint8_t flavour,
                         std::uint8_t flags) {
  Link link;
  link.Address = Address(address);
  link.Password = password;
  link.Flavour = flavour;
  link.Flags = flags;
  config_.AddLink(link);
  // Looked up again because link is a local variable: the caller gets the configuration's own
  // entry and can change it.
  return *config_.FindLink(link.Address);
}

AvailEntry& RobotNode::AddAvail(const std::string& address, const Lines& tags, bool inactive) {
  std::string text;
  for (const std::string& tag : tags) text += tag + "  offered by " + address + "\r\n";
  AvailEntry entry;
  entry.Address = Address(address);
  entry.Inactive = inactive;
  // The number of entries so far makes the name: avail0.lst, then avail1.lst. Names stay distinct
  // as long as entries are only added.
  entry.FileName = home_.Write("avail" + std::to_string(config_.Avail.size()) + ".lst", text);
  config_.Avail.push_back(entry);
  return config_.Avail.back();
}

FileArea& RobotNode::AddArea(const std::string& name) {
  auto area = std::make_unique<FileArea>(name);
  // The closing slash is needed, as the list's name is appended directly.
  const std::string directory = home_.Path() + "/areas/" + name + "/";
  platform::CreateDirectories(directory);
  area->DLPath.insert(directory);
  area->FileList = directory + "files.bbs";
  return base_.AddArea(std::move(area));
}

FileEcho& RobotNode::AddEcho(const std::string& tag, const std::vector<std::string>& uplinks,
                             const std::vector<std::string>& downlinks, FileArea* area, EchoState state) {
  auto echo = std::make_unique<FileEcho>(tag);
  for (const std::string& address : uplinks) echo->Uplinks.insert(Address(address));
  for (const std::string& address : downlinks) echo->Downlinks.insert(Address(address));
  echo->Area = area;
  echo->State = state;
  FileEcho* added = base_.AddEcho(std::move(echo));
  // Cleared after the echo is added, so a test that finds the flag set knows a later step did it.
  // A mark left by earlier changes is wiped too.
  base_.Modified = false;
  return *added;
}

std::unique_ptr<StoredMessage> RobotNode::Request(const std::string& from, const std::string& orig,
                                                  const std::string& subject, const Lines& body) const {
  auto message = StoredMessage::New(home_.Path() + "/request.msg");
  message->SetOrig(Address(orig));
  message->SetDest(config_.PrimaryAddr);
  message->SetFrom(from);
  message->SetTo("AllFix");
  message->SetSubject(subject);
  for (const std::string& line : body) message->Lines().push_back(line);
  return message;
}

bool RobotNode::Logged(const std::string& text, int level) const {
  // The level is used as an index without a check, so it must be 0 to 7. Level 2 with the text
  // "Done" looks for "> Done".
  return log_.Has(std::string(kMarks[level]) + text);
}

}  // namespace arbolet::testing_support
