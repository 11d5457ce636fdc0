#pragma once
// The lines of the main configuration file as the writer makes them and as
// the reader takes them back, in one place so that the two agree:
//
//   PktPassword      secret word                  a keyword, padded to 16 columns, a blank, the value
//   *.zip unzip -o                                an item of an item section, alone on its line
//   FILES.NEW, Robot, 2:5020/1.5, All, 2:5020/1, New files, 'NewRep.Scr'      a Poster line
//   Area             R50.FIND, Finder, 2:5020/1.5, 'Finder.Scr'              a Finder area
//   2:5020/10, 'pa''ss', Crash, Notify, Pause     a link
//   2:5020/10, 'Bob''s list.txt', Inactive        an avail entry
//
// The reader prepares each line first (a leading ";#" goes, a comment from
// a ";" after a blank outside quotes goes, outer blanks go) and takes a
// line of "[" to "]" for a section header. A value is accepted (read, set
// or written) only when its line, so prepared, reads back as the same
// value: that keeps a load, a save and another load from changing anything.
// Texts hold at most 255 characters: a keyword's value, an item, and each
// text of a record (whose line may be longer).
//
// Addresses are written in full. The node's own (PrimaryAddr) comes first
// and is read on its own; every later one takes what it leaves out from it,
// the point included, so while the node is a point an address without one
// is written with ".0" (2:5020/100.0 for the node's boss).

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "ftn/ftn_address.h"

namespace arbolet {

inline constexpr std::size_t kMaxText = 255;

// The base address the reader has at a line: the node's address once its
// line has been written, none before it (whatever base the process has).
using ReaderBase = std::optional<FtnAddress>;

// The full form of the address, with ".0" where reading it relative to
// `base` would give it another point.
std::string AddressText(const FtnAddress& address, const ReaderBase& base);

// The line that carries `value` for `keyword`; an empty keyword is an item
// line.
std::string KeyLine(std::string_view keyword, std::string_view value);

// True for a prepared line that names a section: "[" to "]".
bool IsSectionHeader(std::string_view prepared);

// Raises Error with catalogue text 515 when the text is longer than 255
// characters.
void CheckLength(std::string_view text);

// Raise Error with catalogue text 515 or 516 (above) unless the value, on
// its line of `keyword`, reads back as itself; a record is compared by its
// texts (its addresses and words are written in forms that always read
// back).
void CheckWritable(std::string_view keyword, std::string_view text);
void CheckPosterWritable(std::string_view keyword, const PostRequest& request);
void CheckFinderAreaWritable(std::string_view keyword, const PostRequest& request);
void CheckLinkWritable(std::string_view keyword, const Link& link);
void CheckAvailWritable(std::string_view keyword, const AvailEntry& entry);

// --- records: writing ---

std::string PosterLine(const PostRequest& request, const ReaderBase& base);
std::string FinderAreaValue(const PostRequest& request, const ReaderBase& base);
std::string LinkLine(const Link& link, const ReaderBase& base);
std::string AvailLine(const AvailEntry& entry, const ReaderBase& base);

// --- records: reading ---
// Each fills the record it is given (holding its defaults) from the text
// and raises Error with the line's error: a wrong number of fields (753,
// 754, 755, 761), a text longer than 255 characters (515), an address that
// does not convert.

PostRequest ReadPoster(std::string_view line, PostRequest request);
PostRequest ReadFinderArea(std::string_view value, PostRequest request);
// The address and the password of a Links line; the words after them are
// applied by ApplyLinkWords once the link is stored.
Link ReadLinkHead(const std::vector<std::string>& fields);
// Applies the flavour and flag words in order; a word that is neither is
// error 757, the words before it applied.
void ApplyLinkWords(Link& link, const std::vector<std::string>& fields);
// The address and the file name of an Avail line; ApplyAvailWords reads
// "Inactive", and any other word is error 762.
AvailEntry ReadAvailHead(const std::vector<std::string>& fields);
void ApplyAvailWords(AvailEntry& entry, const std::vector<std::string>& fields);

}  // namespace arbolet
