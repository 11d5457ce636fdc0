/*
 * Checks taking and releasing a link's flag on real files in a temporary directory, without
 * spending time on the retries. The fixture passes a Sleep that records each pause, so a test can
 * count the waits or run a hook between attempts that changes the disk as another program would.
 * The captured log then shows which warnings came out.
 */
#include "outbound/link_busy_flag.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"

namespace arbolet {
namespace {

using namespace std::chrono_literals;
using testing_support::TempDir;
using testing_support::TestLog;

class LinkBusyFlagTest : public ::testing::Test {
 protected:
  void SetUp() override { testing_support::OpenBuiltCatalogue(); }

  // A retry that records its waits instead of sleeping; `during_wait` runs
  // at each one.
  BusyFlagRetry Counting(std::function<void()> during_wait = {}) {
    BusyFlagRetry retry;
    // The pause is recorded before the hook runs, so a hook that looks at waits_.size() already
    // counts the current wait. The lambda holds `this`, so the retry must not outlive the fixture.
    retry.Sleep = [this, during_wait](std::chrono::milliseconds pause) {
      waits_.push_back(pause);
      if (during_wait) during_wait();
    };
    return retry;
  }

  TempDir outbound_;
  TestLog log_;
  std::vector<std::chrono::milliseconds> waits_;
  // Must stay declared after outbound_, which its initializer uses: members are initialized in
  // declaration order.
  std::string base_ = outbound_.File("00640014");
};

TEST_F(LinkBusyFlagTest, TakingCreatesTheLowerCaseFlagAndReleasingDeletesIt) {
  ASSERT_TRUE(TakeBusyFlag(base_, Counting()));
  EXPECT_TRUE(std::filesystem::is_regular_file(outbound_.File("00640014.bsy")));
  const int pid = platform::CurrentProcessId();
  ASSERT_TRUE(platform::ProcessStartTime(pid));
  EXPECT_EQ(outbound_.Read("00640014.bsy"), "Arbolet " + std::to_string(pid) + " " +
                                                std::to_string(*platform::ProcessStartTime(pid)) + " " +
                                                platform::HostName() + "\n");
  EXPECT_TRUE(waits_.empty());
  ReleaseBusyFlag(base_);
  EXPECT_FALSE(std::filesystem::exists(outbound_.File("00640014.bsy")));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(LinkBusyFlagTest, AFlagOfOursIsNotTakenTwice) {
  ASSERT_TRUE(TakeBusyFlag(base_, Counting()));
  // The mark names this very process with its real start time, so it is no orphan and the attempts
  // run out.
  EXPECT_FALSE(TakeBusyFlag(base_, Counting()));
}

TEST_F(LinkBusyFlagTest, AForeignFlagInAnyLetterCaseHoldsOutFiftyAttempts) {
  for (const std::string name : {"00640014.bsy", "00640014.BSY"}) {
    SCOPED_TRACE(name);
    waits_.clear();
    outbound_.Write(name, "");
    EXPECT_FALSE(TakeBusyFlag(base_, Counting()));
    // A pause of 100 ms after every failed attempt but the last: about five
    // seconds in all.
    EXPECT_EQ(waits_, std::vector<std::chrono::milliseconds>(49, 100ms));
    EXPECT_TRUE(log_.Has("? " + GetText(1064)));
    EXPECT_TRUE(std::filesystem::exists(outbound_.File(name)));
    std::filesystem::remove(outbound_.File(name));
  }
  // A default-constructed iterator is the end iterator, so equality means that the directory is
  // empty.
  EXPECT_EQ(std::filesystem::directory_iterator(outbound_.Path()), std::filesystem::directory_iterator());
}

TEST_F(LinkBusyFlagTest, AFlagOfAKilledRunIsRemovedAndTakenAndNoOtherIs) {
  // A process id that no process has: one of a child that has ended.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  // An ended child keeps its id until it is waited for; only after this is the id free.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  const std::string host = platform::HostName();
  const std::string ours = std::to_string(getpid());
  // With a 1 put before it, this becomes another start time (5000 would become 15000), so the
  // second mark names a running process that started at a different moment.
  const std::string started = std::to_string(platform::ProcessStartTime(getpid()).value());
  // A process that is gone, and one whose id a later process got.
  for (const std::string& orphan : {"Arbolet " + std::to_string(child) + " 123 " + host + "\n",
                                    "Arbolet " + ours + " 1" + started + " " + host + "\n"}) {
    SCOPED_TRACE(orphan);
    outbound_.Write("00640014.bsy", orphan);
    EXPECT_TRUE(TakeBusyFlag(base_, Counting()));
    // Removing an orphan gives the attempt back and tries again at once, without a pause.
    EXPECT_TRUE(waits_.empty());
    EXPECT_TRUE(log_.Has("? " + FormatText(1135, {base_ + ".bsy"})));
    ReleaseBusyFlag(base_);
  }
  // A flag of a run that still runs, of another host, of another program or
  // of another form holds out.
  for (const std::string& content :
       {"Arbolet " + ours + " " + started + " " + host + "\n", "Arbolet " + ours + " 0 " + host + "\n",
        "Arbolet " + std::to_string(child) + " 123 elsewhere\n", "Arbolet " + std::to_string(child) + " " + host + "\n",
        "binkd " + std::to_string(child) + "\n", std::to_string(child) + "\n", std::string()}) {
    // A start time of 0 stands for an unknown one, so a running process keeps its flag. The mark
    // with another host differs from the one rebuilt for this host, the one without a start time
    // does not parse, and the rest lack the program's prefix.
    SCOPED_TRACE(content);
    waits_.clear();
    outbound_.Write("00640014.bsy", content);
    EXPECT_FALSE(TakeBusyFlag(base_, Counting()));
    EXPECT_EQ(waits_.size(), 49u);
    EXPECT_EQ(outbound_.Read("00640014.bsy"), content);
  }
}

TEST_F(LinkBusyFlagTest, AFlagThatGoesAwayDuringTheRetriesIsTaken) {
  outbound_.Write("00640014.bsy", "");
  // Attempts 1 to 3 fail and each is followed by a pause; the flag goes during the third, so
  // attempt 4 creates it.
  const auto mailer_finishes = [this] {
    if (waits_.size() == 3) std::filesystem::remove(outbound_.File("00640014.bsy"));
  };
  EXPECT_TRUE(TakeBusyFlag(base_, Counting(mailer_finishes)));
  EXPECT_EQ(waits_.size(), 3u);
  EXPECT_TRUE(std::filesystem::exists(outbound_.File("00640014.bsy")));
  EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(LinkBusyFlagTest, AFlagThatCannotBeCreatedIsGivenUpAtOnce) {
  const std::string base = outbound_.File("missing/00640014");
  EXPECT_FALSE(TakeBusyFlag(base, Counting()));
  EXPECT_TRUE(waits_.empty());
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"? " + FormatText(1063, {base + ".bsy"})});
}

TEST_F(LinkBusyFlagTest, AFlagThatCannotBeDeletedIsAWarning) {
  // Nothing was taken, so there is no file to delete.
  ReleaseBusyFlag(base_);
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"? " + FormatText(1065, {base_ + ".bsy"})});
}

}  // namespace
}  // namespace arbolet
