/*
 * Imports control files written into a test node and checks the base, the log and the status
 * display afterwards. The fixture gives the base one area, on files/util, so that an echo can
 * either join an area that exists or get a new one. Expected log lines are built from catalogue
 * numbers, with the mark of their level in front.
 */
#include "filebase/echo_control_import.h"

#include <gtest/gtest.h>

#include "filebase/import_test_support.h"
#include "shell/catalogue.h"
#include "text/error.h"

namespace arbolet {
namespace {

using import_testing::ImportNode;
using import_testing::RecordingInterface;

FtnAddress A(const char* text) { return FtnAddress::Parse(text); }

class EchoControlImport : public ::testing::Test {
 protected:
  void SetUp() override {
    util_ = node_.Directory("files/util");
    fresh_ = node_.Directory("files/fresh");
    auto area = std::make_unique<FileArea>("Utilities");
    area->DLPath.insert(util_ + "/");
    // The base owns the area from here on; the pointer is kept to check that an echo was joined to
    // this very area.
    existing_ = &node_.base.AddArea(std::move(area));
    // Adding the area is part of the setup, so the flag is cleared and a later true can only come
    // from the import.
    node_.base.Modified = false;
  }

  ImportCounts Import(const std::string& text) {
    const std::string path = node_.Write("other/Echoes.Ctl", text);
    return ImportEchoControlFile(node_.config, node_.base, path, ui_);
  }

  // Another program's file: every kind of line, good and bad.
  std::string Sample() const {
    // The Uplink line comes before any Area line and so draws text 464. Numbers such as 10 and 11
    // are addresses relative to the node's, here 2:5020/10 and 2:5020/11.
    return "; made by another program\r\n"
           "Uplink 2:5020/10\r\n"
           "Area UTIL.NEW " + node_.Path("files/../FILES/Util") + "\r\n"
           "ReceiveFrom 2:5020/10 bogus\r\n"
           "SendTo 10 11 2:5020/99\r\n"
           "Hook *.zip unzip -o\r\n"
           "\r\n"
           "Area PASS.THRU\r\n"
           "SendTo 11\r\n"
           "Area NEWAREA " + fresh_ + "   ; a new one\r\n"
           "Frobnicate yes\r\n"
           "Area BAD;TAG " + fresh_ + "\r\n"
           "ReceiveFrom 10\r\n"
           "Area REL relative/dir\r\n"
           "Area GONE " + node_.Path("no/such/dir") + "\n";
  }

  ImportNode node_;
  RecordingInterface ui_;
  std::string util_, fresh_;
  FileArea* existing_ = nullptr;
};

TEST_F(EchoControlImport, EchoesJoinTheBaseWithTheirAreasLinksAndHooks) {
  const std::string text = Sample();
  const ImportCounts counts = Import(text);
  // Added are UTIL.NEW, PASS.THRU and NEWAREA; refused are BAD;TAG, REL and GONE. The ";" inside
  // BAD;TAG starts no comment, so the tag is refused whole and not cut to BAD.
  EXPECT_EQ(counts.Added, 3);
  EXPECT_EQ(counts.Skipped, 0);
  EXPECT_EQ(counts.Refused, 3);
  ASSERT_EQ(node_.base.Echoes().size(), 3u);

  const FileEcho* util = node_.base.FindEcho("UTIL.NEW");
  ASSERT_TRUE(util);
  EXPECT_EQ(util->Area, existing_);  // found by its directory, normalised
  EXPECT_EQ(util->Uplinks, AddressSet{A("2:5020/10")});
  // The line names three links, but 2:5020/99 is left out and logged with text 1291.
  EXPECT_EQ(util->Downlinks, (AddressSet{A("2:5020/10"), A("2:5020/11")}));
  EXPECT_EQ(util->Hooks, PatternCommandList{"*.zip unzip -o"});

  const FileEcho* pass = node_.base.FindEcho("pass.thru");
  ASSERT_TRUE(pass);
  EXPECT_EQ(pass->Area, nullptr);
  EXPECT_EQ(pass->Downlinks, AddressSet{A("2:5020/11")});

  const FileEcho* fresh = node_.base.FindEcho("NEWAREA");
  ASSERT_TRUE(fresh && fresh->Area);
  EXPECT_EQ(fresh->Area->Name, "FileEcho: NEWAREA");
  EXPECT_EQ(fresh->Area->Group, "FileEcho");
  EXPECT_EQ(fresh->Area->DLPath, DirectorySet{fresh_ + "/"});
  EXPECT_EQ(fresh->Area->FileList, fresh_ + "/files.bbs");
  // The area from the setup and the one made for NEWAREA; PASS.THRU has no directory and gets
  // none.
  EXPECT_EQ(node_.base.Areas().size(), 2u);
  EXPECT_TRUE(node_.base.Modified);

  EXPECT_TRUE(node_.Logged("? " + GetText(464)));
  EXPECT_TRUE(node_.Logged("? " + FormatText(465, {"2:5020/10 bogus"})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1291, {"2:5020/99", "UTIL.NEW"})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(467, {"Frobnicate yes"})));
  EXPECT_TRUE(node_.Logged("  " + FormatText(463, {"FileEcho: NEWAREA"})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1289, {"BAD;TAG", GetText(1242)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1289, {"REL", GetText(1290)})));
  EXPECT_TRUE(node_.Logged("? " + FormatText(1289, {"GONE", GetText(452)})));
  EXPECT_TRUE(node_.Logged("* " + FormatText(1287, {3, 0, 3})));

