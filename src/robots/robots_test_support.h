#pragma once
// What the tests of the area manager and the finder share: a node with a
// program directory, the built catalogue, a log, a configuration with links
// and robot names, an area base in memory, and requests made as the
// network would send them.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "ftn/stored_message.h"
#include "shell/headless_user_interface.h"
#include "shell/test_support.h"

namespace arbolet::testing_support {

using Lines = std::vector<std::string>;

// A user interface that keeps what is reported as an error.
class ErrorRecorder : public HeadlessUserInterface {
 public:
  explicit ErrorRecorder(std::vector<std::string>& errors) : errors_(errors) {}
  void ReportError(std::string_view text) override { errors_.emplace_back(text); }

 private:
  std::vector<std::string>& errors_;
};

// A line as a MessagePoster writes it: CP866 capital Н and small р as the
// Latin H and p.
std::string AsPosted(std::string line);
Lines AsPosted(Lines lines);

class RobotNode : public ::testing::Test {
 protected:
  // The node 2:5020/1 with its robot at 2:5020/1.5, its directories
  // (netmail, inbound, areas) under the program directory, and the robot
  // names AllFix and FileFix.
  RobotNode();
  ~RobotNode() override;

  Link& AddLink(const std::string& address, const std::string& password, std::uint8_t flavour = kNormal,
                std::uint8_t flags = 0);
  // An uplink's area list file in the program directory, and its entry.
  AvailEntry& AddAvail(const std::string& address, const Lines& tags, bool inactive = false);
  FileEcho& AddEcho(const std::string& tag, const std::vector<std::string>& uplinks,
                    const std::vector<std::string>& downlinks, FileArea* area = nullptr,
                    EchoState state = EchoState::kAlive);
  FileArea& AddArea(const std::string& name);

  // A netmail to the robot AllFix at the node, from `from` at `orig`, with
  // the subject and body given; in memory only.
  std::unique_ptr<StoredMessage> Request(const std::string& from, const std::string& orig,
                                         const std::string& subject, const Lines& body) const;

  // The log lines written since the fixture began, and whether one ends
  // with `text` at the level given (0 to 7).
  Lines LogLines() const { return log_.Lines(); }
  bool Logged(const std::string& text, int level) const;

  static FtnAddress Address(const std::string& text);

  TempDir home_;
  TestLog log_;
  Config config_;
  AreaBase base_;
  std::vector<std::string> errors_;
};

}  // namespace arbolet::testing_support
