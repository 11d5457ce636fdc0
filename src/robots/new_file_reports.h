#pragma once
// The new-file reports of a GEN run: one message per Poster line of the
// configuration, each written by its own script over the files left to
// announce, and posted as a new packet in the inbound directory for the
// node's own tosser to route.

#include "config/config.h"
#include "script/script.h"

namespace arbolet {

// For every request of `config.Posters`, in order: logs catalogue text 373
// at level 1 with the request's Area, makes a MessagePoster from the
// request, runs the request's Script into it with the request as the
// message context (RunScript), and posts the message unless the script
// cancelled itself. Every script sees `model` as the ones before it left
// it: nothing is recomputed or removed between them, so virtual areas that
// one report made are there for the next.
//
// An error inside a script is reported by RunScript, and the message goes
// out with the lines written before it. A message that cannot be posted
// (a packet that cannot be written) raises IoError to the caller and the
// remaining posters are skipped.
void PostReports(const Config& config, const ScriptModel& model);

}  // namespace arbolet
