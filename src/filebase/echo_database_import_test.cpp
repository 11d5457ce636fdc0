#include "filebase/echo_database_import.h"

#include <gtest/gtest.h>

#include "config/area_control_file.h"
#include "filebase/import_test_support.h"
#include "shell/catalogue.h"
#include "text/error.h"

namespace arbolet {
namespace {

using import_testing::EchoLink;
using import_testing::EchoRecord;
using import_testing::ImportNode;
using import_testing::IndexBytes;
using import_testing::RecordBytes;
using import_testing::RecordingInterface;
using namespace echo_database;

FtnAddress A(const char* text) { return FtnAddress::Parse(text); }

class EchoDatabaseImport : public ::testing::Test {
 protected:
  void SetUp() override {
    util_ = node_.Directory("files/util");
    fresh_ = node_.Directory("files/fresh");
  }

  // The database and its index as files; the database's path.
  std::string Files(const std::string& records, const std::string& index) {
    node_.Write("fix/Fareas.Idx", index);
    return node_.Write("fix/Fareas.Fix", records);
  }
  ImportCounts Import(const std::string& database) {
    return ImportEchoDatabase(node_.config, node_.base, database, ui_);
  }

  // Four echoes: one with three links (one no link of the node), a
  // passthrough one whose directory is ignored, one whose lengths say more
  // than their fields hold, and one whose link list fills its room.
  std::vector<RecordBytes> Records() const {
    std::vector<RecordBytes> records;
    // The list ends at an entry of zone 0 (whatever else it holds); the
    // entry after it is not read.
    records.push_back(EchoRecord("UTIL.NEW", util_, 0,
                                 {{2, 5020, 10, 0, 3}, {2, 5020, 11, 0, 1}, {2, 5020, 99, 0, 2}, {0, 5020, 12, 0, 3},
                                  {2, 5020, 11, 0, 2}}));
    records.push_back(EchoRecord("PASS.THRU", util_, kPassthrough | 1, {{2, 5020, 11, 0, 1}}));
    // The tag fills its 110 characters and says 255; the directory, with
    // "/." steps up to its 123 characters, says 255 too: read beyond its
    // field it would take in the first link's bytes.
    std::string padded = fresh_;
    while (padded.size() + 2 <= kDirectoryRoom) padded += "/.";
    padded.resize(kDirectoryRoom, '/');
    RecordBytes overlong = EchoRecord(std::string(kTagRoom, 'T'), padded, 0, {{2, 5020, 10, 0, 1}});
    overlong.Text(kTag, std::string(kTagRoom, 'T'), 255).Text(kDirectory, padded, 255);
    records.push_back(overlong);
    std::vector<EchoLink> full(kLinkCount, EchoLink{2, 5020, 10, 0, 1});
    full.back() = EchoLink{2, 5020, 11, 0, 2};
    records.push_back(EchoRecord("FULL.LIST", "", kPassthrough, full));
    return records;
  }

  ImportNode node_;
  RecordingInterface ui_;
  std::string util_, fresh_;
};

TEST_F(EchoDatabaseImport, TheIndexedRecordsBecomeEchoesWithTheirLinks) {
  // Record 3 twice, a number past the end, and a partial last index record.
  const std::string index = IndexBytes({0, 1, 2, 3, 3, 9}, kLayout.IndexRecordSize, kLayout.NumberOffset);
  const std::string database = Files(import_testing::Concatenated(Records()), index + std::string(20, '\x01'));
  const ImportCounts counts = Import(database);
  EXPECT_EQ(counts.Added, 4);
  EXPECT_EQ(counts.Skipped, 1);
  EXPECT_EQ(counts.Refused, 1);

  const FileEcho* util = node_.base.FindEcho("UTIL.NEW");
  ASSERT_TRUE(util && util->Area);
  EXPECT_EQ(util->Area->Name, "FileEcho: UTIL.NEW");
  EXPECT_EQ(util->Area->DLPath, DirectorySet{util_ + "/"});
  EXPECT_EQ(util->Uplinks, AddressSet{A("2:5020/10")});
  EXPECT_EQ(util->Downlinks, (AddressSet{A("2:5020/10"), A("2:5020/11")}));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1291, {"2:5020/99", "UTIL.NEW"})));
  // The list ended at its first zone 0: neither that entry nor the one
  // after it was taken.
  EXPECT_FALSE(node_.Logged("? " + FormatText(1291, {"0:5020/12", "UTIL.NEW"})));

  const FileEcho* pass = node_.base.FindEcho("PASS.THRU");
  ASSERT_TRUE(pass);
  EXPECT_EQ(pass->Area, nullptr);
  EXPECT_EQ(pass->Downlinks, AddressSet{A("2:5020/11")});

  const FileEcho* overlong = node_.base.FindEcho(std::string(kTagRoom, 'T'));
  ASSERT_TRUE(overlong && overlong->Area);
  EXPECT_EQ(overlong->Area->DLPath, DirectorySet{fresh_ + "/"});
  EXPECT_EQ(overlong->Downlinks, AddressSet{A("2:5020/10")});

  // The last entry of a list without an end mark is read, nothing after it.
  const FileEcho* full = node_.base.FindEcho("FULL.LIST");
  ASSERT_TRUE(full);
  EXPECT_EQ(full->Uplinks, AddressSet{A("2:5020/11")});
  EXPECT_EQ(full->Downlinks, AddressSet{A("2:5020/10")});

  EXPECT_TRUE(node_.Logged("? " + FormatText(1292, {9, database})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1293, {node_.Path("fix/Fareas.Idx")})));
  EXPECT_TRUE(node_.Logged("* " + FormatText(470, {database})));
  EXPECT_TRUE(node_.Logged("* " + FormatText(1287, {4, 1, 1})));
  EXPECT_EQ(ui_.Shown, std::vector<std::string>{FormatText(470, {database})});
  EXPECT_EQ(ui_.Total, static_cast<std::int64_t>(index.size() + 20));
  EXPECT_EQ(ui_.Positions.back(), static_cast<std::int64_t>(index.size()));
  EXPECT_NO_THROW(node_.ControlFileText());
}

