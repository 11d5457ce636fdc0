/*
 * Checks the process queries on this process, its parent and a child that has ended.
 */
#include "platform/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace arbolet::platform {
namespace {

TEST(Process, AProcessIsKnownWhileItRunsWithTheTimeItStarted) {
  const int self = CurrentProcessId();
  EXPECT_EQ(self, static_cast<int>(getpid()));
  EXPECT_TRUE(ProcessRuns(self));
  const auto started = ProcessStartTime(self);
  ASSERT_TRUE(started);
  EXPECT_EQ(ProcessStartTime(self), started);
  // The parent started before us.
  const auto parent = ProcessStartTime(static_cast<int>(getppid()));
  ASSERT_TRUE(parent);
  EXPECT_LE(*parent, *started);

  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  // Until the child is reaped its id still exists, and ProcessRuns would find it.
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_FALSE(ProcessRuns(child));
  EXPECT_FALSE(ProcessStartTime(child));
  // To kill, 0 and -1 mean groups of processes, so ProcessRuns must refuse them itself.
  EXPECT_FALSE(ProcessRuns(0));
  EXPECT_FALSE(ProcessRuns(-1));
}

}  // namespace
}  // namespace arbolet::platform
