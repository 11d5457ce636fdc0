/*
 * Sets up a small node for the import tests and builds the databases they import as raw bytes.
 * EchoRecord and NodeRecord start from a zero-filled record of the layout's size and write each
 * field at its offset through RecordBytes. Concatenated joins such records into one image,
 * IndexBytes makes an index, and Damaged spoils an image using the caller's random generator.
 */
#include "filebase/import_test_support.h"

#include <filesystem>

#include "config/area_control_file.h"
#include "filebase/echo_database_import.h"
#include "filebase/link_database_import.h"
#include "ftn/ftn_address.h"
#include "shell/test_support.h"

namespace arbolet::import_testing {

ImportNode::ImportNode() {
  testing_support::OpenBuiltCatalogue();
  config.PrimaryAddr = FtnAddress::Parse("2:5020/1");
  SetBaseAddress(config.PrimaryAddr);
  for (const char* address : {"2:5020/10", "2:5020/11"}) {
    Link link;
    link.Address = FtnAddress::Parse(address);
    link.Password = "secret";
    config.AddLink(link);
  }
}

// The base address set by the constructor lives outside this object, so it is reset here or it
// would carry over into later tests.
ImportNode::~ImportNode() { SetBaseAddress({}); }

std::string ImportNode::Directory(const std::string& name) const {
  std::filesystem::create_directories(Path(name));
  return Path(name);
}

std::string ImportNode::ControlFileText() const { return AreaControlFileText(base); }

// The other writers set their numbers and length bytes through this one, so a wrong offset raises
// std::out_of_range instead of writing past the record.
RecordBytes& RecordBytes::U8(std::size_t offset, std::uint8_t value) {
  bytes_.at(offset) = static_cast<char>(value);
  return *this;
}

// Low byte first: 5020 is 0x139C and is stored as 9C 13.
RecordBytes& RecordBytes::U16(std::size_t offset, std::uint16_t value) {
  U8(offset, static_cast<std::uint8_t>(value & 0xFF));
  return U8(offset + 1, static_cast<std::uint8_t>(value >> 8));
}

// With length 200 and the text "AB", the byte says 200 but only two characters follow. The copy
// stops at the record's end, not at the field's, so an overlong text runs on into the fields
// behind it until they are written in turn.
RecordBytes& RecordBytes::Text(std::size_t offset, const std::string& text, int length) {
  U8(offset, static_cast<std::uint8_t>(length >= 0 ? length : static_cast<int>(text.size())));
  for (std::size_t i = 0; i < text.size() && offset + 1 + i < bytes_.size(); ++i) bytes_[offset + 1 + i] = text[i];
  return *this;
}

std::string IndexBytes(const std::vector<std::uint16_t>& numbers, std::size_t record_size,
                       std::size_t number_offset) {
  std::string bytes;
  for (std::uint16_t number : numbers) {
    RecordBytes record(record_size);
    // The filler gives a reader that takes the number from too early a place 0xAAAA instead of a
    // believable zero.
    for (std::size_t i = 0; i < number_offset; ++i) record.U8(i, 0xAA);
    record.U16(number_offset, number);
    bytes += record.Bytes();
  }
  return bytes;
}

RecordBytes EchoRecord(const std::string& tag, const std::string& directory, std::uint16_t flags,
                       const std::vector<EchoLink>& links) {
  using namespace echo_database;
  RecordBytes record(kLayout.RecordSize);
  record.Text(kTag, tag).U16(kFlags, flags).Text(kDirectory, directory);
  // Slots without a link stay zero; a link that would lie past the record's end raises through
  // at().
  for (std::size_t i = 0; i < links.size(); ++i) {
    const std::size_t at = kLinks + i * kLinkSize;
    record.U16(at, links[i].Zone).U16(at + 2, links[i].Net).U16(at + 4, links[i].Node).U16(at + 6, links[i].Point);
    record.U8(at + 8, links[i].Flags);
  }
  return record;
}

RecordBytes NodeRecord(const NodeRecordFields& f) {
  using namespace link_database;
  RecordBytes record(kLayout.RecordSize);
  record.U16(0, f.Zone).U16(2, f.Net).U16(4, f.Node).U16(6, f.Point);
  record.Text(kName, f.Name).Text(kPassword, f.Password);
  // Written after the texts, so that an overlong Name or Password cannot cover these bytes.
  record.U8(kNotifyAt, f.Notify).U8(kFlavourAt, f.Flavour).U8(kNotifyTooAt, f.NotifyToo).U8(kAutoCreateAt, f.AutoCreate);
  return record;
}

std::string Damaged(std::string bytes, std::mt19937& random) {
  // Gives 0 to limit - 1. Zero is handled apart because limit - 1 would wrap round to the largest
  // size_t.
  const auto below = [&](std::size_t limit) {
    return limit == 0 ? std::size_t(0) : std::uniform_int_distribution<std::size_t>(0, limit - 1)(random);
  };
  switch (below(3)) {
    case 0:
      // Makes 1 to 40 changes, which may hit one place twice; an empty string has no place to
      // change and is left alone.
      for (std::size_t n = 1 + below(40); n > 0 && !bytes.empty(); --n)
        bytes[below(bytes.size())] = static_cast<char>(below(256));
      break;
    // The new length runs from 0 to the full size, so the result may be empty or not cut at all.
    case 1: bytes.resize(below(bytes.size() + 1)); break;
    default:
      for (std::size_t n = 1 + below(3000); n > 0; --n) bytes += static_cast<char>(below(256));
      break;
  }
  return bytes;
}

std::string Concatenated(const std::vector<RecordBytes>& records) {
  std::string bytes;
  for (const RecordBytes& record : records) bytes += record.Bytes();
  return bytes;
}

}  // namespace arbolet::import_testing
