/*
 * Finds names for new TIC files, writes TICs to disk and judges names that come from other
 * systems. NewTicName only looks for a name that is free at the moment; WriteNewTic relies on the
 * exclusive creation to settle who gets it and draws again when it loses. The name checks build on
 * IsSafeFileName, each adding its own limits.
 */
#include "tic/tic_names.h"

#include <random>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "shell/text_helpers.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr int kLogFileOnly = 1;
// Far more draws than names of one node: a directory that full is broken.
constexpr int kMaxDraws = 1 << 20;

// Padded to four digits, so node 20 gives "0014".
std::string Hex4(std::uint16_t value) { return HexText(value, 4, HexLetters::kLower); }

bool HasControl(std::string_view text) {
  // Where char is signed, bytes from 0x80 up are negative; without the cast Cyrillic letters would
  // count as control characters.
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

// Copies of the returned function share one generator and so continue one sequence instead of
// repeating it.
TicNameRandom ClockSeededTicNameRandom() {
  auto generator = std::make_shared<std::minstd_rand>(static_cast<std::uint32_t>(platform::TickCount()));
  return [generator] { return static_cast<std::uint16_t>((*generator)() % 65535); };
}

std::string NewTicName(std::string_view directory, const FtnAddress& address, const TicNameRandom& random) {
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    std::string path = JoinPath(directory, Hex4(address.Node) + Hex4(random()) + ".tic");
    if (!platform::FileExists(path)) return path;
  }
  throw IoError(std::string(directory) + ": no free TIC name");
}

std::string WriteNewTic(TicFile& tic, const Config& config, const FtnAddress& dest, std::string_view directory,
                        const TicNameRandom& random, platform::Durability durability,
                        const std::function<void(const std::string&)>& before_writing) {
  const std::string text = TicText(tic, config, dest);
  for (int draw = 0; draw < kMaxDraws; ++draw) {
    std::string path = NewTicName(directory, dest, random);
    // Called once for each attempt, so it may hear of a name that then proves taken and is not
    // written.
    if (before_writing) before_writing(path);
    switch (platform::CreateNewFile(path, text, durability)) {
      case platform::NewFileResult::kCreated:
        tic.FileName = path;
        LogLine(FormatText(406, {path}), kLogFileOnly);
        return path;
      case platform::NewFileResult::kNameTaken:
        // Continues the loop around the switch, with a new name.
        continue;
      case platform::NewFileResult::kFailed:
        throw IoError(path + ": " + platform::LastErrorText());
    }
  }
  throw IoError(std::string(directory) + ": no free TIC name");
}

void WriteTic(TicFile& tic, const Config& config, const FtnAddress& dest, std::string_view path) {
  platform::ReplaceFileContents(path, TicText(tic, config, dest));
  tic.FileName = std::string(path);
  LogLine(FormatText(406, {path}), kLogFileOnly);
}

std::string FileNameOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// A file in the root keeps its slash: "/a.tic" gives "/", "in/a.tic" gives "in".
std::string DirectoryOf(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string_view::npos) return {};
  return std::string(slash == 0 ? path.substr(0, 1) : path.substr(0, slash));
}

bool IsSafeFileName(std::string_view name) {
  // The test for an empty name has to come first, since front() needs a character; the two checks
  // below rely on it as well.
  return !name.empty() && name != "." && name != ".." && name.front() != '-' && !HasControl(name) &&
         name.find_first_of("/\\:") == std::string_view::npos;
}

bool IsSafeMagicName(std::string_view name) {
  return IsSafeFileName(name) && name.front() != '@' && name.find_first_of(" ;") == std::string_view::npos;
}

bool IsSafeDirectoryTag(std::string_view tag) {
  return IsSafeFileName(tag) && tag.front() != '.' && tag.find_first_of(" '\";") == std::string_view::npos;
}

}  // namespace arbolet
