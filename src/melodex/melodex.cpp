#include "melodex/melodex.h"

#include <optional>

#include "melodex/cp866_literal.h"
#include "melodex/failure.h"
#include "melodex/file_extension.h"
#include "melodex/music_describer.h"

namespace arbolet::melodex {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

void WriteBanner(MelodexSystem& system) {
  system.WriteConsole(std::string(kLineEnd) + std::string("■ "_oem) + "Melodex v2.00 for Arbolet" +
                      std::string(kLineEnd));
}

void WriteUsage(MelodexSystem& system) {
  constexpr std::string_view kPieces[] = {
      "\r\nThis tool should be inserted into [Fetch] section"_oem,
      "\r\nof Arbolet configuration file for the following"_oem,
      "\r\nfile formats:\r\n"_oem,
      "\r\n     √ MP3"_oem,
      "\r\n     √ MOD"_oem,
      "\r\n     √ XM"_oem,
      "\r\n"_oem,
      "\r\nUsage: Melodex <music_file> [<description_file>]"_oem,
      "\r\n"_oem,
      "\r\nif <description_file> is omitted, stdio assumed"_oem,
      "\r\n"_oem,
  };
  std::string usage;
  for (const std::string_view piece : kPieces) usage += piece;
  usage += kLineEnd;
  system.WriteConsole(usage);
}

std::string BadCommandLine() { return "Bad command line"; }

// A name that the tool could only hold mangled might make it delete or
// create some other file, so such an argument is refused outright. `role`
// says which of the two it is, as the name itself cannot be shown.
std::string ConvertArgument(MelodexSystem& system, const std::string& argument,
                            std::string_view role) {
  std::optional<std::string> converted = system.ArgumentToOem(argument);
  if (!converted)
    throw Failure(std::string(role) + " file name has characters that CP866 cannot hold");
  return *converted;
}

// Makes room for the description: a failed run must leave no stale one for
// the caller to take. Only a regular file is ever removed or replaced.
void RemoveOldDescription(MelodexSystem& system, const std::string& musicName,
                          const std::string& descriptionName) {
  // Deleting the old description first would destroy the music itself,
  // and describing it would overwrite it.
  if (system.SameFile(musicName, descriptionName))
    throw Failure("The description file is the music file: " + descriptionName);
  if (!system.RemoveRegularFile(descriptionName))
    throw Failure("Could not create diz file: " + descriptionName);
}

void Run(const std::vector<std::string>& arguments, MelodexSystem& system) {
  WriteBanner(system);
  if (arguments.size() != 1 && arguments.size() != 2) {
    WriteUsage(system);
    throw Failure(BadCommandLine());
  }
  const std::string musicName = ConvertArgument(system, arguments[0], "Music");
  DescriptionName descriptionName;
  if (arguments.size() == 2) descriptionName = ConvertArgument(system, arguments[1], "Description");
  system.WriteConsole(std::string(kLineEnd) + "Trying " + musicName + std::string(kLineEnd));

  if (descriptionName) RemoveOldDescription(system, musicName, *descriptionName);

  const Describer describe = DescriberFor(Extension(musicName));
  if (!describe) throw Failure("Unsupported file extension");
  describe(system, musicName, descriptionName);
  system.WriteConsole(std::string(kLineEnd) + std::string("■ Done"_oem) + std::string(kLineEnd));
}

void WriteFailure(MelodexSystem& system, const std::string& text) {
  try {
    system.WriteConsole("> " + text + std::string(kLineEnd) +
                        std::string("■ Melodex terminated"_oem) + std::string(kLineEnd));
  } catch (const SystemError&) {
    // Standard output is gone; the exit code still tells the caller.
  }
}

}  // namespace

int RunMelodex(const std::vector<std::string>& arguments, MelodexSystem& system) {
  try {
    Run(arguments, system);
    return 0;
  } catch (const Failure& failure) {
    WriteFailure(system, failure.Text);
  } catch (const SystemError& error) {
    // A write to the description (file or console) or to the console failed.
    WriteFailure(system, error.Text);
  }
  return 1;
}

}  // namespace arbolet::melodex
