#pragma once
// The FIND run: file-search requests picked out of the packets waiting in
// the inbound directory, each answered by the finder script with the files
// its subject asks for. The packets are only read: they stay in the inbound,
// byte for byte, for the node's tosser. An answer goes out as a new packet
// in the inbound, so it travels back the way the request came.

#include <functional>

namespace arbolet {

class AreaBase;
class Config;
class Message;

// The node's area base with every description list read; asked for when
// the first request is handled.
using FinderBaseSource = std::function<AreaBase&()>;

// Nothing without a Finder Area line or a finder robot name. Otherwise logs
// catalogue text 303 at information level and handles every message of
// every "*.pkt" file of the inbound (in name order, listed before the first
// answer is posted) in order. A packet that cannot be read, or whose
// messages break off, is logged as a warning with catalogue text 1306 or
// 1307; the messages read before the break are handled. An answer that
// cannot be written raises IoError to the caller.
void RunFinder(const Config& config, const FinderBaseSource& base);

// One message: a request when its To matches a finder robot name and a
// Finder Area line names its area ("Netmail" for netmail), and it is no
// answer of that definition's own. Its subject is searched for over the
// base (an error on the way is logged with text 301 as a warning, and what
// was found by then is answered), and when anything was found, the
// definition's script writes the answer into a MessagePoster. An answer
// the script wrote nothing into, or cancelled, is not posted.
void AnswerFileRequest(const Config& config, const FinderBaseSource& base, const Message& request);

// The FIND batch mode: RunFinder over the process-wide area base, its lists
// read when the first request comes (a list that cannot be read is logged
// with text 301 and searched no further). Returns false.
bool RunFindMode(Config& config);

}  // namespace arbolet
