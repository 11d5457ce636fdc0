/*
 * Checks the CRC of byte strings against fixed values, then that of files against the in-memory
 * result, including a missing file, a directory and an empty file.
 */
#include "ftn/crc32.h"

#include <gtest/gtest.h>

#include "ftn/ftn_test_bytes.h"
#include "text/error.h"

namespace arbolet {
namespace {

TEST(Crc32, StandardCheckValues) {
  EXPECT_EQ(Crc32(""), 0u);
  EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
  EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
  // The explicit length is needed: built from the literal alone, the view would be empty.
  EXPECT_EQ(Crc32(std::string_view("\0", 1)), 0xD202EF8Du);
}

TEST(Crc32, FileCrcCoversTheWholeFile) {
  test::ScratchDirectory dir;
  std::string bytes(100000, '\0');
  // As 7 is odd, the low byte runs through all 256 values before it repeats.
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
  dir.Write("file.bin", bytes);
  EXPECT_EQ(FileCrc32(dir.File("file.bin")), Crc32(bytes));
}

TEST(Crc32, FileErrors) {
  test::ScratchDirectory dir;
  try {
    FileCrc32(dir.File("missing"));
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "Could not open the file \"" + dir.File("missing") + "\"");
  }
  try {
    // A directory is excluded from the empty-file shortcut, so it reaches Open and is expected to
    // fail at mapping.
    FileCrc32(dir.Path());
    ADD_FAILURE();
  } catch (const IoError& e) {
    EXPECT_EQ(e.Text(), "CreateFileMapping error, file: \"" + dir.Path() + "\"");
  }
}

TEST(Crc32, AnEmptyFileHasTheCrcOfNoBytes) {
  test::ScratchDirectory dir;
  dir.Write("empty", "");
  EXPECT_EQ(FileCrc32(dir.File("empty")), 0u);
}

}  // namespace
}  // namespace arbolet