  ASSERT_EQ(ui_.Shown.size(), 1u);
  const std::string path = node_.Path("other/Echoes.Ctl");
  EXPECT_EQ(ui_.Shown[0], FormatText(457, {path}));
  EXPECT_TRUE(node_.Logged("* " + FormatText(457, {path})));
  EXPECT_EQ(ui_.Total, static_cast<std::int64_t>(text.size()));
  ASSERT_FALSE(ui_.Positions.empty());
  // Progress is given as the end of each line, line break included, so the last position equals
  // the size of the file.
  EXPECT_EQ(ui_.Positions.back(), static_cast<std::int64_t>(text.size()));
  EXPECT_EQ(ui_.Closed, 1);
  EXPECT_NO_THROW(node_.ControlFileText());
}

// The three good echoes now count as skipped. The refused ones never entered the base, so they are
// refused again. The flag is cleared in between, to show that a merge which brings nothing new
// leaves it alone.
TEST_F(EchoControlImport, ASecondImportOfTheSameFileAddsNothing) {
  Import(Sample());
  const std::string first = node_.ControlFileText();
  node_.base.Modified = false;
  const ImportCounts again = Import(Sample());
  EXPECT_EQ(again.Added, 0);
  EXPECT_EQ(again.Skipped, 3);
  EXPECT_EQ(again.Refused, 3);
  EXPECT_EQ(node_.ControlFileText(), first);
  EXPECT_FALSE(node_.base.Modified);
  EXPECT_TRUE(node_.Logged("? " + FormatText(459, {"UTIL.NEW"})));
}

// The tag is found in spite of its letter case. The directory on the Area line is ignored for an
// echo that exists, while its new link joins the old one.
TEST_F(EchoControlImport, LinksOfAnEchoThatIsThereAlreadyAreMergedIntoIt) {
  auto echo = std::make_unique<FileEcho>("UTIL.NEW");
  echo->Area = existing_;
  echo->Uplinks.insert(A("2:5020/11"));
  node_.base.AddEcho(std::move(echo));
  const ImportCounts counts = Import("Area util.new /elsewhere\r\nReceiveFrom 10\r\n");
  EXPECT_EQ(counts.Skipped, 1);
  const FileEcho* util = node_.base.FindEcho("UTIL.NEW");
  EXPECT_EQ(util->Area, existing_);  // its area stays
  EXPECT_EQ(util->Uplinks, (AddressSet{A("2:5020/10"), A("2:5020/11")}));
}

// The name is taken by an area without the echo's directory, so the import cannot join it and
// makes another with a number added.
TEST_F(EchoControlImport, AnAreaNameThatIsTakenIsNumberedAsTheTosserNumbersIt) {
  node_.base.AddArea(std::make_unique<FileArea>("FileEcho: NEWAREA"));
  Import("Area NEWAREA " + fresh_ + "\r\n");
  const FileEcho* fresh = node_.base.FindEcho("NEWAREA");
  ASSERT_TRUE(fresh && fresh->Area);
  EXPECT_EQ(fresh->Area->Name, "FileEcho: NEWAREA (00)");
}

TEST_F(EchoControlImport, AFileThatCannotBeReadChangesNothing) {
  const std::string missing = node_.Path("other/none.Ctl");
  // Caught by hand and not with EXPECT_THROW, because the text of the error is checked too;
  // ADD_FAILURE is reached only when nothing was raised.
  try {
    ImportEchoControlFile(node_.config, node_.base, missing, ui_);
    ADD_FAILURE() << "imported";
  } catch (const Error& e) {
    EXPECT_EQ(e.Text(), FormatText(402, {missing}));
  }
  EXPECT_TRUE(node_.base.Echoes().empty());
  EXPECT_FALSE(node_.base.Modified);
  // The file is read before the status box opens, so a failed read shows none.
  EXPECT_TRUE(ui_.Shown.empty());
}

}  // namespace
}  // namespace arbolet
