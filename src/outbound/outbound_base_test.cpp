/*
 * Pins down how an address becomes the path, without extension, on which a link's outbound files
 * are named, and which directories come into being on the way. OutboundBase takes the outbound
 * directory, the primary zone and the address; the tests compare the path it returns and look at
 * what then exists on disk. Primary zone nodes sit in the outbound itself, other zones in a
 * sibling directory, points in a directory named after their node. The failure tests open the
 * catalogue first, because FormatText builds the text they expect.
 */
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

// The last row is a code without a name of its own: 5 falls back to the extension of hold.
TEST(FlavourExtension, EachCodeHasItsLowerCaseExtension) {
  const struct {
    std::uint8_t Code;
    std::string_view Extension;
  } rows[] = {{kHold, "hlo"}, {kNormal, "flo"}, {kDirect, "dlo"}, {kCrash, "clo"}, {kImm, "ilo"}, {5, "hlo"}};
  // The cast to int is needed because a std::uint8_t would be streamed as a character.
  for (const auto& row : rows) EXPECT_EQ(FlavourExtension(row.Code), row.Extension) << int(row.Code);
}

TEST(OutboundBase, NodesOfThePrimaryZoneAreNetAndNodeInLowerCaseHex) {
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
  // The row's own zone is passed as the primary one, so zones 9 and 2 give the same name. Net and
  // node take four digits each: 5020 is 0x139c and node 1 is 0001, giving 139c0001.
  for (const auto& row : rows)
    EXPECT_EQ(OutboundBase(outbound.Path(), row.Address.Zone, row.Address), outbound.File(row.Name))
        << row.Address.ToText();
  // Asking for a node's base in the primary zone must leave the disk untouched.
  EXPECT_TRUE(platform::ListDirectory(outbound.Path(), platform::Entries::kFilesAndDirectories).empty());
}

TEST(OutboundBase, OtherZonesLiveInTheirSiblingDirectoryWhichIsCreated) {
  // The layout binkd reads: the zone as three or more lower-case hexadecimal
  // digits after the outbound's own name.
  TempDir root;
  // One level below root, so that siblings such as outb.001 also fall inside the temporary
  // directory.
  const std::string outbound = root.File("outb");
  std::filesystem::create_directory(outbound);
  const struct {
    FtnAddress Address;
    std::string Base;
  } rows[] = {
      {{2, 5020, 1, 0}, "outb/139c0001"},
      {{1, 100, 20, 0}, "outb.001/00640014"},
      {{1, 100, 20, 5}, "outb.001/00640014.pnt/00000005"},
      {{255, 1, 2, 0}, "outb.0ff/00010002"},
      {{0x1234, 1, 2, 0}, "outb.1234/00010002"},
      {{0, 100, 20, 0}, "outb/00640014"},  // no zone known: the primary one
  };
  for (const auto& row : rows) {
    EXPECT_EQ(OutboundBase(outbound, 2, row.Address), root.File(row.Base)) << row.Address.ToText();
    // The trailing slash must not count as part of the name, or the zone digits would follow it
    // and name a child of outb instead of a sibling. Zone and point directories exist by now, so
    // this call also covers finding them again.
    EXPECT_EQ(OutboundBase(outbound + "/", 2, row.Address), root.File(row.Base)) << row.Address.ToText();
  }
  for (const char* directory : {"outb.001", "outb.001/00640014.pnt", "outb.0ff", "outb.1234"})
    EXPECT_TRUE(std::filesystem::is_directory(root.File(directory))) << directory;
  // Zone 2 is the primary one here, so it gets no numbered directory.
  EXPECT_FALSE(std::filesystem::exists(root.File("outb.002")));
  // Without a primary zone there is no other zone to tell apart.
  EXPECT_EQ(OutboundBase(outbound, 0, {7, 1, 2, 0}), root.File("outb/00010002"));
}

TEST(OutboundBase, AnExistingZoneDirectoryIsUsedInAnyLetterCase) {
  TempDir root;
  std::filesystem::create_directory(root.File("outb"));
  std::filesystem::create_directory(root.File("OUTB.00A"));
  // Zone 10 is 00a. Both the name and the digits differ in case from what would be created, and
  // the returned path keeps the spelling found on disk.
  EXPECT_EQ(OutboundBase(root.File("outb"), 2, {10, 1, 2, 0}), root.File("OUTB.00A/00010002"));
  EXPECT_FALSE(std::filesystem::exists(root.File("outb.00a")));
}

TEST(OutboundBase, AZoneDirectoryThatCannotBeCreatedIsError552) {
  testing_support::OpenBuiltCatalogue();
  TempDir root;
  // A plain file under the wanted name makes the creation of the directory fail.
  root.Write("outb.001", "a file in the way");
  try {
    OutboundBase(root.File("outb"), 2, {1, 100, 20, 0});
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.Text(), FormatText(552, {root.File("outb.001")}));
  }
}

TEST(OutboundBase, PointsLiveInTheNodesPointDirectoryWhichIsCreated) {
  TempDir outbound;
  EXPECT_EQ(OutboundBase(outbound.Path(), 9, {9, 100, 20, 5}), outbound.File("00640014.pnt/00000005"));
  EXPECT_TRUE(std::filesystem::is_directory(outbound.File("00640014.pnt")));
  // The directory exists by now and is reused; 0x1A2B is padded to eight digits.
  EXPECT_EQ(OutboundBase(outbound.Path() + "/", 9, {9, 100, 20, 0x1A2B}), outbound.File("00640014.pnt/00001a2b"));
}

TEST(OutboundBase, AnExistingPointDirectoryIsUsedInAnyLetterCase) {
  TempDir outbound;
  std::filesystem::create_directory(outbound.File("00640014.PNT"));
  EXPECT_EQ(OutboundBase(outbound.Path(), 9, {9, 100, 20, 5}), outbound.File("00640014.PNT/00000005"));
  EXPECT_FALSE(std::filesystem::exists(outbound.File("00640014.pnt")));
}

TEST(OutboundBase, APointDirectoryThatCannotBeCreatedIsError552) {
  testing_support::OpenBuiltCatalogue();
  TempDir outbound;
  outbound.Write("00640014.pnt", "a file in the way");
  try {
    OutboundBase(outbound.Path(), 9, {9, 100, 20, 5});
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
