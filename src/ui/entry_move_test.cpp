// Moving a listed file with its entry to another area, on real lists and
// files in a temporary directory.
#include "ui/entry_move.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "config/area_base.h"
#include "filebase/area_lists.h"
#include "filebase/description_list_reader.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/error.h"
#include "ui/area_test_support.h"

namespace arbolet::ui {
namespace {

// B.ZIP stands at index 1, which MoveError passes as a fixed number, and A.ZIP at index 0.
constexpr const char* kSourceList = "A.ZIP        A\r\nB.ZIP        B\r\n";
constexpr const char* kTargetList = "C.ZIP        C\r\n";

// Two areas: SOFT lists A.ZIP (no file) and B.ZIP (its file there), OTHER
// lists C.ZIP.
struct TwoAreas {
  // Only the source is read and located here. The target list stays unread, so a test can still
  // replace OTHER/files.bbs afterwards and MoveEntry reads the new text.
  TwoAreas() {
    platform::ForgetDirectoryCache();
    config.Batch = true;
    SetCurrentConfig(&config);
    // The pointer is kept while a second area is added, so the area base must not relocate its
    // areas when it grows.
    source = &AddArea("SOFT", kSourceList);
    target = &AddArea("OTHER", kTargetList);
    dir.Write("SOFT/B.ZIP", "bytes of b");
    ReadList(*source);
    LocateFiles(*source);
  }
  // The current configuration is a pointer to a member of this object, so it is cleared before
  // that member is destroyed.
  ~TwoAreas() { SetCurrentConfig(nullptr); }

  FileArea& AddArea(const std::string& name, const std::string& list) {
    return testing_support::AddListedArea(base, dir, name, list);
  }
  bool Exists(const std::string& name) const { return std::filesystem::exists(dir.File(name)); }
  // Moves B.ZIP; the refusal's text, or "moved".
  std::string MoveError(FileArea& to) {
    // Just Error becomes text; an exception of another type passes through and fails the test.
    try {
      MoveEntry(config, *source, 1, to);
    } catch (const Error& e) {
      return e.Text();
    }
    return "moved";
  }

  Config config;
  testing_support::TestLog log;
  // Members are destroyed in reverse order, so the areas in `base` go before the directory that
  // their paths lie in.
  testing_support::TempDir dir;
  AreaBase base;
  FileArea* source = nullptr;
  FileArea* target = nullptr;
};

// TwoAreas is a base class so that tests use its members directly, and a struct of its own so that
// the table of refusals can build a new pair for each case.
class EntryMove : public ::testing::Test, public TwoAreas {
 protected:
  // Opened once before the first test, because the expected messages are built from catalogue
  // texts.
  static void SetUpTestSuite() { testing_support::OpenBuiltCatalogue(); }
};

TEST_F(EntryMove, TheFileAndItsEntryGoToTheTargetAndBothListsAreWritten) {
  // With Sorted set, B.ZIP must land between A1.ZIP and Z.ZIP and not at the end of the list.
  config.Sorted = true;
  dir.Write("OTHER/files.bbs", "A1.ZIP       first\r\nZ.ZIP        last\r\n");
  EXPECT_EQ(MoveError(*target), "moved");
  EXPECT_FALSE(Exists("SOFT/B.ZIP"));
  EXPECT_EQ(dir.Read("OTHER/B.ZIP"), "bytes of b");
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "A.ZIP        A\r\n");
  EXPECT_EQ(dir.Read("OTHER/files.bbs"), "A1.ZIP       first\r\nB.ZIP        B\r\nZ.ZIP        last\r\n");
  EXPECT_TRUE(log.Has("  " + FormatText(205, {"B.ZIP", "OTHER"})));
  ASSERT_NE(FindEntry(*target, "B.ZIP"), nullptr);
  EXPECT_FALSE(FindEntry(*target, "B.ZIP")->IsMissing());
}

TEST_F(EntryMove, AnEntryWithoutItsFileMovesAlone) {
  // Index 0 is A.ZIP, which has no file, so the file step is skipped. Sorted is not set here, and
  // the entry is appended after C.ZIP.
  EXPECT_NO_THROW(MoveEntry(config, *source, 0, *target));
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), "B.ZIP        B\r\n");
  EXPECT_EQ(dir.Read("OTHER/files.bbs"), "C.ZIP        C\r\nA.ZIP        A\r\n");
}

