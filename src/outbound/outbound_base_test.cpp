#include "outbound/outbound_base.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "config/config.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/test_support.h"
#include "text/error.h"

namespace arbolet {
namespace {

using testing_support::TempDir;

TEST(FlavourExtension, EachCodeHasItsLowerCaseExtension) {
  const struct {
    std::uint8_t Code;
    std::string_view Extension;
  } rows[] = {{kHold, "hlo"}, {kNormal, "flo"}, {kDirect, "dlo"}, {kCrash, "clo"}, {kImm, "ilo"}, {5, "hlo"}};
  for (const auto& row : rows) EXPECT_EQ(FlavourExtension(row.Code), row.Extension) << int(row.Code);
}

TEST(OutboundBase, NodesAreNetAndNodeInLowerCaseHexWhateverTheZone) {
  TempDir outbound;
  const struct {
    FtnAddress Address;
    std::string Name;
  } rows[] = {
      {{9, 100, 20, 0}, "00640014"},
      {{2, 100, 20, 0}, "00640014"},
      {{2, 5020, 1, 0}, "139c0001"},
      {{1, 0xABCD, 0xFFFF, 0}, "abcdffff"},
      {{0, 0, 0, 0}, "00000000"},
  };
  for (const auto& row : rows)
    EXPECT_EQ(OutboundBase(outbound.Path(), row.Address), outbound.File(row.Name)) << row.Address.ToText();
  EXPECT_TRUE(platform::ListDirectory(outbound.Path(), platform::Entries::kFilesAndDirectories).empty());
}

TEST(OutboundBase, PointsLiveInTheNodesPointDirectoryWhichIsCreated) {
  TempDir outbound;
  EXPECT_EQ(OutboundBase(outbound.Path(), {9, 100, 20, 5}), outbound.File("00640014.pnt/00000005"));
  EXPECT_TRUE(std::filesystem::is_directory(outbound.File("00640014.pnt")));
  EXPECT_EQ(OutboundBase(outbound.Path() + "/", {9, 100, 20, 0x1A2B}), outbound.File("00640014.pnt/00001a2b"));
}

TEST(OutboundBase, AnExistingPointDirectoryIsUsedInAnyLetterCase) {
  TempDir outbound;
  std::filesystem::create_directory(outbound.File("00640014.PNT"));
  EXPECT_EQ(OutboundBase(outbound.Path(), {9, 100, 20, 5}), outbound.File("00640014.PNT/00000005"));
  EXPECT_FALSE(std::filesystem::exists(outbound.File("00640014.pnt")));
}

TEST(OutboundBase, APointDirectoryThatCannotBeCreatedIsError552) {
  testing_support::OpenBuiltCatalogue();
  TempDir outbound;
  outbound.Write("00640014.pnt", "a file in the way");
  try {
    OutboundBase(outbound.Path(), {9, 100, 20, 5});
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), FormatText(552, {outbound.File("00640014.pnt")}));
  }
}

TEST(OutboundBase, NamesBuiltOnTheBase) {
  EXPECT_EQ(FlowFileName("out/00640014", kCrash), "out/00640014.clo");
  EXPECT_EQ(BusyFlagName("out/00640014"), "out/00640014.bsy");
  EXPECT_EQ(HoldingFileName("out/00640014"), "out/00640014.hhh");
}

}  // namespace
}  // namespace arbolet
