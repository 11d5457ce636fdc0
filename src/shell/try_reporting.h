#pragma once
// A step whose failure the sysop reads in an error box, after which the
// program goes on: the dialog stays open, the edits stay, the next area
// is written.

#include <functional>

namespace arbolet {

// Runs `step`. An Error it raises is reported to the sysop and the result
// is false; the sysop's Abort goes on up.
bool TryReporting(const std::function<void()>& step);

}  // namespace arbolet
