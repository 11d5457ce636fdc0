// The failing-calls harness on Windows, which has no seccomp filter to make
// chosen calls fail: it runs nothing and says that the filter could not be
// installed. The tests that need it are left out by name on Windows
// (cmake/win32_test_skips.txt).
#include "platform/failing_system_calls.h"

namespace arbolet::platform::testing {

int RunWithFailingCalls(std::initializer_list<FileOperation>, int, const std::function<int()>&) { return -1; }

}  // namespace arbolet::platform::testing
