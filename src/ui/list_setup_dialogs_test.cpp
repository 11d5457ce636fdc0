// The links, other nodes' file lists, and the poster and finder definitions
// on the in-memory screen.
#include <gtest/gtest.h>

#include "config/area_base.h"
#include "config/file_echo.h"
#include "shell/catalogue.h"
#include "ui/avail_setup_dialog.h"
#include "ui/link_setup_dialog.h"
#include "ui/post_setup_dialog.h"
#include "ui/setup_test_support.h"
#include "ui/string_list_dialog.h"

namespace arbolet::ui {
namespace {

using testing_support::SetupFixture;

// Steps such as Key, Command, Fields and Then are queued first and play back once a Run function
// opens its dialog. Queued lambdas therefore capture locals by reference, and the checks come
// after the run.
class ListSetup : public ::testing::Test, public SetupFixture {
 protected:
  void SetUp() override {
    testing_support::MakeStandardHome(home);
    LoadConfig(testing_support::StandardConfigText());
    // Cleared after loading, so that a later true value comes from the dialog under test.
    config.Modified = false;
  }

  // Gives null when the top view is of another type, for instance a message box. The steps use the
  // result without a check, so boxes must be closed first.
  template <typename T>
  T* Open() const {
    return dynamic_cast<T*>(app.TopView());
  }
  void RunLinks(std::function<bool()> import = {}) { RunLinkSetup(app, config, std::move(import)); }

