#pragma once
// The world as the tool sees it: its console, the music file it reads and the
// description file it writes. Every name and text crossing this seam is
// CP866; the real system converts to and from the locale's character set.
// The tool's logic talks to nothing else, so tests can run it against a fake.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet::melodex {

// A regular file opened for reading; closed when destroyed.
class InputFile {
 public:
  virtual ~InputFile() = default;
  virtual std::uint64_t Size() const = 0;
  // Up to `count` bytes from `offset`; fewer at the end of the file or where
  // reading fails, none beyond it.
  virtual std::string ReadAt(std::uint64_t offset, std::size_t count) = 0;
};

// A file being written; closed when destroyed, but only Close reports a
// failure to do so.
class OutputFile {
 public:
  virtual ~OutputFile() = default;
  // Both throw SystemError when the system refuses.
  virtual void Write(std::string_view bytes) = 0;
  virtual void Close() = 0;
};

class MelodexSystem {
 public:
  virtual ~MelodexSystem() = default;

  // A command-line argument in CP866, or nothing when one of its characters
  // has no CP866 form (such a name could only be mangled).
  virtual std::optional<std::string> ArgumentToOem(std::string_view argument) = 0;

  // Writes CP866 text to standard output in the locale's character set
  // ("?" for a character the locale cannot show). Throws SystemError.
  virtual void WriteConsole(std::string_view cp866) = 0;

  // True when `name` is an existing regular file.
  virtual bool FileExists(const std::string& name) = 0;

  // The regular file `name` opened for reading, or null when it cannot be.
  virtual std::unique_ptr<InputFile> OpenInputFile(const std::string& name) = 0;

  // `name` created empty (or truncated) as a regular file; throws
  // SystemError, also when `name` is a symlink or anything but a regular
  // file, so nothing is ever written through a link or into a device.
  virtual std::unique_ptr<OutputFile> CreateOutputFile(const std::string& name) = 0;

  // True when both names lead to one existing file.
  virtual bool SameFile(const std::string& first, const std::string& second) = 0;

  // Removes `name` when it is a regular file or a symlink to one (the link,
  // not what it leads to); a failure to remove it is no concern of the
  // caller. False, touching nothing, when `name` is anything else: a
  // directory, a symlink to one or to nothing, a pipe, a device.
  virtual bool RemoveRegularFile(const std::string& name) = 0;
};

// The program's arguments (without its own name) as the system hands them
// over, in the form ArgumentToOem takes: argv itself on POSIX, the wide
// command line (as UTF-8) on Win32, whose argv holds the ANSI code page.
std::vector<std::string> SystemArguments(int argc, char** argv);

// The operating system behind the seam. It takes the user's locale on
// creation; create it once, at start.
std::unique_ptr<MelodexSystem> MakeRealSystem();

}  // namespace arbolet::melodex
