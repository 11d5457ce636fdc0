#pragma once
// The AFIX run: every subscription request waiting in the netmail folder is
// answered, once.
//
// A request's answer is written in this order, so that a run killed at any
// point never leaves a reply that promises what the files do not hold:
//   1. the netmail to the uplinks (+TAG for an echo asked for, -TAG for one
//      dropped), one message per uplink;
//   2. the area control file and the main configuration, when the request
//      changed them;
//   3. the notices of dropped echoes;
//   4. the reply;
//   5. the RCV bit of the request, in the request's own file.
// A run killed before 2 leaves the files as they were and the request
// unmarked: the next run answers it afresh, and at worst an uplink gets a
// line twice (which its robot takes as asked already). Killed between 2 and
// 5, the files hold the change and the request is answered again by the next
// run, which finds the change made ("subscribed already") and so asks no
// uplink twice for the same echo: a request answered twice is the lesser
// fault. Nothing that is written after the reply can be lost with it.

#include <string>
#include <string_view>

#include "robots/area_manager.h"

namespace arbolet {

class Config;

// A message in the folder larger than this is no request anybody writes:
// it is passed over without being read.
inline constexpr std::uint64_t kMaxRequestBytes = 1024 * 1024;

// Logs catalogue text 152 at information level, answers every request of
// the folder `config.Netmail` that was there when the run began (in number
// order), and logs text 153. `base` is asked for the area base when a request
// first needs it; the configuration is saved to `config_path`. A message
// that cannot be read is logged as a warning and passed over. A reply or a
// request to an uplink that cannot be written, and a model that cannot be
// saved, raise IoError to the caller: the requests answered before stay
// answered, the one that failed stays unmarked.
void RunAreaManager(Config& config, const AreaBaseSource& base, std::string_view config_path);

// The AFIX batch mode: RunAreaManager on the process-wide area base (loaded
// on first need) and the program's configuration file. An area control file
// that loads with errors would lose its faulty lines when written back, so
// the run then changes nothing and raises Error with catalogue text 1305.
// Returns false (it never asks for exit code 1).
bool RunAfixMode(Config& config);

}  // namespace arbolet
