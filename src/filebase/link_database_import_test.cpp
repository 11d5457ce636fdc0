/*
 * Runs the link import on small databases written to disk and checks the links, the counts and the
 * log. One shared set of eight records covers the outcomes a record can have, and each test picks
 * from it through the numbers it puts in the index. Further tests repeat an import, damage the
 * bytes at random and cut the database short.
 */
#include "filebase/link_database_import.h"

#include <gtest/gtest.h>

#include "config/config_lines.h"
#include "filebase/import_test_support.h"
#include "shell/catalogue.h"

namespace arbolet {
namespace {

using import_testing::ImportNode;
using import_testing::IndexBytes;
using import_testing::NodeRecord;
using import_testing::NodeRecordFields;
using import_testing::RecordBytes;
using import_testing::RecordingInterface;
using namespace link_database;

class LinkDatabaseImport : public ::testing::Test {
 protected:
  // Writes the index and the database side by side and returns the database's path, which is all
  // the import is given. `tail` goes after the last whole index record, to make a partial one.
  std::string Files(const std::vector<RecordBytes>& records, const std::vector<std::uint16_t>& numbers,
                    const std::string& tail = "") {
    node_.Write("fix/NodeFile.Idx", IndexBytes(numbers, kLayout.IndexRecordSize, kLayout.NumberOffset) + tail);
    return node_.Write("fix/NodeFile.Fix", import_testing::Concatenated(records));
  }
  const Link* Find(const char* address) const { return node_.config.FindLink(FtnAddress::Parse(address)); }

  static NodeRecordFields Fields(std::uint16_t node, std::string password) {
    NodeRecordFields fields;
    fields.Node = node;
    fields.Password = std::move(password);
    return fields;
  }

  // The position in this vector is the number an index uses. Records 0, 1, 2 and 7 can be added, 3
  // has the address of a configured link, 4 has no zone, 5 has no password and 6 has a password
  // with a semicolon, which cannot be stored.
  std::vector<RecordBytes> Records() const {
    std::vector<RecordBytes> records;
    NodeRecordFields bob = Fields(20, "PW20");
    bob.Name = "Bob\x1b[2J";
    bob.Notify = 1;
    bob.Flavour = 2;
    records.push_back(NodeRecord(bob));
    NodeRecordFields direct = Fields(21, "pass, word");
    direct.Flavour = 3;
    // Record 0 sets the first notify byte and this one the second; both must end in the same
    // kNotify flag.
    direct.NotifyToo = 1;
    direct.AutoCreate = 1;
    records.push_back(NodeRecord(direct));
    NodeRecordFields point = Fields(22, "x");
    point.Point = 3;
    point.Flavour = 5;
    records.push_back(NodeRecord(point));
    records.push_back(NodeRecord(Fields(10, "other")));  // a link already
    NodeRecordFields no_zone = Fields(30, "y");
    no_zone.Zone = 0;
    records.push_back(NodeRecord(no_zone));
    records.push_back(NodeRecord(Fields(31, "")));
    records.push_back(NodeRecord(Fields(32, "a;b")));
    // Lengths that say more than their fields hold: the name's 35
    // characters and the password's 54, and not the bytes after them.
    NodeRecordFields long_fields = Fields(33, std::string(kPasswordRoom, 'p'));
    long_fields.Name = std::string(kNameRoom, 'n');
    // A code with no case of its own, which must come out as hold.
    long_fields.Flavour = 7;
    long_fields.Notify = 0;
    RecordBytes overlong = NodeRecord(long_fields);
    // The fields are filled to their full room and the length bytes then claim 255, so a reader
    // that trusted them would run on into the neighbouring fields.
    overlong.Text(kName, long_fields.Name, 255).Text(kPassword, long_fields.Password, 255);
    records.push_back(overlong);
    return records;
  }

  ImportNode node_;
  RecordingInterface ui_;
};

TEST_F(LinkDatabaseImport, NewAddressesBecomeLinksWithTheirPasswordsFlagsAndFlavours) {
  // Eight records take 3104 bytes, while number 40 would start at 15520, so it is refused without
  // being read. The seven extra bytes are less than an index record and bring the warning about
  // the index's size, but no count.
  const std::string database = Files(Records(), {0, 1, 2, 3, 4, 5, 6, 7, 40}, std::string(7, '\0'));
  const ImportCounts counts = ImportLinkDatabase(node_.config, database, ui_);
  // Added are records 0, 1, 2 and 7, and skipped is 3. Refused are 4, 5 and 6 by the import
  // itself, and number 40 by the walk.
  EXPECT_EQ(counts.Added, 4);
  EXPECT_EQ(counts.Skipped, 1);
  EXPECT_EQ(counts.Refused, 4);
  EXPECT_TRUE(node_.config.Modified);

  struct Expected {
    const char* address;
    std::string password;
    std::uint8_t flags;
    std::uint8_t flavour;
  };
  const Expected expected[] = {
      {"2:5020/20", "PW20", kNotify, kCrash},
      {"2:5020/21", "pass, word", kNotify | kAutoCreate, kDirect},
      {"2:5020/22.3", "x", 0, kDirect},
      {"2:5020/33", std::string(kPasswordRoom, 'p'), 0, kHold},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.address);
    const Link* link = Find(e.address);
    ASSERT_TRUE(link);
    EXPECT_EQ(link->Password, e.password);
    EXPECT_EQ(link->Flags, e.flags);
    EXPECT_EQ(link->Flavour, e.flavour);
  }
  EXPECT_EQ(Find("2:5020/10")->Password, "secret");  // the configured link stays as it was
  std::vector<std::string> order;
  for (const Link& link : node_.config.Links) order.push_back(link.Address.ToText());
  // The new links stand among the configured ones by address, not at the end in the order of
  // import.
  EXPECT_EQ(order, (std::vector<std::string>{"2:5020/10", "2:5020/11", "2:5020/20", "2:5020/21", "2:5020/22.3",
                                             "2:5020/33"}));

