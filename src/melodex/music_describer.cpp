/*
 * Describes a music file in text lines, for a named file or standard output. DescriberFor picks
 * one of three functions by extension, and each follows the same order: open the music file, check
 * its format, read what the description needs, release the input, and only then create the output.
 * That order means a file rejected by the checks never leaves an empty description behind. The MP3
 * path writes the lines MpegDescription makes, while the XM and MOD paths share WriteModuleName,
 * which writes one line.
 */
#include "melodex/music_describer.h"

#include <memory>
#include <vector>

#include "melodex/ascii_case.h"
#include "melodex/failure.h"
#include "melodex/module_name.h"
#include "melodex/mpeg_description.h"
#include "melodex/mpeg_info.h"

namespace arbolet::melodex {

namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr std::string_view kMpegInvalid = "Mpeg file not found or invalid";
constexpr std::string_view kCouldNotOpen = "Could not open ";
constexpr std::string_view kCouldNotCreate = "Could not create diz file: ";
constexpr std::string_view kInvalidXm = "Invalid XM file format";
constexpr std::string_view kInvalidMod = "Invalid MOD file format";

// Standard output as a description file.
class ConsoleDescription : public OutputFile {
 public:
  // Holds only a reference, so the system must outlive the description.
  explicit ConsoleDescription(MelodexSystem& system) : system_(system) {}
  void Write(std::string_view bytes) override { system_.WriteConsole(bytes); }
  void Close() override {}

 private:
  MelodexSystem& system_;
};

// Throws SystemError when the named file cannot be created.
std::unique_ptr<OutputFile> CreateDescription(MelodexSystem& system,
                                              const DescriptionName& descriptionName) {
  // Only an absent name selects standard output; an empty but present string still goes to
  // CreateOutputFile.
  if (!descriptionName) return std::make_unique<ConsoleDescription>(system);
  return system.CreateOutputFile(*descriptionName);
}

// A write that fails leaves the description incomplete; the SystemError
// ends the run with the system's text.
void WriteDescription(OutputFile& output, const std::vector<std::string>& lines) {
  // The lines are joined first so that the output gets a single Write: {"a", "b"} goes out as
  // "a\r\nb\r\n", the last line ended like the others.
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += kLineEnd;
  }
  output.Write(text);
  output.Close();
}

std::string Text(std::string_view head, std::string_view tail) {
  return std::string(head) + std::string(tail);
}

std::unique_ptr<InputFile> OpenModule(MelodexSystem& system, const std::string& musicName) {
  std::unique_ptr<InputFile> file = system.OpenInputFile(musicName);
  // OpenInputFile reports failure by a null pointer, which is turned into a Failure here so that
  // callers can use the result unchecked.
  if (!file) throw Failure(Text(kCouldNotOpen, musicName));
  return file;
}

void WriteModuleName(MelodexSystem& system, const std::string& name,
                     const DescriptionName& descriptionName) {
  std::unique_ptr<OutputFile> output;
  // Only the creation is inside the try. A SystemError from the write below passes through
  // unchanged and is not reported as a failed creation.
  try {
    output = CreateDescription(system, descriptionName);
  } catch (const SystemError&) {
    throw Failure(Text(kCouldNotCreate, descriptionName.value_or("")));
  }
  WriteDescription(*output, {name});
}

}  // namespace

void DescribeMp3(MelodexSystem& system, const std::string& musicName,
                 const DescriptionName& descriptionName) {
  if (!system.FileExists(musicName)) throw Failure(std::string(kMpegInvalid));
  std::unique_ptr<InputFile> file = system.OpenInputFile(musicName);
  // The file may exist and still not open; both cases give the user the same text.
  if (!file) throw Failure(std::string(kMpegInvalid));
  const MpegInfo info = ReadMpegInfo(*file);
  file.reset();
  // This has to come before CreateDescription, or an invalid file would still produce a
  // description file.
  if (!HasFrameSync(info)) throw Failure(std::string(kMpegInvalid));

  std::unique_ptr<OutputFile> output;
  try {
    output = CreateDescription(system, descriptionName);
  } catch (const SystemError& error) {
    throw Failure(Text(kCouldNotCreate, error.Text));
  }
  WriteDescription(*output, MpegDescription(info));
}

void DescribeXm(MelodexSystem& system, const std::string& musicName,
                const DescriptionName& descriptionName) {
  std::unique_ptr<InputFile> file = OpenModule(system, musicName);
  // A file shorter than the signature gives a shorter string, which compares unequal, so it needs
  // no size check of its own.
  if (file->ReadAt(0, kXmSignature.size()) != kXmSignature) throw Failure(std::string(kInvalidXm));
  // A file that ends inside the name field is no module either.
  const std::string stored = file->ReadAt(kXmSignature.size(), kModuleNameSize);
  if (stored.size() != kModuleNameSize) throw Failure(std::string(kInvalidXm));
  file.reset();
  WriteModuleName(system, ModuleName(stored), descriptionName);
}

// The signature ends at byte 1084, so a file of 1084 bytes is refused by size alone, and one of
// 1085 bytes goes on to the signature comparison.
void DescribeMod(MelodexSystem& system, const std::string& musicName,
                 const DescriptionName& descriptionName) {
  std::unique_ptr<InputFile> file = OpenModule(system, musicName);
  // Pattern data follows the 1084-byte header, so a file no longer than the
  // header holds no module.
  if (file->Size() <= kModSignatureOffset + kModSignature.size() ||
      file->ReadAt(kModSignatureOffset, kModSignature.size()) != kModSignature)
    throw Failure(std::string(kInvalidMod));
  // The name opens the header, and the size check has already shown the header to be complete, so
  // the length is not tested as it is for XM.
  const std::string stored = file->ReadAt(0, kModuleNameSize);
  file.reset();
  WriteModuleName(system, ModuleName(stored), descriptionName);
}

// The extension includes its dot: ".xm" finds DescribeXm, but "xm" gives null, which the caller
// must test before calling.
Describer DescriberFor(std::string_view extension) {
  if (EqualIgnoringAsciiCase(extension, ".MP3")) return DescribeMp3;
  if (EqualIgnoringAsciiCase(extension, ".XM")) return DescribeXm;
  if (EqualIgnoringAsciiCase(extension, ".MOD")) return DescribeMod;
  return nullptr;
}

}  // namespace arbolet::melodex