// Each case spoils one condition and expects its own message, with both lists on disk and the
// source's entries in memory as they were.
TEST_F(EntryMove, RefusalsChangeNeitherListNorFile) {
  struct Case {
    const char* what;
    std::function<void(TwoAreas&)> arrange;
    // Worked out after the move was tried and from the case's own areas, since text 1265 contains
    // the path of that temporary directory.
    std::function<std::string(TwoAreas&)> text;
    bool to_itself = false;
  };
  const Case cases[] = {
      {"to its own area", [](TwoAreas&) {}, [](TwoAreas&) { return GetText(203); }, true},
      {"under ReadOnly", [](TwoAreas& t) { t.config.ReadOnly = true; }, [](TwoAreas&) { return GetText(1264); }},
      {"a name the target lists in other letters",
       [](TwoAreas& t) { t.dir.Write("OTHER/files.bbs", "b.zip        theirs\r\n"); },
       [](TwoAreas&) { return GetText(204); }},
      {"an unlisted file of that name in other letters",
       [](TwoAreas& t) { t.dir.Write("OTHER/b.Zip", "theirs"); },
       [](TwoAreas& t) { return FormatText(1265, {t.dir.File("OTHER") + "/", "B.ZIP"}); }},
      {"a target without a directory", [](TwoAreas& t) { t.target->DLPath.clear(); },
       [](TwoAreas&) { return FormatText(805, {"OTHER"}); }},
      {"a target without a list", [](TwoAreas& t) { t.target->FileList.clear(); },
       [](TwoAreas&) { return FormatText(801, {"OTHER"}); }},
      {"a target list that stops at a bad line",
       [](TwoAreas& t) { t.dir.Write("OTHER/files.bbs", "C.ZIP        C\r\n\"D.ZIP no end\r\nE.ZIP        E\r\n"); },
       [](TwoAreas&) { return FormatText(1263, {"OTHER", 2}); }},
      {"a file that has gone", [](TwoAreas& t) { std::filesystem::remove(t.dir.File("SOFT/B.ZIP")); },
       [](TwoAreas&) { return GetText(206); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new pair for each case, so that no change leaks into the next one. Its constructor makes
    // its own configuration the current one in place of the fixture's, and its destructor leaves
    // none set.
    TwoAreas t;
    c.arrange(t);
    // Read after `arrange`, because some cases replace the target list themselves.
    const std::string target_list = t.dir.Read("OTHER/files.bbs");
    EXPECT_EQ(t.MoveError(c.to_itself ? *t.source : *t.target), c.text(t));
    EXPECT_EQ(t.source->Entries.Size(), 2u);
    EXPECT_EQ(t.dir.Read("SOFT/files.bbs"), kSourceList);
    EXPECT_EQ(t.dir.Read("OTHER/files.bbs"), target_list);
    // This case removes the file itself, so there is nothing to compare. It is recognised by its
    // description, which must stay the same here and in the table.
    if (std::string(c.what) != "a file that has gone") {
      EXPECT_EQ(t.dir.Read("SOFT/B.ZIP"), "bytes of b");
    }
  }
}

TEST_F(EntryMove, ASourceListThatDidNotLoadWholeIsNotWrittenByAMove) {
  const std::string broken = "A.ZIP        A\r\nB.ZIP        B\r\n\"C.ZIP no end\r\nD.ZIP        D\r\n";
  dir.Write("SOFT/files.bbs", broken);
  // The entries and the ListRead mark are reset together, so that ReadList loads the broken list
  // from the start and not on top of what the constructor read.
  source->Entries = DescriptionList();
  source->ListRead = false;
  EXPECT_THROW(ReadList(*source), ListQuoteError);
  LocateFiles(*source);
  EXPECT_EQ(MoveError(*target), FormatText(1263, {"SOFT", 3}));
  EXPECT_EQ(dir.Read("SOFT/files.bbs"), broken);
  EXPECT_TRUE(Exists("SOFT/B.ZIP"));
}

}  // namespace
}  // namespace arbolet::ui