TEST_F(EchoDatabaseImport, ASecondImportAddsNothing) {
  const std::string index = IndexBytes({0, 1, 2, 3}, kLayout.IndexRecordSize, kLayout.NumberOffset);
  const std::string database = Files(import_testing::Concatenated(Records()), index);
  Import(database);
  const std::string first = node_.ControlFileText();
  node_.base.Modified = false;
  const ImportCounts again = Import(database);
  EXPECT_EQ(again.Added, 0);
  EXPECT_EQ(again.Skipped, 4);
  EXPECT_EQ(node_.ControlFileText(), first);
  EXPECT_FALSE(node_.base.Modified);
}

TEST_F(EchoDatabaseImport, ARecordCutByTheEndOfATruncatedDatabaseIsRefusedUnread) {
  std::string records = import_testing::Concatenated(Records());
  records.resize(records.size() - 1);
  const std::string index = IndexBytes({3, 0, 1, 2}, kLayout.IndexRecordSize, kLayout.NumberOffset);
  const std::string database = Files(records, index);
  const ImportCounts counts = Import(database);
  EXPECT_EQ(counts.Added, 3);
  EXPECT_EQ(counts.Refused, 1);
  EXPECT_FALSE(node_.base.FindEcho("FULL.LIST"));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1292, {3, database})));
}

TEST_F(EchoDatabaseImport, TagsThatCannotBeKeptAreRefusedAndTheRestGoesOn) {
  // A directory that names no place of its own: a DOS path here, on Windows
  // one relative to the drive's current directory.
#ifdef _WIN32
  const std::string not_absolute = "C:FILES\\DOS\\";
#else
  const std::string not_absolute = "C:\\FILES\\DOS\\";
#endif
  std::vector<RecordBytes> records;
  records.push_back(EchoRecord("", util_, 0, {}));
  records.push_back(EchoRecord("TWO WORDS", util_, 0, {}));
  records.push_back(EchoRecord("..", util_, 0, {}));
  records.push_back(EchoRecord("CTRL\x07", util_, 0, {}));
  records.push_back(EchoRecord("GOOD", util_, 0, {}));
  records.push_back(EchoRecord("DOS", not_absolute, 0, {}));
  const std::string database =
      Files(import_testing::Concatenated(records), IndexBytes({0, 1, 2, 3, 4, 5}, kLayout.IndexRecordSize,
                                                               kLayout.NumberOffset));
  const ImportCounts counts = Import(database);
  EXPECT_EQ(counts.Added, 1);
  EXPECT_EQ(counts.Refused, 5);
  EXPECT_TRUE(node_.Logged("? " + FormatText(1289, {"", GetText(1240)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1289, {"TWO WORDS", GetText(1296)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1289, {"..", GetText(1283)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1289, {"DOS", GetText(1290)})));
  // A control character reaches the log as "?", never as itself.
  EXPECT_TRUE(node_.Logged("? " + FormatText(1289, {"CTRL?", GetText(1241)})));
  EXPECT_EQ(node_.base.Echoes().size(), 1u);
  EXPECT_EQ(node_.base.Areas().size(), 1u);
}

// Whatever the bytes say, every whole index record ends as one echo added,
// skipped or refused, and what was added can be saved.
TEST_F(EchoDatabaseImport, DamagedFilesAreReadInsideThemAndEveryIndexRecordIsAccountedFor) {
  std::mt19937 random(23);
  const std::string records = import_testing::Concatenated(Records());
  const std::string index = IndexBytes({0, 1, 2, 3, 1}, kLayout.IndexRecordSize, kLayout.NumberOffset);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    const std::string damaged_index = random() % 2 ? import_testing::Damaged(index, random) : index;
    const std::string database = Files(import_testing::Damaged(records, random), damaged_index);
    AreaBase base;
    const ImportCounts counts = ImportEchoDatabase(node_.config, base, database, ui_);
    EXPECT_EQ(static_cast<std::uint64_t>(counts.Added + counts.Skipped + counts.Refused),
              damaged_index.size() / kLayout.IndexRecordSize);
    EXPECT_EQ(static_cast<std::size_t>(counts.Added), base.Echoes().size());
    EXPECT_NO_THROW(AreaControlFileText(base));
  }
}

TEST_F(EchoDatabaseImport, TheIndexIsFoundInAnyLetterCase) {
  node_.Write("fix/FAREAS.IDX", IndexBytes({0}, kLayout.IndexRecordSize, kLayout.NumberOffset));
  const std::string database = node_.Write("fix/Fareas.Fix", import_testing::Concatenated(Records()));
  EXPECT_EQ(Import(database).Added, 1);
}

TEST_F(EchoDatabaseImport, AMissingIndexIsReportedByName) {
  const std::string database = node_.Write("fix/Fareas.Fix", import_testing::Concatenated(Records()));
  try {
    Import(database);
    ADD_FAILURE() << "imported";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), FormatText(402, {node_.Path("fix/Fareas.Idx")}));
  }
  EXPECT_TRUE(node_.base.Echoes().empty());
}

}  // namespace
}  // namespace arbolet
