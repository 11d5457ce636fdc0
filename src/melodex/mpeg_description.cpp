#include "melodex/mpeg_description.h"

#include "melodex/ansi_to_oem.h"
#include "melodex/trim.h"

namespace arbolet::melodex {

namespace {

std::string TitleLine(const MpegInfo& info) {
  const std::string artist = FieldText(info, TagField::Artist);
  const std::string title = FieldText(info, TagField::Title);
  if (!IsKnown(artist) && !IsKnown(title)) return "There is no any info :(";
  return AnsiToOem(artist) + " - \"" + AnsiToOem(title) + "\"";
}

std::string AlbumLine(const MpegInfo& info) {
  const std::string album = FieldText(info, TagField::Album);
  const std::string year = FieldText(info, TagField::Year);
  std::string line = IsKnown(album) ? AnsiToOem(album) : std::string();
  if (IsKnown(year)) line += " (Year: " + year + ")";
  return line;
}

std::string GenreLine(const MpegInfo& info) {
  std::string line(Genre(info).value_or(""));
  if (!line.empty()) line += ", ";
  line += ChannelMode(info);
  return line;
}

}  // namespace

std::vector<std::string> MpegDescription(const MpegInfo& info) {
  std::vector<std::string> lines{TitleLine(info)};
  if (const std::string album = AlbumLine(info); !album.empty())
    lines.emplace_back(TrimUpToBlank(album));
  lines.emplace_back(TrimUpToBlank(GenreLine(info)));
  return lines;
}

}  // namespace arbolet::melodex
