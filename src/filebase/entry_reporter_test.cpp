/*
 * Tests the names EntryReporter builds by catching the entries it hands to a callback: the marker,
 * the separators, the length limit, joined parts and volume marks.
 */
#include "filebase/entry_reporter.h"

#include <gtest/gtest.h>

#include "filebase/filebase_test_support.h"

namespace arbolet {
namespace {

std::string Reported(Encryption encryption, std::initializer_list<std::string_view> parts) {
  std::string name;
  const ArchiveReport report = [&](const ArchiveEntry& entry) { name = entry.Name; };
  EntryReporter(report).Report(encryption, parts, 0, 0, 0);
  return name;
}

TEST(EntryReporter, NamesAreNormalized) {
  struct Case {
    Encryption encryption;
    std::string path;
    std::string name;
  };
  // Only one leading separator is dropped, and the marker goes with it, so "//twice" keeps a
  // backslash. Of 300 x's, 256 are gathered after the marker and the cut to 255 leaves 254; behind
  // a slash 255 are gathered, and all stay once the marker and the slash are gone.
  const Case cases[] = {
      {Encryption::kPlain, "FILE_ID.DIZ", " FILE_ID.DIZ"},
      {Encryption::kEncrypted, "FILE_ID.DIZ", "*FILE_ID.DIZ"},
      {Encryption::kPlain, "docs/sub/a.txt", " docs\\sub\\a.txt"},
      {Encryption::kPlain, "/FILE_ID.DIZ", "FILE_ID.DIZ"},
      {Encryption::kEncrypted, "\\FILE_ID.DIZ", "FILE_ID.DIZ"},  // the marker goes too
      {Encryption::kPlain, "//twice", "\\twice"},
      {Encryption::kPlain, "", " "},
      {Encryption::kPlain, std::string(300, 'x'), " " + std::string(254, 'x')},
      {Encryption::kPlain, "/" + std::string(300, 'x'), std::string(255, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ(Reported(c.encryption, {c.path}), c.name) << c.path;
}

TEST(EntryReporter, PartsAreJoinedAndHeldTo255Characters) {
  EXPECT_EQ(Reported(Encryption::kPlain, {"docs", "\\", "a.txt"}), " docs\\a.txt");
  // The directory alone fills the room for gathering, so "a.txt" is never reached.
  const std::string long_directory(100000, 'd');
  EXPECT_EQ(Reported(Encryption::kPlain, {long_directory, "a.txt"}), " " + std::string(254, 'd'));
}

TEST(EntryReporter, VolumeMarksHaveNoMarker) {
  ArchiveEntry reported;
  const ArchiveReport report = [&](const ArchiveEntry& entry) { reported = entry; };
  EntryReporter(report).ReportMark("Up", 0x00210000);
  EXPECT_EQ(reported, (ArchiveEntry{"Up", 0x00210000, 0, 0}));
}

}  // namespace
}  // namespace arbolet
