/*
 * Checks reading, writing and replacing of magic names, including the order of the records and the
 * Modified flag.
 */
#include "config/magic_list.h"

#include <gtest/gtest.h>

namespace arbolet {
namespace {

TEST(MagicList, ReadsNamesInUpperCaseWithTheirAtMark) {
  const MagicList list = MagicList::Parse(
      "; a comment\r\n"
      "@soft   /srv/files/soft.zip ; the list of soft\r\n"
      ";#news /srv/news.txt\n"
      "lonely\n"
      "\n"
      "files /srv/first.zip\n"
      "FILES /srv/second.zip\n"
      "@ /srv/nameless.zip");
  // Eight lines leave four records: the comment, "lonely" and the empty line give none, and the
  // two spellings of "files" share one.
  ASSERT_EQ(list.Records().size(), 4u);
  // A lone "@" with a target gives a record with an empty name, which sorts before all others.
  const MagicRecord& empty = *list.Records()[0];
  EXPECT_EQ(empty.Name, "");
  EXPECT_TRUE(empty.At);
  const MagicRecord& files = *list.Records()[1];
  EXPECT_EQ(files.Name, "FILES");
  EXPECT_EQ(files.Target, "/srv/second.zip");  // the later line replaces the earlier
  EXPECT_FALSE(files.At);
  EXPECT_EQ(list.Records()[2]->Name, "NEWS");
  const MagicRecord* soft = list.Find("Soft");
  ASSERT_NE(soft, nullptr);
  EXPECT_EQ(soft->Name, "SOFT");
  EXPECT_EQ(soft->Target, "/srv/files/soft.zip");
  EXPECT_TRUE(soft->At);
  EXPECT_EQ(list.Find("lonely"), nullptr);
  // Reading adds records without going through Put, so the flag stays clear.
  EXPECT_FALSE(list.Modified);
}

TEST(MagicList, IsWrittenWithItsHeaderAndOneLinePerRecordInNameOrder) {
  // The input is out of order on purpose: "NEWS" must be written before "SOFT", and the "@" takes
  // no part in the sorting.
  const MagicList list = MagicList::Parse("@soft /srv/soft.zip\nnews /srv/news.txt\n");
  EXPECT_EQ(list.Text("22.12.2026 04:05:06"),
            ";\r\n"
            "; This file was created by Arbolet 2.20\r\n"
            "; 22.12.2026 04:05:06\r\n"
            ";\r\n"
            "NEWS /srv/news.txt\r\n"
            "@SOFT /srv/soft.zip\r\n");
}

TEST(MagicList, PutReplacesInPlaceAndMarksTheListModified) {
  MagicList list = MagicList::Parse("soft /srv/old.zip\n");
  const MagicRecord* before = list.Find("SOFT");
  MagicRecord& after = list.Put({"SOFT", "/srv/new.zip", true});
  // The same address shows that the record was overwritten and not exchanged for a new one.
  EXPECT_EQ(&after, before);
  EXPECT_EQ(after.Target, "/srv/new.zip");
  EXPECT_TRUE(list.Modified);
  // Added last, yet first in the list, because Put inserts by name.
  list.Put({"ALPHA", "/srv/a.zip", false});
  EXPECT_EQ(list.Records().front()->Name, "ALPHA");
}

}  // namespace
}  // namespace arbolet
