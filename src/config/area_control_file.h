#pragma once
// The area control file: the text form of the area base. Records follow one
// another, each a header line and its key lines:
//
//   ;
//   [FileArea]
//   Name                'Bob''s utilities'
//   DLPath              /srv/files/util/
//   FList_Format        FilesBBS
//   ...
//   ;#Sorted            No
//   ;
//   ;#[FileEcho]
//   ;#EchoTag           'UTIL'
//   ;#Area              'Bob''s utilities'
//   ;#State             Alive
//   ;#Downlink          10 11 5021/3
//
// A key line is the key name padded with blanks to 20 characters and the
// value. The keys from VolumeLabel on and the echo header are written behind
// ";#": a program that reads only the classic area keys takes them for
// comments, while this one drops the two characters and reads on.
// Everything else from a ";" on is a comment, and outer blanks do not count.
// Quoted values are written in single quotes with inner single quotes
// doubled, and read back with the doubling undone. Address lists are written
// relative to the node's address (here 2:5020/1) in lines of just over 50
// characters; an address whose short form would read back as another one is
// written in full with its point. Lines end with carriage return and line
// feed.
//
// Texts (names, tags, paths with their separator, groups, labels, hooks)
// hold at most 255 characters; the lines that carry them may be longer and
// are read whole. A longer text is an error of its line; a value that its
// line would not give back is refused by the writer.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace arbolet {

class AreaBase;

// Reads the records of `contents` into `base` without marking it modified.
// Errors of a line, and duplicate names and tags when their record ends, are
// logged with WriteWithSource under `file_name` at level 5; an echo whose
// host area does not exist is logged with texts 809 and 810 and kept without
// an area. `progress`, when given, is told the offset after each line.
void ReadAreaControlFile(AreaBase& base, std::string_view contents, std::string_view file_name,
                         const std::function<void(std::size_t)>& progress = {});

// The whole file for `base`: every area in base order, then every echo.
// Virtual areas live only in memory and are left out. A value that would not
// read back as itself (longer than 255 characters, blanks at its ends, a
// comment, a line feed, a directory without its separator) raises Error
// with catalogue text 519 or 520, naming the area or echo, the key and the
// reason (515 or 516).
std::string AreaControlFileText(const AreaBase& base);

// The two kinds of record, and the keys that each of them takes, in the
// order of the keys' numbers: the list the manual page is made from.
enum class AreaRecord : std::uint8_t { kFileArea, kFileEcho };
struct AreaControlKey {
  std::string_view Name;
  AreaRecord Record;
  bool Hidden;  // written behind ";#"
};
std::span<const AreaControlKey> AreaControlKeys();
// The header line that starts a record: "[FileArea]" or "[FileEcho]".
std::string_view AreaRecordHeader(AreaRecord record);

}  // namespace arbolet
