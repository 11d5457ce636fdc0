/*
 * Builds small archives in memory, byte by byte, each with the entries that a listing of it should
 * give. The sizes in the headers are sums of the fields written, so a field added to a header must
 * be added to its sum, and often to the expected entry as well. Expected names begin with "*"
 * where the entry has the flag for encryption and with a blank otherwise; they use backslashes,
 * and a directory that is listed ends in one. CRC fields are written as 0, not computed.
 */
#include "filebase/archive_fixtures.h"

#include "filebase/filebase_test_support.h"
#include "platform/clock.h"

namespace arbolet {
namespace {

// The fixture time as seconds since 1970 (local, no time zone).
constexpr std::uint32_t kFixtureSeconds = 1044448496;

// Every entry is expected at kFixtureTime, so a format that keeps time in another form must be
// given the same moment.
ArchiveEntry Entry(std::string name, std::uint32_t size, std::uint32_t packed) {
  return {std::move(name), kFixtureTime, size, packed};
}

}  // namespace

ArchiveFixture Rar1Fixture() {
  ArchiveFixture f{"RAR 1.x", {}, {}};
  ByteWriter w;
  w.Text("RE~^").U16(7).U8(0x02).U16(5).Text("notes");  // with an archive comment
  const auto file = [&](std::uint8_t attribute, std::uint8_t flags, const std::string& name,
                        const std::string& data, std::uint32_t size) {
    // The 21 is the fixed part up to the name: 4+4+2+2+4 and five single bytes.
    w.U32(data.size()).U32(size).U16(0).U16(21 + name.size()).U32(kFixtureTime);
    w.U8(attribute).U8(flags).U8(15).U8(name.size()).U8(0);
    // These five bytes are not in the header size written above, so a reader has to skip them
    // separately to find the name.
    if (flags & 0x08) w.U16(3).Text("cmt");
    w.Text(name).Text(data);
  };
  file(0x20, 0x08, "DOCS\\FILE_ID.DIZ", "pack", 10);
  file(0x10, 0x00, "DOCS", "", 0);
  file(0x20, 0x04, "secret.txt", "xy", 7);
  f.Bytes = w.Bytes();
  f.Expected = {Entry(" DOCS\\FILE_ID.DIZ", 10, 4), Entry(" DOCS\\", 0, 0),
                Entry("*secret.txt", 7, 2)};
  return f;
}

ArchiveFixture Rar2Fixture() {
  ArchiveFixture f{"RAR 2.x", {}, {}};
  ByteWriter w;
  // The length is given because the marker ends in a zero byte, which would otherwise be lost as
  // the end of the literal.
  w.Text(std::string("Rar!\x1a\x07\x00", 7));
  w.U16(0).U8(0x73).U16(0x02).U16(13).Zeros(6);       // archive block, comment follows
  w.U16(0).U8(0x75).U16(0).U16(7 + 5).Text("notes");  // the comment block
  const auto file = [&](std::uint16_t flags, std::uint32_t attribute, const std::string& name,
                        const std::string& data, std::uint32_t size) {
    // 7 bytes of block start, 25 of file fields, the name and 4 extra bytes after it. The name
    // must therefore be taken by its own length, not up to the header's end. Flag 0x8000 says that
    // the first field after the start, here the data size, counts bytes beyond the header.
    w.U16(0).U8(0x74).U16(flags | 0x8000).U16(7 + 25 + name.size() + 4);
    w.U32(data.size()).U32(size).U8(0).U32(0).U32(kFixtureTime).U8(20).U8(0x30);
    w.U16(name.size()).U32(attribute).Text(name).U32(0x11111111).Text(data);
  };
  file(0, 0x20, "docs/FILE_ID.DIZ", "abc", 9);
  // The size 13 is 7+4+2 and leaves out the five data bytes. Flag 0x8000 is not set, so they are
  // skipped only by a reader that knows this block type.
  w.U16(0).U8(0x77).U16(0).U16(13).U32(5).U16(0).Text("sub..");  // sub block and its data
  w.U16(0).U8(0x7a).U16(0x8000).U16(11).U32(6).Text("added!");   // a block with added size
  file(0, 0x10, "docs", "", 0);
  file(0x04, 0x20, "secret.txt", "xy", 7);
  w.U16(0).U8(0x7b).U16(0).U16(7);  // an unknown block, skipped by its size
  w.U16(0).U8(0x78).U16(0).U16(7);  // the recovery record ends the listing
  // Stands after the block that ends the listing and is not in Expected, so a reader that goes on
  // too far is noticed.
  file(0, 0x20, "never.txt", "z", 1);
  f.Bytes = w.Bytes();
  f.Expected = {Entry(" docs\\FILE_ID.DIZ", 9, 3), Entry(" docs\\", 0, 0),
                Entry("*secret.txt", 7, 2)};
  return f;
}

ArchiveFixture ZooFixture() {
  ArchiveFixture f{"ZOO", {}, {}};
  ByteWriter w;
  // The header is 34 bytes long, so 34 is the offset of the first entry, and 0xffffffde is -34 in
  // 32 bits.
  w.Text("ZOO 2.10 Archive.\x1a").Zeros(2).U32(0xfdc4a7dc).U32(34).U32(0xffffffde).U8(2).U8(1);
  const auto entry = [&](const std::string& short_name, const std::string& long_name,
                         const std::string& directory, const std::string& data, bool last) {
    const std::size_t at = w.Size();
    w.U32(0xfdc4a7dc).U8(2).U8(0);
    // Each entry takes 128 bytes with its data right behind: the first starts at 34, its data at
    // 162, and after 6 bytes of data the next entry at 168. Offsets of 0 mark the last one.
    w.U32(last ? 0 : at + 128 + data.size()).U32(last ? 0 : at + 128);
    w.U16(last ? 0 : kFixtureTime >> 16).U16(last ? 0 : kFixtureTime & 0xffff).U16(0);
    w.U32(data.size() * 2).U32(data.size()).U8(2).U8(1).U8(0).U8(0).U32(0).U16(0);
    std::string name_field = short_name;
    name_field.resize(13, '\0');
    w.Text(name_field).U16(0).U8(127).U16(0);
    // The two lengths count the closing zero, and 0 means that the field is absent.
    w.U8(long_name.empty() ? 0 : long_name.size() + 1);
    w.U8(directory.empty() ? 0 : directory.size() + 1);
    if (!long_name.empty()) w.Text(long_name).U8(0);
    if (!directory.empty()) w.Text(directory).U8(0);
    // 58 bytes stand before the long name and the directory, so the two with their zeros may take
    // at most 70; beyond that the unsigned padding count would wrap around.
    w.Zeros(at + 128 - w.Size()).Text(data);
  };
  entry("FILE_ID.DIZ", "", "", "packed", false);
  // The listing is expected to join the directory with the short name, not with the long one.
  entry("README.TXT", "readme.txt", "docs/old", "rd", false);
  entry("", "", "", "", true);
  f.Bytes = w.Bytes();
  f.Expected = {Entry(" FILE_ID.DIZ", 12, 6), Entry(" docs\\old\\README.TXT", 4, 2)};
  return f;
}

ArchiveFixture HaFixture() {
  ArchiveFixture f{"HA", {}, {}};
  const std::string long_name(100, 'n');
  ByteWriter w;
  // The count of 2 is what ends the listing, since other bytes follow the last entry.
  w.Text("HA").U16(2);
  const auto entry = [&](const std::string& path, const std::string& name, const std::string& data,
                         std::uint32_t size) {
    // HA keeps the time as seconds since 1970, hence the second constant for the same moment.
    w.U8(0x21).U32(data.size()).U32(size).U32(0).U32(kFixtureSeconds);
    w.Text(path).U8(0).Text(name).U8(0).U8(2).U16(0x20).Text(data);
  };
  entry("docs\xffold\xff", "FILE_ID.DIZ", "hap", 8);
  // A name of 100 characters is expected back cut to 79.
  entry("", long_name, "", 0);
  f.Bytes = w.Bytes() + "trailing bytes after the last entry";
  f.Expected = {Entry(" docs\\old\\FILE_ID.DIZ", 8, 3), Entry(" " + long_name.substr(0, 79), 0, 0)};
  return f;
}

ArchiveFixture SchFixture() {
  ArchiveFixture f{"SCh", {}, {}};
  ByteWriter w;
  const auto file = [&](const std::string& name, const std::string& data, std::uint32_t size) {
    // The block size covers everything from the tag on, 24 bytes plus name and data. It is also
    // the packed size expected: 24+11+3 = 38 for the first file, though its data is 3 bytes.
    w.Text("SChF").U32(24 + name.size() + data.size()).U32(size).U32(0).U32(kFixtureTime);
    w.U16(0x20).U16(name.size()).Text(name).Text(data);
  };
  const auto enter = [&](const std::string& name) {
    w.Text("SChD").U32(0).U8(0x10).U8(name.size()).Text(name);
  };
  file("FILE_ID.DIZ", "sch", 5);
  enter("DOCS");
  file("A.TXT", "a", 1);
  enter("OLD");
  file("B.TXT", "bb", 2);
  // Goes up one level, so C.TXT lands in DOCS again; the next one leads back to the top for D.TXT.
  w.Text("SChd");
  file("C.TXT", "", 0);
  w.Text("SChd");
  file("D.TXT", "d", 1);
  w.Text("SChd");  // leaves the archive's own level
  file("NEVER.TXT", "", 0);
  f.Bytes = w.Bytes();
  const std::uint32_t header = 24;
  f.Expected = {Entry(" FILE_ID.DIZ", 5, header + 11 + 3), Entry(" DOCS\\A.TXT", 1, header + 5 + 1),
                Entry(" DOCS\\OLD\\B.TXT", 2, header + 5 + 2), Entry(" DOCS\\C.TXT", 0, header + 5),
                Entry(" D.TXT", 1, header + 5 + 1)};
  return f;
}

ArchiveFixture LmFixture() {
  ArchiveFixture f{"LM", {}, {}};
  ByteWriter w;
  w.Text("LM\x1a").Zeros(7).U16(5 + 3).Text("cmt").Zeros(5).U8(0);  // header with a comment
  const auto file = [&](std::uint8_t attribute, const std::string& name, std::uint32_t size) {
    // Counts the record from its first byte: 25 fixed bytes, the name and its zero. No packed data
    // is written between records; the packed size is only a number, 20 for a size of 40.
    const std::size_t record_size = 25 + name.size() + 1;
    w.U8(0x01).U8(0).U16(record_size).Zeros(2).U32(kFixtureTime).U8(attribute).Zeros(2);
    w.U32(size).U32(size / 2).Zeros(4).Text(name).U8(0);
  };
  const auto directory = [&](const std::string& name) {
    w.U8(0x80).U8(0).U16(4 + name.size() + 1).Text(name).U8(0);
  };
  file(0x20, "FILE_ID.DIZ", 40);
  // Holds for the records after it, so README.TXT is expected under DOCS and FILE_ID.DIZ is not.
  directory("DOCS");
  file(0x10, "OLD", 0);  // a directory entry, not reported
  file(0x20, "README.TXT", 10);
  w.U8(0).U8(0).U16(0);  // the end
  f.Bytes = w.Bytes();
  f.Expected = {Entry(" FILE_ID.DIZ", 40, 20), Entry(" DOCS\\README.TXT", 10, 5)};
  return f;
}

ArchiveFixture LzhDirectoryFixture() {
  ArchiveFixture f{"LZH level 1 with a directory header", {}, {}};
  ByteWriter w;
  const std::string directory = "DOCS\xff";
  const std::string name = "FILE_ID.DIZ";
  const std::string data = "lzh!";
  // Type byte, directory and the size of the next extended header: 1+5+2 = 8. Level 1 adds this to
  // the packed size, so 8+4 = 12 is expected for 4 bytes of data.
  const std::size_t extended = 1 + directory.size() + 2;
  // The first byte leaves out itself and the byte after it.
  w.U8(25 + name.size()).U8(0).Text("-lh0-").U32(extended + data.size()).U32(data.size());
  w.U32(kFixtureTime).U8(0x20).U8(1).U8(name.size()).Text(name).U16(0).U8('M').U16(extended);
  w.U8(2).Text(directory).U16(0).Text(data);
  // A level-0 header follows.
  const std::string other = "OTHER.TXT";
  w.U8(22 + other.size()).U8(0).Text("-lh5-").U32(1).U32(3).U32(kFixtureTime).U8(0x20).U8(0);
  w.U8(other.size()).Text(other).U16(0).Text("o").U8(0);
  f.Bytes = w.Bytes();
  f.Expected = {Entry(" DOCS\\FILE_ID.DIZ", 4, static_cast<std::uint32_t>(extended + 4)),
                Entry(" OTHER.TXT", 3, 1)};
  return f;
}

ArchiveFixture LzhLevelTwoFixture() {
  ArchiveFixture f{"LZH level 2 with name and directory headers", {}, {}};
  ByteWriter w;
  const std::string name = "FILE_ID.DIZ", directory = "DOCS\xff", data = "lzh2";
  // Level 2 counts the whole header, its own size field included: 26+5+14+8 = 53. The packed size
  // is the data alone, unlike in level 1.
  const std::size_t header_size = 26 + (1 + 2 + 2) + (1 + name.size() + 2) + (1 + directory.size() + 2);
  // Level 2 keeps seconds since 1970 instead of a DOS time, and the listing has to come back to
  // kFixtureTime.
  const auto seconds = static_cast<std::uint32_t>(platform::SecondsFromDosTime(kFixtureTime));
  w.U16(header_size).Text("-lh0-").U32(data.size()).U32(data.size()).U32(seconds).U8(0x20).U8(2);
  w.U16(0).U8('U').U16(1 + 2 + 2);
  // Each extended header ends with the size of the next, so the chain reads 5, 14, 8 and then 0 to
  // close it.
  w.U8(0).U16(0).U16(1 + name.size() + 2);  // the header's CRC first, as lha writes it
  w.U8(1).Text(name).U16(1 + directory.size() + 2);
  w.U8(2).Text(directory).U16(0);
  w.Text(data);
  // A level-0 header follows.
  const std::string other = "OTHER.TXT";
  w.U8(22 + other.size()).U8(0).Text("-lh5-").U32(1).U32(3).U32(kFixtureTime).U8(0x20).U8(0);
  w.U8(other.size()).Text(other).U16(0).Text("o").U8(0);
  f.Bytes = w.Bytes();
  f.Expected = {Entry(" DOCS\\FILE_ID.DIZ", 4, 4), Entry(" OTHER.TXT", 3, 1)};
  return f;
}

// A new fixture reaches the users of this list only once it is added here.
std::vector<ArchiveFixture> AllFixtures() {
  return {Rar1Fixture(), Rar2Fixture(), ZooFixture(),         HaFixture(),
          SchFixture(),  LmFixture(),   LzhDirectoryFixture(), LzhLevelTwoFixture()};
}

// A zip of one stored entry whose offsets count from the start of a larger file in which it begins
// at `at`; 0 gives an ordinary zip. With `at` 100, name "a" and contents "xyz", the central
// directory is 34 bytes in and recorded as 134. The offsets are 32-bit fields, so the sum must fit
// in them.
std::string ZipPlacedAt(std::uint64_t at, const std::string& name, const std::string& contents) {
  ByteWriter w;
  w.Text("PK\x03\x04").U16(10).U16(0).U16(0).U32(kFixtureTime).U32(0);
  w.U32(contents.size()).U32(contents.size()).U16(name.size()).U16(0).Text(name).Text(contents);
  const std::size_t central = w.Size();
  w.Text("PK\x01\x02").U16(10).U16(10).U16(0).U16(0).U32(kFixtureTime).U32(0);
  w.U32(contents.size()).U32(contents.size()).U16(name.size()).U16(0).U16(0).U16(0).U16(0);
  w.U32(0).U32(at).Text(name);
  const std::size_t central_size = w.Size() - central;
  w.Text("PK\x05\x06").U16(0).U16(0).U16(1).U16(1).U32(central_size).U32(at + central).U16(0);
  return w.Bytes();
}

// An ARC archive of one entry and the end mark 1A 00. The name field is 13 bytes, so a longer name
// is cut; the date, the high half of kFixtureTime, goes before the time.
std::string ArcOf(const std::string& name, const std::string& contents) {
  ByteWriter w;
  std::string name_field = name;
  name_field.resize(13, '\0');
  w.U8(0x1a).U8(2).Text(name_field).U32(contents.size()).U16(kFixtureTime >> 16);
  w.U16(kFixtureTime & 0xffff).U16(0).U32(contents.size()).Text(contents).U8(0x1a).U8(0);
  return w.Bytes();
}

}  // namespace arbolet
