#pragma once
// The operations on entries that the reader, the scanner, the description
// extraction, the scripts, the tosser and the editors share. They follow the
// current configuration (CurrentConfig): FileNameApi for new names,
// BadStrings for every added line, DefComment for the default description.
// Each raises Error when no configuration is installed.

#include <cstddef>
#include <memory>
#include <string_view>

#include "config/file_entry.h"
#include "text/cp866_literal.h"

namespace arbolet {

class Config;

// The description given to a file that has none of its own.
inline constexpr std::string_view kDefaultDescription = "Понятия не имею..."_oem;

// The current configuration; raises Error when there is none.
const Config& EntryConfig();

// An entry named `name` (upper-cased when FileNameApi is 0), with nothing
// else set.
std::unique_ptr<FileEntry> NewEntry(std::string_view name);
// A new entry with the source's name (converted as by NewEntry), long name,
// size, time, counter and magic record, and its lines added one by one
// through AddLine.
std::unique_ptr<FileEntry> CloneEntry(const FileEntry& source);

// Appends `text` without its trailing blanks, unless it holds one of the
// configuration's BadStrings (case-sensitive): then nothing is added.
void AddLine(FileEntry& entry, std::string_view text);

// True when no line is non-empty and free of both the built-in default
// description and the DefComment text for the entry's name.
bool HasNoDescription(const FileEntry& entry);
// Replaces the lines by the DefComment text for the entry's name, or by the
// built-in default description.
void SetDefaultDescription(FileEntry& entry);
// Removes empty lines at the start and the end; a file entry left without a
// description gets the default one. A comment entry is never given the
// default description: written back, the default (which has no leading
// blank) would read as a file line.
void Tidy(FileEntry& entry);

// Every source of descriptions (an archive, a description tool) is held to
// these bounds, so that a small archive cannot blow up into gigabytes of
// lists and reports: of its text only the first bytes are looked at, and
// of its lines only the first ones are taken.
inline constexpr std::size_t kDescriptionByteLimit = 16384;
inline constexpr std::size_t kDescriptionLineLimit = 50;

// Replaces the lines by those of `contents`, a description file taken in
// from outside, then tidies:
// - only its first kDescriptionByteLimit bytes count, and a ^Z (the DOS end
//   of a text) ends it there;
// - a line ends at a line feed, at a carriage return with a line feed, and
//   at a lone carriage return;
// - of the other control characters only the tab stays: ANSI colour
//   sequences (ESC [ ... letter) go whole, the rest byte by byte, so no line
//   can carry a CR, a NUL or a kludge's ^A into a list or a message;
// - each line is cut to 255 characters and goes through AddLine;
// - a run of empty lines becomes one, and lines after the
//   kDescriptionLineLimit-th are dropped.
void LoadDescription(FileEntry& entry, std::string_view contents);
// The same for a file, of which at most kDescriptionByteLimit bytes are
// read. Raises IoError when the file cannot be read or is no regular file
// (a symbolic link is not followed).
void LoadDescriptionFile(FileEntry& entry, std::string_view path);

}  // namespace arbolet