  // The escape character in the name is logged as "?", so a name from a foreign file cannot send
  // control sequences to whoever reads the log.
  EXPECT_TRUE(node_.Logged("  " + FormatText(473, {"2:5020/20", "Bob?[2J"})));
  EXPECT_TRUE(node_.Logged("  " + FormatText(473, {"2:5020/33", std::string(kNameRoom, 'n')})));
  EXPECT_TRUE(node_.Logged("  " + FormatText(1295, {"2:5020/10"})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1294, {"0:5020/30", GetText(1297)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1294, {"2:5020/31", GetText(1240)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1294, {"2:5020/32", GetText(1242)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1292, {40, database})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1293, {node_.Path("fix/NodeFile.Idx")})));
  EXPECT_TRUE(node_.Logged("* " + FormatText(470, {database})));
  EXPECT_TRUE(node_.Logged("* " + FormatText(1287, {4, 1, 4})));
  EXPECT_EQ(ui_.Shown, std::vector<std::string>{GetText(472)});
}

TEST_F(LinkDatabaseImport, ASecondImportAddsNothingAndLeavesTheConfigurationUnchanged) {
  const std::string database = Files(Records(), {0, 1, 2, 7});
  ImportLinkDatabase(node_.config, database, ui_);
  const std::vector<Link> first = node_.config.Links;
  // The first import set the flag; it is cleared so that the check below sees only what the second
  // one does.
  node_.config.Modified = false;
  const ImportCounts again = ImportLinkDatabase(node_.config, database, ui_);
  EXPECT_EQ(again.Added, 0);
  EXPECT_EQ(again.Skipped, 4);
  EXPECT_FALSE(node_.config.Modified);
  EXPECT_EQ(node_.config.Links.size(), first.size());
}

// Whatever the bytes say, every whole index record ends as one link added,
// skipped or refused, and every link added can be written and read back.
TEST_F(LinkDatabaseImport, DamagedFilesAreReadInsideThemAndEveryIndexRecordIsAccountedFor) {
  // The fixed seed gives the same damage on every run, so a failing round can be repeated by its
  // number.
  std::mt19937 random(23);
  const std::string records = import_testing::Concatenated(Records());
  // Record 0 is named twice, so even an undamaged index holds a duplicate.
  const std::string index = IndexBytes({0, 1, 2, 3, 4, 5, 6, 7, 0}, kLayout.IndexRecordSize, kLayout.NumberOffset);
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    // About half the rounds keep the index whole, so that damaged records are reached through good
    // numbers as well.
    const std::string damaged_index = random() % 2 ? import_testing::Damaged(index, random) : index;
    node_.Write("fix/NodeFile.Idx", damaged_index);
    const std::string database = node_.Write("fix/NodeFile.Fix", import_testing::Damaged(records, random));
    Config config;
    // Every round starts from the configured links alone; additions carried over from earlier
    // rounds would turn later ones into skips.
    config.Links = node_.config.Links;
    const ImportCounts counts = ImportLinkDatabase(config, database, ui_);
    // The division leaves out a partial last index record, just as the import does.
    EXPECT_EQ(static_cast<std::uint64_t>(counts.Added + counts.Skipped + counts.Refused),
              damaged_index.size() / kLayout.IndexRecordSize);
    EXPECT_EQ(config.Links.size(), node_.config.Links.size() + static_cast<std::size_t>(counts.Added));
    for (const Link& link : config.Links) EXPECT_NO_THROW(CheckLinkWritable("", link));
  }
}

TEST_F(LinkDatabaseImport, ATruncatedDatabaseLosesOnlyTheRecordItCuts) {
  std::vector<RecordBytes> records = Records();
  std::string bytes = import_testing::Concatenated(records);
  // 876 bytes are left, while record 2 needs bytes 776 to 1163. The index names it first, so the
  // two additions also show that a refusal does not end the walk.
  bytes.resize(2 * kLayout.RecordSize + 100);  // record 2 cut short
  node_.Write("fix/NodeFile.Idx", IndexBytes({2, 0, 1}, kLayout.IndexRecordSize, kLayout.NumberOffset));
  const std::string database = node_.Write("fix/NodeFile.Fix", bytes);
  const ImportCounts counts = ImportLinkDatabase(node_.config, database, ui_);
  EXPECT_EQ(counts.Added, 2);
  EXPECT_EQ(counts.Refused, 1);
  EXPECT_FALSE(Find("2:5020/22.3"));
}

}  // namespace
}  // namespace arbolet