  static LinkRecord LinkFields(const char* address, const char* password, std::uint32_t boxes = 0,
                               std::uint32_t flavour = kHold) {
    LinkRecord record;
    record.Address.Set(address);
    record.Password.Set(password);
    record.Flags.Set(boxes);
    record.Flavour.Set(flavour);
    return record;
  }
  // Loads the area base if need be, so a test that asks whether a base is loaded must do so before
  // calling this.
  const FileEcho& Echo() { return *LoadAreaBase().FindEcho("ONE"); }
};

TEST_F(ListSetup, TheLinksListShowsTheLinksAndTheFieldsFollowTheFocus) {
  LinkRecord first, second;
  // The first snapshot is taken before any key, the second after the focus has moved down one
  // link.
  Then([&] { Open<LinkSetupDialog>()->GetData(AsRecord(first)); })
      .Key(tui::kKeyDown)
      .Then([&] { Open<LinkSetupDialog>()->GetData(AsRecord(second)); })
      .Key(tui::kKeyEscape);
  RunLinks();
  EXPECT_EQ(first.Address.Get(), "2:5020/10");
  EXPECT_EQ(first.Password.Get(), "ten");
  EXPECT_EQ(first.Flags.Get(), kBoxNotify);
  EXPECT_EQ(first.Flavour.Get(), kCrash);
  EXPECT_EQ(second.Address.Get(), "2:5020/20");
  EXPECT_EQ(second.Flags.Get(), kBoxAutoCreate);
  EXPECT_FALSE(config.Modified);
}

TEST_F(ListSetup, AnAddressOfAnotherLinkIsRefusedAndChangesNothing) {
  // The focus is on /10 while the typed address belongs to /20, so Typed finds a holder other than
  // the focused link. Enter closes the error box and Escape the dialog.
  Fields<LinkSetupDialog>(LinkFields("2:5020/20", "new")).Command(kCmReplaceItem).Key(tui::kKeyEnter)
      .Key(tui::kKeyEscape);
  RunLinks();
  EXPECT_TRUE(Logged(GetText(651)));
  ASSERT_EQ(config.Links.size(), 2u);
  EXPECT_EQ(config.Links[0].Password, "ten");
  EXPECT_FALSE(config.Modified);
}

TEST_F(ListSetup, ANewAddressMovesTheLinkAndItsSubscriptionsAndKeepsTheRest) {
  // Shows that the subscription exists beforehand, and loads the base that the dialog then
  // changes.
  ASSERT_TRUE(Echo().Uplinks.count({2, 5020, 10, 0}));
  // No valid index, so the check for 1 below also proves that the queued step ran.
  int focused = -1;
  // The fields as they are but the address: /10 becomes /30, after /20.
  Tab().Retype("2:5020/30").Command(kCmReplaceItem)
      .Then([&] { focused = Open<LinkSetupDialog>()->List()->Focused(); })
      .Key(tui::kKeyEscape);
  RunLinks();
  ASSERT_EQ(config.Links.size(), 2u);
  EXPECT_EQ(config.Links[0].Address, (FtnAddress{2, 5020, 20, 0}));
  const Link& moved = config.Links[1];
  EXPECT_EQ(moved.Address, (FtnAddress{2, 5020, 30, 0}));
  // The password, flags and flavour were never typed: they survive because Fill had put them into
  // the fields that Typed reads back.
  EXPECT_EQ(moved.Password, "ten");
  EXPECT_EQ(moved.Flags, kNotify);
  EXPECT_EQ(moved.Flavour, kCrash);
  EXPECT_EQ(focused, 1);
  EXPECT_TRUE(config.Modified);
  // The echo knows the link by its new address; the next load keeps it.
  EXPECT_EQ(Echo().Uplinks, (AddressSet{{2, 5020, 30, 0}}));
  EXPECT_TRUE(LoadAreaBase().Modified);
  LoadAreaBase().Save(config);
  // A separate base read from disk, so the check covers the saved file and not the copy in memory.
  AreaBase again;
  again.Load(config);
  EXPECT_EQ(again.FindEcho("ONE")->Uplinks, (AddressSet{{2, 5020, 30, 0}}));
}

TEST_F(ListSetup, ApplyingTheSameAddressChangesTheRestAndLeavesTheSubscriptions) {
  // The same address makes MoveSubscriptions return before it loads the base. The notify flag the
  // link had is lost, since its box is not ticked here.
  Fields<LinkSetupDialog>(LinkFields("2:5020/10", "new", kBoxPause, kImm)).Command(kCmReplaceItem)
      .Key(tui::kKeyEscape);
  RunLinks();
  ASSERT_EQ(config.Links.size(), 2u);
  EXPECT_EQ(config.Links[0].Password, "new");
  EXPECT_EQ(config.Links[0].Flags, kPause);
  EXPECT_EQ(config.Links[0].Flavour, kImm);
  // The base was not even needed.
  EXPECT_EQ(CurrentAreaBase(), nullptr);
  EXPECT_EQ(Echo().Uplinks, (AddressSet{{2, 5020, 10, 0}}));
}

TEST_F(ListSetup, AddingNeedsANewAddressAndAPassword) {
  // One refusal per check: /40 is free but has no password, /10 is already a link, and the last
  // text does not parse. The message box is closed by Enter before the next fields are set.
  Fields<LinkSetupDialog>(LinkFields("2:5020/40", "")).Command(kCmAppendItem).Key(tui::kKeyEnter)
      .Fields<LinkSetupDialog>(LinkFields("2:5020/10", "x")).Command(kCmAppendItem).Key(tui::kKeyEnter)
      .Fields<LinkSetupDialog>(LinkFields("not an address", "x")).Command(kCmAppendItem).Key(tui::kKeyEnter)
      .Key(tui::kKeyEscape);
  RunLinks();
  EXPECT_TRUE(Logged(GetText(654)));
  EXPECT_TRUE(Logged(GetText(653)));
  EXPECT_TRUE(Logged(FormatText(610, {"not an address"})));
  EXPECT_EQ(config.Links.size(), 2u);

  // The blanks around the address are trimmed before parsing. The password has an inner space and
  // brackets to test how the configuration line is written.
  Fields<LinkSetupDialog>(LinkFields(" 2:5020/15 ", "pass word (1)", kBoxAutoLink | kBoxPause, kDirect))
      .Command(kCmAppendItem).Key(tui::kKeyEscape);
  RunLinks();
  ASSERT_EQ(config.Links.size(), 3u);
  // Index 1, because /15 sorts between /10 and /20.
  const Link& added = config.Links[1];
  EXPECT_EQ(added.Address, (FtnAddress{2, 5020, 15, 0}));
  EXPECT_EQ(added.Password, "pass word (1)");
  EXPECT_EQ(added.Flags, kAutoLink | kPause);
  EXPECT_EQ(added.Flavour, kDirect);
  // The line written reads back as the link.
  Config back;
  SetBaseAddress({});
  back.Load(home.Write("back.Cfg", SavedConfig()));
  // Asserted before the pointer is used on the next line, where null would crash the test.
  ASSERT_NE(back.FindLink(added.Address), nullptr);
  EXPECT_EQ(back.FindLink(added.Address)->Password, "pass word (1)");
}

TEST_F(ListSetup, APasswordTheFileWouldNotGiveBackIsRefusedWithItsReason) {
  // A tab cannot be typed, but it can be pasted.
  Fields<LinkSetupDialog>(LinkFields("2:5020/10", "tab\there", kBoxNotify, kCrash)).Command(kCmReplaceItem)
      .Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  RunLinks();
  // The reason, text 1241, is nested in text 1246 after the field's name. The other fields repeat
  // the link's stored values, so the password alone can cause the refusal.
  EXPECT_TRUE(Logged(FormatText(1246, {"Password", GetText(1241)})));
  EXPECT_EQ(config.Links[0].Password, "ten");
}

TEST_F(ListSetup, DeletingALinkRemovesItsSubscriptions) {
  // Down moves the focus to /20, Delete asks the question and Enter answers yes.
  Key(tui::kKeyDown).Key(tui::kKeyDelete).Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  RunLinks();
  ASSERT_EQ(config.Links.size(), 1u);
  EXPECT_EQ(config.Links[0].Address, (FtnAddress{2, 5020, 10, 0}));
  // The deleted /20 disappears from the downlinks, while the remaining link keeps its place in the
  // uplinks.
  EXPECT_TRUE(Echo().Downlinks.empty());
  EXPECT_EQ(Echo().Uplinks, (AddressSet{{2, 5020, 10, 0}}));
  EXPECT_TRUE(LoadAreaBase().Modified);
}

TEST_F(ListSetup, TheImportButtonRunsTheImportAndShowsTheLinksItAdded) {
  int range = 0;
  // 200 is the import button's command. The range is read while the dialog is still open, because
  // the list is gone after the run.
  Command(200).Then([&] { range = Open<LinkSetupDialog>()->List()->Range(); }).Key(tui::kKeyEscape);
  RunLinks([&] {
    Link link;
    link.Address = {2, 5020, 5, 0};
    link.Password = "five";
    config.AddLink(link);
    // True makes the dialog reload its list; the two standard links and this one give a range of
    // 3.
    return true;
  });
  EXPECT_EQ(range, 3);
}

TEST_F(ListSetup, InsTwiceInTheAvailListAddsOneEmptyEntry) {
  Key(tui::kKeyInsert).Key(tui::kKeyInsert).Key(tui::kKeyEscape);
  RunAvailSetup(app, config);
  // One entry was there already, so two inserts have added a single one. It has an empty address
  // and stands first.
  ASSERT_EQ(config.Avail.size(), 2u);
  EXPECT_EQ(config.Avail[0].Address, FtnAddress{});
  EXPECT_EQ(config.Avail[1].Address, (FtnAddress{2, 5020, 10, 0}));
  EXPECT_TRUE(config.Modified);
}

TEST_F(ListSetup, AvailApplyChecksTheAddressTheFileAndWhatTheFileCarries) {
  // The file has to exist, or the entries meant to fail or pass for other reasons would be refused
  // as missing files.
  home.Write("twenty.lst", "TWO\r\n");
  const auto fields = [](const char* address, const char* file, std::uint32_t boxes = 0) {
    AvailRecord record;
    record.Address.Set(address);
    record.FileName.Set(file);
    record.Flags.Set(boxes);
    return record;
  };
  // Insert makes an empty entry that the four applies then try to fill. They meet, in order, an
  // address already listed, a missing file, an empty file name, and an address that is no link but
  // is accepted.
  Key(tui::kKeyInsert)
      .Fields<AvailSetupDialog>(fields("2:5020/10", "twenty.lst")).Command(kCmReplaceItem).Key(tui::kKeyEnter)
      .Fields<AvailSetupDialog>(fields("2:5020/20", "missing.lst")).Command(kCmReplaceItem).Key(tui::kKeyEnter)
      .Fields<AvailSetupDialog>(fields("2:5020/20", "")).Command(kCmReplaceItem).Key(tui::kKeyEnter)
      .Fields<AvailSetupDialog>(fields("2:5020/99", "twenty.lst", kBoxInactive)).Command(kCmReplaceItem)
      .Key(tui::kKeyEnter)  // 656: not a link, stored all the same
      .Key(tui::kKeyEscape);
  RunAvailSetup(app, config);
  EXPECT_TRUE(Logged(FormatText(657, {"2:5020/10"})));
  EXPECT_TRUE(Logged(FormatText(402, {"missing.lst"})));
  EXPECT_TRUE(Logged(FormatText(1246, {"FileName", GetText(1240)})));
  ASSERT_EQ(config.Avail.size(), 2u);
  // The entry keeps index 0, where the insert put it, and does not move behind /10.
  EXPECT_EQ(config.Avail[0].Address, (FtnAddress{2, 5020, 99, 0}));
  EXPECT_EQ(config.Avail[0].FileName, "twenty.lst");
  EXPECT_TRUE(config.Avail[0].Inactive);
}

// The defaults leave out the fields a case does not care about, but supply a script, as an empty
// one is itself refused.
PostRecord PostFields(const char* area, const char* from, const char* orig, const char* to = "",
                      const char* dest = "", const char* subject = "", const char* script = "NewRep.Scr") {
  PostRecord record;
  record.Area.Set(area);
  record.Script.Set(script);
  record.From.Set(from);
  record.Orig.Set(orig);
  record.To.Set(to);
  record.Dest.Set(dest);
  record.Subject.Set(subject);
  return record;
}

TEST_F(ListSetup, APosterEntryIsAppendedOnlyWhenEveryFieldDoes) {
  // Four appends fail for one reason each: Netmail without a destination, a comma in the sender, a
  // sender of 36 characters where 35 are allowed, and an empty script.
  Fields<PostSetupDialog>(PostFields("Netmail", "Robot", "2:5020/1.5", "Sysop", "", "News"))
      .Command(kCmAppendItem).Key(tui::kKeyEnter)  // Netmail needs its destination
      .Fields<PostSetupDialog>(PostFields("R50", "Robot, the", "2:5020/1.5")).Command(kCmAppendItem)
      .Key(tui::kKeyEnter)
      .Fields<PostSetupDialog>(PostFields("R50", std::string(36, 'r').c_str(), "2:5020/1.5")).Command(kCmAppendItem)
      .Key(tui::kKeyEnter)
      .Fields<PostSetupDialog>(PostFields("R50", "Robot", "2:5020/1.5", "All", "", "New", "")).Command(kCmAppendItem)
      .Key(tui::kKeyEnter)
      .Key(tui::kKeyEscape);
  RunPostSetup(app, config, PostKind::kPoster);
  // The empty destination is reported as an address that does not parse, hence the empty argument.
  EXPECT_TRUE(Logged(FormatText(610, {""})));
  EXPECT_TRUE(Logged(FormatText(1246, {"From", GetText(1244)})));
  EXPECT_TRUE(Logged(FormatText(1246, {"From", FormatText(1316, {35})})));
  EXPECT_TRUE(Logged(FormatText(1246, {"Script", GetText(1240)})));
  EXPECT_EQ(config.Posters.size(), 1u);
  EXPECT_TRUE(config.Modified);  // in every case

  // The append succeeds now that Netmail has a destination, and the blanks around the area name do
  // no harm. The new entry takes the focus, so the replace that follows changes it and not the
  // first poster.
  Fields<PostSetupDialog>(PostFields(" Netmail ", "Robot", "2:5020/1.5", "Sysop", "2:5020/1", "News", "News.Scr"))
      .Command(kCmAppendItem)
      .Fields<PostSetupDialog>(PostFields("R50.NEW", "Robot", "1.5", "All", "", "New"))
      .Command(kCmReplaceItem)
      .Key(tui::kKeyEscape);
  RunPostSetup(app, config, PostKind::kPoster);
  ASSERT_EQ(config.Posters.size(), 2u);
  EXPECT_EQ(config.Posters[0].Area, "R50.FILES");
  EXPECT_EQ(config.Posters[1].Area, "R50.NEW");  // the appended one, focused, then replaced
  // The short form "1.5" is completed to zone 2, net 5020, node 1, point 5.
  EXPECT_EQ(config.Posters[1].Orig, (FtnAddress{2, 5020, 1, 5}));
  // Replacing cleared the destination 2:5020/1 of the earlier Netmail entry; other areas may leave
  // it empty.
  EXPECT_EQ(config.Posters[1].Dest, FtnAddress{});
  Config back;
  SetBaseAddress({});
  back.Load(home.Write("back.Cfg", SavedConfig()));
  ASSERT_EQ(back.Posters.size(), 2u);
  EXPECT_EQ(back.Posters[1].Subject, "New");
}

TEST_F(ListSetup, TheFinderEditsItsAreasAndItsRobotNames) {
  PostRecord shown;
  // Taken before any field is changed, so it shows the existing finder area. Later, command 200
  // opens the list of robot names, which is why two Escapes follow: one for that list and one for
  // the dialog.
  Then([&] { Open<PostSetupDialog>()->GetData(AsRecord(shown)); })
      .Fields<PostSetupDialog>(PostFields("R50.FIND2", "Finder", "2:5020/1.5", "", "", "", "Finder.Scr"))
      .Command(kCmAppendItem)
      .Command(200)
      .Tab().Retype("Search").Command(kCmAppendItem).Key(tui::kKeyEscape)
      .Key(tui::kKeyEscape);
  RunPostSetup(app, config, PostKind::kFinder);
  // An origin that is no address: nothing is appended.
  Fields<PostSetupDialog>(PostFields("R50.FIND3", "Finder", "nowhere", "", "", "", "Finder.Scr"))
      .Command(kCmAppendItem).Key(tui::kKeyEnter).Key(tui::kKeyEscape);
  RunPostSetup(app, config, PostKind::kFinder);
  EXPECT_TRUE(Logged(FormatText(610, {"nowhere"})));
  EXPECT_EQ(shown.Area.Get(), "R50.FIND");
  EXPECT_EQ(shown.Script.Get(), "Finder.Scr");
  // Still two after the second run, so the entry with the bad origin was not added.
  ASSERT_EQ(config.FinderAreas.size(), 2u);
  EXPECT_EQ(config.FinderAreas[1].Area, "R50.FIND2");
  EXPECT_EQ(config.FinderRobots, (std::vector<std::string>{"Finder", "Search"}));
}

// After every list dialog the configuration saved loads back to one that
// saves the very same bytes.
TEST_F(ListSetup, AConfigurationSavedAfterEveryListDialogLoadsBackEqual) {
  home.Write("twenty.lst", "TWO\r\n");
  // Compares the reloaded counts with those in memory. The trace names the dialog in a failure
  // message, since the same checks run after four of them.
  const auto reload = [&](const char* what) {
    SCOPED_TRACE(what);
    Config back;
    SaveAndReload(back);
    EXPECT_EQ(back.Links.size(), config.Links.size());
    EXPECT_EQ(back.Avail.size(), config.Avail.size());
    EXPECT_EQ(back.Posters.size(), config.Posters.size());
    EXPECT_EQ(back.FinderAreas.size(), config.FinderAreas.size());
  };
  // An address with a point, so that part has to survive saving as well.
  Fields<LinkSetupDialog>(LinkFields("2:5020/15.3", "fifteen", kBoxAutoLink | kBoxNotify, kNormal))
      .Command(kCmAppendItem).Key(tui::kKeyEscape);
  RunLinks();
  reload("SETUP_LINK");
  AvailRecord avail;
  avail.Address.Set("2:5020/20");
  avail.FileName.Set("twenty.lst");
  avail.Flags.Set(kBoxInactive);
  // Insert creates the empty entry first and the replace fills it, as this dialog's fields are
  // stored into an existing entry.
  Key(tui::kKeyInsert).Fields<AvailSetupDialog>(avail).Command(kCmReplaceItem).Key(tui::kKeyEscape);
  RunAvailSetup(app, config);
  reload("SETUP_AVAIL");
  Fields<PostSetupDialog>(PostFields("Netmail", "Robot", "2:5020/1.5", "Sysop", "2:5020/1", "Weekly list"))
      .Command(kCmAppendItem).Key(tui::kKeyEscape);
  RunPostSetup(app, config, PostKind::kPoster);
  reload("SETUP_POSTER");
  Fields<PostSetupDialog>(PostFields("R50.FIND2", "Finder", "2:5020/1.5", "", "", "", "Find2.Scr"))
      .Command(kCmAppendItem).Key(tui::kKeyEscape);
  RunPostSetup(app, config, PostKind::kFinder);
  reload("SETUP_FINDER");
  // Each dialog must have added exactly one entry. Without these totals, an append that was
  // refused would go unnoticed, because the reloaded counts would still match.
  EXPECT_EQ(config.Links.size(), 3u);
  EXPECT_EQ(config.Avail.size(), 2u);
  EXPECT_EQ(config.Posters.size(), 2u);
  EXPECT_EQ(config.FinderAreas.size(), 2u);
}

}  // namespace
}  // namespace arbolet::ui
