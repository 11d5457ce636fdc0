#include "melodex/id3v2_tag.h"

#include <algorithm>

#include "melodex/clean_field.h"
#include "melodex/id3v2_genre.h"
#include "melodex/id3v2_text.h"

namespace arbolet::melodex {

namespace {

constexpr unsigned char kUnsynchronised = 0x80;
constexpr unsigned char kExtendedHeader = 0x40;
constexpr unsigned char kCompressed22 = 0x40;
constexpr unsigned char kFooter = 0x10;
constexpr std::size_t kFooterSize = 10;

// A text frame is read no further than this: the first string of a field
// of kId3v2FieldLimit characters fits many times over in any encoding.
constexpr std::size_t kFrameReadLimit = 4096;
// A tag unsynchronised as a whole (2.2, 2.3) is undone in memory, from no
// more than its first bytes: text frames come first in every tagger's
// tags, pictures after them.
constexpr std::size_t kUnsynchronisedReadLimit = 4 << 20;
// Real tags hold tens of frames; a tag of a hundred thousand empty frames
// would only cost time.
constexpr int kFrameLimit = 4096;

unsigned char Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

std::uint32_t BigEndian(std::string_view bytes, std::size_t at, std::size_t count) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < count; ++i) value = value << 8 | Byte(bytes, at + i);
  return value;
}

bool IsSyncSafe(std::string_view bytes, std::size_t at) {
  for (std::size_t i = 0; i < 4; ++i)
    if (Byte(bytes, at + i) & 0x80) return false;
  return true;
}

std::uint32_t SyncSafe(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 7 | (Byte(bytes, at + i) & 0x7F);
  return value;
}

// Undoes unsynchronisation: every 0xFF 0x00 was a lone 0xFF.
std::string Resynchronise(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out += bytes[i];
    if (Byte(bytes, i) == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == '\0') ++i;
  }
  return out;
}

// The tag's body: read from the file where it is stored as it stands, or
// from memory where it was unsynchronised as a whole.
class TagBody {
 public:
  TagBody(InputFile& file, std::uint64_t start, std::uint64_t size)
      : file_(&file), start_(start), size_(size) {}
  explicit TagBody(std::string bytes) : memory_(std::move(bytes)), size_(memory_.size()) {}

  std::uint64_t Size() const { return size_; }

  // Up to `count` bytes from `at`, never beyond the body.
  std::string Read(std::uint64_t at, std::size_t count) const {
    if (at >= size_) return {};
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, size_ - at));
    if (!file_) return memory_.substr(static_cast<std::size_t>(at), count);
    return file_->ReadAt(start_ + at, count);
  }

 private:
  InputFile* file_ = nullptr;
  std::string memory_;
  std::uint64_t start_ = 0;
  std::uint64_t size_ = 0;
};

struct FrameLayout {
  std::size_t headerSize;
  std::size_t idSize;
};

FrameLayout LayoutOf(unsigned char version) {
  return version == 2 ? FrameLayout{6, 3} : FrameLayout{10, 4};
}

