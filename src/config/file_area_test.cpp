/*
 * Derives new areas from a model and checks which settings carry over, which paths come from the
 * place of the model's description list and what keeps its default.
 */
#include "config/file_area.h"

#include <gtest/gtest.h>

namespace arbolet {
namespace {

TEST(NewAreaLike, CopiesTheSettingsAndStartsFromTheDirectoryAboveTheModelsList) {
  FileArea model("Soft");
  model.DLPath = {"/srv/files/soft/", "/srv/cd/"};
  // Dropping "files.bbs" and then "soft" leaves "/srv/files/", the source of all three paths
  // checked below; the model's own DLPath and ULPath play no part.
  model.FileList = "/srv/files/soft/files.bbs";
  model.FList_Format = ListFormat::kCdList;
  model.Copy_Local = true;
  model.ULPath = "/srv/upload/";
  model.Scan_NewFiles = true;
  // Four different levels, so that one copied into the wrong field would show.
  model.DL_Security = 1;
  model.UL_Security = 2;
  model.List_Security = 3;
  model.Show_Security = 4;
  model.Group = "SOFT";
  model.VolumeLabel = "CD";
  model.Scan = TriState::kNo;
  model.Sorted = TriState::kYes;
  model.AloneCmt = TriState::kNo;
  model.LastScan = 12345;

  const std::unique_ptr<FileArea> area = NewAreaLike(model);
  EXPECT_EQ(area->Name, "");
  EXPECT_EQ(area->DLPath, DirectorySet{"/srv/files/"});
  EXPECT_EQ(area->ULPath, "/srv/files/");
  EXPECT_EQ(area->FileList, "/srv/files/files.bbs");
  EXPECT_EQ(area->FList_Format, ListFormat::kCdList);
  EXPECT_TRUE(area->Copy_Local);
  EXPECT_TRUE(area->Scan_NewFiles);
  EXPECT_EQ(area->DL_Security, 1);
  EXPECT_EQ(area->UL_Security, 2);
  EXPECT_EQ(area->List_Security, 3);
  EXPECT_EQ(area->Show_Security, 4);
  EXPECT_EQ(area->Group, "SOFT");
  EXPECT_EQ(area->Scan, TriState::kNo);
  EXPECT_EQ(area->Sorted, TriState::kYes);
  EXPECT_EQ(area->AloneCmt, TriState::kNo);
  // What belongs to the model's own files is not copied.
  EXPECT_FALSE(area->VolumeLabel.has_value());
  EXPECT_EQ(area->LastScan, 0);
}

TEST(NewAreaLike, AModelWithoutAListDirectoryGivesNoDownloadDirectory) {
  FileArea model("Soft");
  // Without a slash there is no directory above. The set must then stay empty rather than hold an
  // empty name, and the list path is the bare file name.
  model.FileList = "files.bbs";
  const std::unique_ptr<FileArea> area = NewAreaLike(model);
  EXPECT_TRUE(area->DLPath.empty());
  EXPECT_EQ(area->ULPath, "");
  EXPECT_EQ(area->FileList, "files.bbs");
}

}  // namespace
}  // namespace arbolet
