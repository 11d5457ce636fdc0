#pragma once
// A file echo made on the request of a trusted link: a TIC for an echo the
// node does not carry, from a link with AutoCreate, creates the echo with a
// new area of its own in a new directory under the configured AutoCreate
// directory.

#include <string_view>

namespace arbolet {

class AreaBase;
class Config;
struct FileEcho;
struct Link;

// Creates the echo `tag` and binds it to a new area "FileEcho: <tag>" (or
// "FileEcho: <tag> (nn)", nn from 00, when that name is taken) in group
// "FileEcho", whose only directory is AutoCreate/<tag> (or <tag>.nn, nn
// from 00, when a file or directory of that name exists), created here,
// with "files.bbs" in it as its description list. Both join the base, which
// is marked modified. Logs catalogue texts 1060 (link, tag) and 1061 (area)
// to the log file and posts the notice "New file echo" with text 1062.
//
// The caller has made sure that the tag is a safe directory name
// (tic_names.h). Raises Error with catalogue text 1126 (the tag) when no
// area name or directory name with a two-digit number is free or when
// AutoCreate is not set, and with text 552 (the path) when the directory
// cannot be created; the base is then unchanged.
FileEcho& AutoCreateEcho(const Config& config, AreaBase& base, std::string_view tag, const Link& link);

}  // namespace arbolet
