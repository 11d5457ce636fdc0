#include "melodex/mpeg_description.h"

#include "melodex/ansi_to_oem.h"
#include "melodex/trim.h"

namespace arbolet::melodex {

namespace {

// A field in CP866: the ID3v1 field where it is known, else the ID3v2 field
// where that is known. The ID3v2 field also wins over an ID3v1 field that
// is a damaged copy of it, as taggers write them: one cut at the field's
// width, or one with "?" for characters the ID3v1 tag could not hold.
// `id3v1` is the ID3v1 field as the description shows it.
std::string Field(const std::string& id3v1Text, const std::string& id3v1,
                  const std::optional<std::string>& id3v2Text) {
  if (!id3v2Text || !IsKnown(*id3v2Text)) return id3v1;
  const std::string& id3v2 = *id3v2Text;
  if (!IsKnown(id3v1Text)) return id3v2;
  const bool cut = id3v2.size() > id3v1.size() && id3v2.starts_with(id3v1);
  const bool lossy = id3v1.find('?') != std::string::npos && id3v2 != id3v1;
  return cut || lossy ? id3v2 : id3v1;
}

std::string FieldOf(const MpegInfo& info, TagField field) {
  const std::string id3v1 = FieldText(info, field);
  switch (field) {
    case TagField::Title:
      return Field(id3v1, AnsiToOem(id3v1), info.id3v2.title);
    case TagField::Artist:
      return Field(id3v1, AnsiToOem(id3v1), info.id3v2.artist);
    case TagField::Album:
      return Field(id3v1, AnsiToOem(id3v1), info.id3v2.album);
    case TagField::Year:
      return Field(id3v1, id3v1, info.id3v2.year);  // digits, as stored
  }
  return id3v1;
}

std::string TitleLine(const MpegInfo& info) {
  const std::string artist = FieldOf(info, TagField::Artist);
  const std::string title = FieldOf(info, TagField::Title);
  if (!IsKnown(artist) && !IsKnown(title)) return "There is no any info :(";
  return artist + " - \"" + title + "\"";
}

std::string AlbumLine(const MpegInfo& info) {
  const std::string album = FieldOf(info, TagField::Album);
  const std::string year = FieldOf(info, TagField::Year);
  std::string line = IsKnown(album) ? album : std::string();
  if (IsKnown(year)) line += " (Year: " + year + ")";
  return line;
}

// The genre: the ID3v1 tag's where it is known, else the ID3v2 tag's. An
// ID3v1 "Other" gives way to an ID3v2 genre: taggers write it for a genre
// that the ID3v1 table lacks.
std::string GenreLine(const MpegInfo& info) {
  const std::optional<std::string_view> id3v1 = Genre(info);
  const bool id3v2Known = info.id3v2.genre && IsKnown(*info.id3v2.genre);
  std::string line;
  if (id3v2Known && (!id3v1 || *id3v1 == "Other")) {
    line = *info.id3v2.genre;
  } else if (id3v1) {
    line = *id3v1;
  }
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
