#include "melodex/mpeg_info.h"

#include "melodex/ascii_case.h"
#include "melodex/clean_field.h"
#include "melodex/frame_search.h"
#include "melodex/genre_table.h"

namespace arbolet::melodex {

namespace {

constexpr std::size_t kHeaderSize = 4;
constexpr std::string_view kTagIdentifier = "TAG";
constexpr std::size_t kGenreOffset = 127;

struct FieldPlace {
  std::size_t offset;
  std::size_t width;
};

constexpr FieldPlace PlaceOf(TagField field) {
  switch (field) {
    case TagField::Title:
      return {3, 30};
    case TagField::Artist:
      return {33, 30};
    case TagField::Album:
      return {63, 30};
    case TagField::Year:
      return {93, 4};
  }
  return {0, 0};
}

bool HasTag(const MpegInfo& info) {
  return info.tag.size() == kTagSize && info.tag.starts_with(kTagIdentifier);
}

}  // namespace

std::string HeaderBits(std::string_view bytes) {
  if (bytes.size() < kHeaderSize) return {};
  std::string bits;
  for (std::size_t i = 0; i < kHeaderSize; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    for (int bit = 7; bit >= 0; --bit) bits += (byte >> bit & 1) ? '1' : '0';
  }
  return bits;
}

namespace {

// Reads the ID3v2 tags at `start` and the frame header behind them into
// `info`; leaves the header bits empty when a tag runs past the end of the
// file or no frame header follows.
void ReadBehindId3v2(InputFile& file, std::uint64_t start, const Id3v2Header& first,
                     MpegInfo& info) {
  const std::uint64_t size = file.Size();
  std::uint64_t at = start;
  std::optional<Id3v2Header> header = first;
  for (int tags = 0; header && tags < kLeadingTagLimit; ++tags) {
    if (header->totalSize > size - at) return;
    info.id3v2.Complete(ReadId3v2Fields(file, at, *header));
    at += header->totalSize;
    header = ParseId3v2Header(file.ReadAt(at, kId3v2HeaderSize));
  }
  // A frame sync inside the ID3v1 tag is no audio.
  const std::uint64_t end = HasTag(info) ? size - kTagSize : size;
  if (const std::optional<std::uint64_t> frame = FindFrameHeader(file, at, end))
    info.headerBits = HeaderBits(file.ReadAt(*frame, kHeaderSize));
}

}  // namespace

MpegInfo ReadMpegInfo(InputFile& file) {
  MpegInfo info;
  const std::uint64_t size = file.Size();
  if (size >= kTagSize) {
    info.tag = file.ReadAt(size - kTagSize, kTagSize);
    if (info.tag.size() != kTagSize) info.tag.clear();
  }
  // The RIFF test looks at whatever opens the file, so a short file simply
  // fails the frame-sync test later.
  const std::string start = file.ReadAt(0, kHeaderSize);
  const std::uint64_t audioStart = EqualIgnoringAsciiCase(start, "RIFF") ? kRiffHeaderSize : 0;
  if (const std::optional<Id3v2Header> id3v2 =
          ParseId3v2Header(file.ReadAt(audioStart, kId3v2HeaderSize))) {
    ReadBehindId3v2(file, audioStart, *id3v2, info);
  } else {
    info.headerBits = HeaderBits(file.ReadAt(audioStart, kHeaderSize));
  }
  return info;
}

bool HasFrameSync(const MpegInfo& info) {
  return info.headerBits.size() == 32 && info.headerBits.starts_with("11111111111");
}

std::string FieldText(const MpegInfo& info, TagField field) {
  if (!HasTag(info)) return std::string(kUnknown);
  const FieldPlace place = PlaceOf(field);
  std::string text = CleanField(std::string_view(info.tag).substr(place.offset, place.width));
  return text.empty() ? std::string(kUnknown) : text;
}

bool IsKnown(std::string_view fieldText) { return !EqualIgnoringAsciiCase(fieldText, kUnknown); }

std::optional<std::string_view> Genre(const MpegInfo& info) {
  if (!HasTag(info)) return std::nullopt;
  return GenreName(static_cast<unsigned char>(info.tag[kGenreOffset]));
}

std::string_view ChannelMode(const MpegInfo& info) {
  static constexpr std::string_view kModes[4] = {"Stereo", "Joint Stereo", "Dual Channel",
                                                 "Mono :-("};
  // Only a header that passed the frame-sync test has all 32 bits.
  if (info.headerBits.size() != 32) return kModes[0];
  const int mode = (info.headerBits[24] - '0') * 2 + (info.headerBits[25] - '0');
  return kModes[mode];
}

}  // namespace arbolet::melodex
