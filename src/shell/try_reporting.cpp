/*
 * Turns a step's Error into a report and a false result; other exceptions pass through.
 */
#include "shell/try_reporting.h"

#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet {

bool TryReporting(const std::function<void()>& step) {
  try {
    step();
  } catch (const Abort&) {
    // Abort derives from Error, so its handler must come first or the cancellation would be
    // reported with an empty text.
    throw;
  } catch (const Error& e) {
    ReportError(e.Text());
    return false;
  }
  return true;
}

}  // namespace arbolet