bool IsFrameId(std::string_view id) {
  return std::all_of(id.begin(), id.end(),
                     [](char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Where the frames start: behind the extended header, if there is one.
std::optional<std::uint64_t> FirstFrame(const TagBody& body, const Id3v2Header& header) {
  if (!(header.flags & kExtendedHeader) || header.version == 2) return 0;
  const std::string size = body.Read(0, 4);
  if (size.size() != 4) return std::nullopt;
  // 2.3 counts the extended header without its size field, 2.4 with it.
  const std::uint64_t skip =
      header.version == 3 ? std::uint64_t{4} + BigEndian(size, 0, 4) : SyncSafe(size, 0);
  if (skip > body.Size()) return std::nullopt;
  return skip;
}

// The frame size: 2.4 stores it in seven-bit bytes, but early writers of 2.4
// stored plain 32-bit numbers, which show a byte with its top bit set.
std::uint64_t FrameSize(std::string_view frameHeader, unsigned char version) {
  if (version == 2) return BigEndian(frameHeader, 3, 3);
  if (version == 4 && IsSyncSafe(frameHeader, 4)) return SyncSafe(frameHeader, 4);
  return BigEndian(frameHeader, 4, 4);
}

// The frame's text data with the frame's own flags undone; nothing for a
// compressed or encrypted frame.
std::optional<std::string> FrameData(std::string data, std::string_view frameHeader,
                                     const Id3v2Header& header) {
  if (header.version == 2) return data;
  const unsigned char format = Byte(frameHeader, 9);
  std::size_t skip = 0;
  if (header.version == 3) {
    if (format & 0xC0) return std::nullopt;  // compressed, encrypted
    if (format & 0x20) skip = 1;             // group identifier
  } else {
    if (format & 0x0C) return std::nullopt;  // compressed, encrypted
    if (format & 0x40) skip += 1;            // group identifier
    if (format & 0x01) skip += 4;            // data length indicator
    if ((format & 0x02) || (header.flags & kUnsynchronised)) data = Resynchronise(data);
  }
  if (skip > data.size()) return std::nullopt;
  return data.substr(skip);
}

enum class Wanted { Title, Artist, Album, Year, Genre };

std::optional<Wanted> WantedFrame(std::string_view id) {
  if (id == "TIT2" || id == "TT2") return Wanted::Title;
  if (id == "TPE1" || id == "TP1") return Wanted::Artist;
  if (id == "TALB" || id == "TAL") return Wanted::Album;
  if (id == "TYER" || id == "TDRC" || id == "TYE") return Wanted::Year;
  if (id == "TCON" || id == "TCO") return Wanted::Genre;
  return std::nullopt;
}

std::optional<std::string>& Slot(Id3v2Fields& fields, Wanted wanted) {
  switch (wanted) {
    case Wanted::Title:
      return fields.title;
    case Wanted::Artist:
      return fields.artist;
    case Wanted::Album:
      return fields.album;
    case Wanted::Year:
      return fields.year;
    case Wanted::Genre:
      break;
  }
  return fields.genre;
}

// The field's value from the frame's cleaned text.
std::optional<std::string> Value(Wanted wanted, const std::string& text) {
  if (wanted == Wanted::Genre) return Id3v2Genre(text);
  if (wanted != Wanted::Year) return text;
  // A 2.4 recording time reads "2001-05-12T10:00"; the year is its start.
  std::string year = CleanField(std::string_view(text).substr(0, 4));
  if (year.empty()) return std::nullopt;
  return year;
}

Id3v2Fields ReadFrames(const TagBody& body, const Id3v2Header& header) {
  Id3v2Fields fields;
  const FrameLayout layout = LayoutOf(header.version);
  std::optional<std::uint64_t> at = FirstFrame(body, header);
  if (!at) return fields;
  for (int frame = 0; frame < kFrameLimit; ++frame) {
    if (body.Size() - *at < layout.headerSize) break;
    const std::string frameHeader = body.Read(*at, layout.headerSize);
    if (frameHeader.size() != layout.headerSize) break;
    const std::string_view id = std::string_view(frameHeader).substr(0, layout.idSize);
    // Padding, or bytes that are no frame: the frames end here.
    if (!IsFrameId(id)) break;
    const std::uint64_t size = FrameSize(frameHeader, header.version);
    *at += layout.headerSize;
    if (size > body.Size() - *at) break;
    // The first frame of each kind counts.
    if (const std::optional<Wanted> wanted = WantedFrame(id); wanted && !Slot(fields, *wanted)) {
      const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(size, kFrameReadLimit));
      if (const std::optional<std::string> data =
              FrameData(body.Read(*at, count), frameHeader, header))
        if (const std::optional<std::string> text = Id3v2Text(*data))
          Slot(fields, *wanted) = Value(*wanted, *text);
    }
    *at += size;
  }
  return fields;
}

}  // namespace

void Id3v2Fields::Complete(const Id3v2Fields& other) {
  if (!title) title = other.title;
  if (!artist) artist = other.artist;
  if (!album) album = other.album;
  if (!year) year = other.year;
  if (!genre) genre = other.genre;
}

std::optional<Id3v2Header> ParseId3v2Header(std::string_view bytes) {
  if (bytes.size() < kId3v2HeaderSize || !bytes.starts_with("ID3")) return std::nullopt;
  if (Byte(bytes, 3) == 0xFF || Byte(bytes, 4) == 0xFF || !IsSyncSafe(bytes, 6))
    return std::nullopt;
  Id3v2Header header{.version = Byte(bytes, 3),
                     .flags = Byte(bytes, 5),
                     .bodySize = SyncSafe(bytes, 6),
                     .totalSize = 0};
  const bool footer = header.version == 4 && (header.flags & kFooter);
  header.totalSize = kId3v2HeaderSize + header.bodySize + (footer ? kFooterSize : 0);
  return header;
}

Id3v2Fields ReadId3v2Fields(InputFile& file, std::uint64_t tagStart, const Id3v2Header& header) {
  if (header.version < 2 || header.version > 4) return {};
  if (header.version == 2 && (header.flags & kCompressed22)) return {};
  const std::uint64_t bodyStart = tagStart + kId3v2HeaderSize;
  if (header.version != 4 && (header.flags & kUnsynchronised)) {
    const auto count = static_cast<std::size_t>(
        std::min<std::uint64_t>(header.bodySize, kUnsynchronisedReadLimit));
    return ReadFrames(TagBody(Resynchronise(file.ReadAt(bodyStart, count))), header);
  }
  return ReadFrames(TagBody(file, bodyStart, header.bodySize), header);
}

}  // namespace arbolet::melodex
