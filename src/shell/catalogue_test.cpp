/*
 * Tests the message catalogue in two ways: against the resource file the program is built with,
 * and against small files written for one test. The first group holds the built file to a table of
 * the numbers in use, so the file and the table must change together. The second group drives
 * opening, lookup and closing through their failures, which end in Abort after a line on standard
 * output. The catalogue is one per process, so both fixtures close it after each test.
 */
#include "shell/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "shell/resource_file.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

// ARBOLET_BIN_DIR has to be defined by the build as a string, and arbolet.Res must already stand
// in that directory when the tests run.
const std::string kBuiltResourceFile = std::string(ARBOLET_BIN_DIR) + "/arbolet.Res";

// Every number the program asks for, with the kinds of the arguments its
// caller passes, in order ("s" a text, "d" a number).
struct Use {
  // Has to be unique in the table; a repeated number fails HoldsNoNumberBeyondThoseAskedFor.
  int number;
  // One letter for each argument, so "sds" stands for a text, a number and a text. FormatWithKinds
  // handles at most three letters; a longer string needs another case there.
  const char* kinds;
};
// A text added to or removed from the resource file needs the same change here, or one of the two
// table tests fails. The order of the entries is free, since the numbers are looked up one by one
// and gathered in a set.
constexpr Use kUses[] = {
    {128, "s"}, {129, "s"}, {130, ""}, {131, ""}, {132, "dd"}, {133, ""}, {134, "d"}, {135, "s"},
    {136, ""}, {137, "s"}, {138, "s"}, {139, "s"}, {140, "s"}, {141, "s"}, {142, "s"}, {143, ""},
    {144, ""}, {145, "s"}, {146, "s"}, {147, "ss"}, {148, ""}, {149, "ss"}, {150, "ss"}, {151, ""},
    {152, ""}, {153, ""}, {154, "s"}, {155, ""}, {156, ""}, {157, "s"}, {158, "s"}, {159, "s"},
    {160, "ss"}, {161, ""}, {162, "s"}, {163, ""}, {164, "s"}, {165, ""}, {166, ""}, {167, "s"},
    {200, ""}, {201, ""}, {202, ""}, {203, ""}, {204, ""}, {205, "ss"}, {206, ""}, {207, "s"},
    {208, "s"}, {209, "s"}, {210, ""}, {211, "d"}, {212, ""}, {213, ""}, {214, ""}, {215, ""},
    {216, ""}, {217, ""}, {218, "s"}, {219, "s"}, {250, ""}, {251, ""}, {252, ""}, {253, ""},
    {254, ""}, {255, ""}, {256, ""}, {257, "s"}, {300, "s"}, {301, "s"}, {302, ""}, {303, ""},
    {350, ""}, {351, "d"}, {352, "s"}, {353, ""}, {354, ""}, {355, "s"}, {356, ""}, {357, "s"},
    {358, "s"}, {359, "s"}, {360, "s"}, {361, "ssd"}, {362, "ssd"}, {363, "s"}, {364, "s"}, {365, "ss"},
    {366, ""}, {367, "s"}, {368, ""}, {369, "s"}, {370, "s"}, {371, "s"}, {372, "s"}, {373, "s"},
    {374, ""}, {375, ""}, {376, ""}, {377, ""}, {378, ""}, {379, ""}, {380, ""}, {381, ""},
    {382, ""}, {383, ""}, {384, ""}, {385, "ss"}, {386, "ssd"}, {387, "ss"}, {388, ""},
    {395, "ss"}, {396, "sss"}, {397, "ss"}, {398, ""}, {400, ""},
    {401, ""}, {402, "s"}, {403, ""}, {404, "s"}, {405, "ss"}, {406, "s"}, {409, ""}, {450, ""},
    {451, ""}, {452, ""}, {453, "ss"}, {454, ""}, {455, "dd"}, {456, ""}, {457, "s"}, {458, ""},
    {459, "s"}, {460, "s"}, {461, ""}, {462, "s"}, {463, "s"}, {464, ""}, {465, "s"}, {466, "s"},
    {467, "s"}, {468, "dd"}, {469, ""}, {470, "s"}, {471, ""}, {472, ""}, {473, "ss"}, {474, "dd"},
    {1283, ""}, {1296, ""},
    {1287, "ddd"}, {1288, "s"}, {1289, "ss"}, {1290, ""}, {1291, "ss"}, {1292, "ds"}, {1293, "s"},
    {1294, "ss"}, {1295, "s"}, {1297, ""}, {1298, ""}, {1299, ""},
    {500, ""}, {501, "s"}, {502, ""}, {503, ""}, {504, ""}, {505, ""}, {506, ""}, {507, ""},
    {508, "s"}, {509, "s"}, {510, "s"}, {511, "ss"}, {512, "s"}, {513, "ss"}, {514, "ss"},
    {515, ""}, {516, ""}, {517, "s"}, {518, "ss"}, {519, "sss"}, {520, "sss"},
    {550, "s"}, {551, "s"}, {552, "s"}, {553, "s"}, {554, "s"}, {555, "s"}, {600, ""}, {601, ""},
    {602, ""}, {603, ""}, {604, ""}, {605, ""}, {606, ""}, {607, ""}, {608, ""}, {609, ""},
    {610, "s"}, {611, ""}, {612, ""}, {613, ""}, {614, ""}, {615, ""}, {650, ""}, {651, ""},
    {652, ""}, {653, ""}, {654, ""}, {655, "s"}, {656, "s"}, {657, "s"}, {700, ""}, {701, "s"},
    {702, ""}, {703, ""}, {704, ""}, {705, "s"}, {706, ""}, {707, "s"}, {750, "s"}, {751, ""}, {752, ""},
    {753, ""}, {754, ""}, {755, ""}, {756, "s"}, {757, "s"}, {758, "s"}, {759, ""}, {760, ""},
    {761, ""}, {762, "s"}, {763, "sds"}, {801, "s"}, {802, "s"}, {803, "ss"}, {804, "s"}, {805, "s"},
    {806, "s"}, {807, "s"}, {808, "s"}, {809, "s"}, {810, "s"}, {811, ""}, {812, "s"}, {813, ""}, {814, ""},
    {815, ""}, {816, ""}, {817, ""}, {818, ""}, {819, ""}, {820, "s"}, {821, ""}, {822, ""},
    {823, "ss"}, {824, ""}, {825, ""}, {826, "ss"}, {827, "s"}, {850, ""}, {900, ""}, {950, "s"},
    {951, ""}, {952, ""}, {953, ""}, {1000, ""}, {1001, ""}, {1002, "s"}, {1003, ""}, {1004, ""},
    {1005, "s"}, {1006, "s"}, {1007, ""}, {1008, ""}, {1009, ""}, {1010, ""}, {1011, ""},
    {1012, "s"}, {1013, ""}, {1014, ""}, {1015, ""}, {1016, ""}, {1017, ""}, {1018, ""}, {1019, ""},
    {1020, ""}, {1021, ""}, {1022, ""}, {1023, ""}, {1024, ""}, {1025, ""}, {1026, ""}, {1027, "s"},
    {1028, ""}, {1029, "s"}, {1030, ""}, {1031, "s"}, {1032, ""}, {1033, ""}, {1034, "s"},
    {1035, ""}, {1036, ""}, {1037, ""}, {1038, "s"}, {1039, ""}, {1050, "s"}, {1051, "s"},
    {1052, ""}, {1053, ""}, {1054, "s"}, {1055, "ss"}, {1056, "s"}, {1057, "s"}, {1058, ""},
    {1059, ""}, {1060, "ss"}, {1061, "s"}, {1062, "s"}, {1063, "s"}, {1064, ""}, {1065, "s"},
    {1066, "s"}, {1067, "s"}, {1068, "s"}, {1069, "s"}, {1070, "ss"}, {1071, "s"}, {1072, "s"},
    {1073, "s"}, {1074, ""}, {1075, "s"}, {1076, ""}, {1077, "s"}, {1078, "s"}, {1079, "ss"},
    {1080, "ds"}, {1081, "s"}, {1082, "s"}, {1083, "s"}, {1084, "s"}, {1085, "d"}, {1086, "d"},
    {1087, "s"}, {1088, ""}, {1089, ""}, {1090, ""}, {1091, ""}, {1092, ""}, {1093, ""},
    {1094, "s"}, {1095, "ss"}, {1096, "s"}, {1097, "ss"}, {1098, ""}, {1099, "s"}, {1100, "s"},
    {1101, "s"}, {1102, ""}, {1104, ""}, {1105, "s"}, {1106, "s"}, {1107, ""}, {1108, ""},
    {1109, ""},
    {1300, "dd"}, {1301, "ssd"}, {1302, "s"}, {1303, "ss"}, {1304, "sd"}, {1305, ""}, {1306, "ss"}, {1307, "ss"},
    {1316, "d"}, {1318, "s"},
    {1350, ""}, {1360, "s"}, {1361, "s"}, {1362, "ss"}, {1363, "ss"}, {1364, "s"}, {1365, "s"}, {1366, "s"}, {1367, "s"}, {1368, "s"}, {1330, "s"}, {1110, ""}, {1111, "s"}, {1112, "ss"},
    {1120, "ss"}, {1121, "s"}, {1123, "s"},
    {1124, "s"}, {1125, "ss"}, {1126, "s"}, {1127, "s"}, {1128, "ss"}, {1129, "s"}, {1130, ""}, {1131, ""}, {1132, "s"}, {1133, "s"}, {1134, ""},
    {1135, "s"},
    // The screen of the interactive mode.
    {1200, ""}, {1201, ""}, {1202, ""}, {1203, ""}, {1204, ""}, {1205, ""}, {1206, ""}, {1207, ""},
    {1208, ""}, {1209, ""}, {1210, ""}, {1211, ""}, {1212, ""}, {1213, ""}, {1214, "s"}, {1215, "s"},
    {1216, ""}, {1217, ""}, {1218, ""}, {1219, ""}, {1220, ""}, {1221, ""}, {1222, ""}, {1223, ""},
    {1224, ""}, {1225, ""}, {1227, "sds"}, {1228, ""}, {1229, "sdd"}, {1230, "sdd"}, {1231, ""},
    {1232, "d"},
    {1240, ""}, {1241, ""}, {1242, ""}, {1243, ""}, {1244, ""}, {1245, ""}, {1246, "ss"}, {1247, "s"},
    {1248, "s"}, {1249, "ss"}, {1250, "s"}, {1251, "ss"}, {1252, "dd"},
    // The file-area browser and the hatch dialog.
    {1260, ""}, {1261, "s"}, {1262, "sd"}, {1263, "sd"}, {1264, ""}, {1265, "ss"}, {1266, "ss"}, {1267, ""},
};

// Runs `action`, which must abort, and returns what it printed.
template <typename Action>
std::string AbortOutput(Action action) {
  // The capture must start before the action, because the fatal line is printed before Abort is
  // thrown. Abort is caught here so that the capture is ended and read afterwards.
  testing::internal::CaptureStdout();
  bool aborted = false;
  try {
    action();
  } catch (const Abort&) {
    aborted = true;
  }
  const std::string output = testing::internal::GetCapturedStdout();
  // An EXPECT rather than an ASSERT, as gtest's ASSERT macros return without a value and cannot be
  // used in a function that returns a string.
  EXPECT_TRUE(aborted);
  return output;
}

// Arguments of the given kinds, for a trial formatting.
std::string FormatWithKinds(int number, std::string_view kinds) {
  const FormatArg text("x");
  const FormatArg whole(7);
  // Any letter other than 'd' gives the text argument, so the letters themselves are checked by
  // the comparison with PlaceholderKinds, not here.
  const auto arg = [&](std::size_t i) { return kinds[i] == 'd' ? whole : text; };
  // The length of an initializer list is fixed when the code is compiled, so each number of
  // arguments needs its own call.
  switch (kinds.size()) {
    case 0: return FormatText(number, {});
    case 1: return FormatText(number, {arg(0)});
    case 2: return FormatText(number, {arg(0), arg(1)});
    case 3: return FormatText(number, {arg(0), arg(1), arg(2)});
    default: ADD_FAILURE() << number << ": more arguments than any caller passes"; return {};
  }
}

// Opens the built resource file anew for each test. The tests that use it only read, and they
// depend on real texts, so rewording one of the quoted messages means changing its test too.
class BuiltCatalogue : public testing::Test {
 protected:
  void SetUp() override { OpenCatalogue(kBuiltResourceFile); }
  void TearDown() override { CloseCatalogue(); }
};

TEST_F(BuiltCatalogue, EveryNumberHasATextWithThePlaceholdersItsCallerFills) {
  for (const Use& use : kUses) {
    SCOPED_TRACE(use.number);
    std::string text;
    // The Abort is caught for each number separately, so one missing text is reported and the loop
    // goes on to the others.
    try {
      text = GetText(use.number);
    } catch (const Abort&) {
      ADD_FAILURE() << "no text " << use.number;
      continue;
    }
    // The catalogue text is in CP866; it is converted only for the failure message, while the
    // checks below work on the original bytes.
    const std::string shown = platform::ToSystem(text);
    // The kinds must match in number and in order: a text with "%d" before "%s" yields "ds" and
    // fails against a caller that passes "sd".
    EXPECT_EQ(PlaceholderKinds(text), use.kinds) << shown;
    EXPECT_NO_THROW(FormatWithKinds(use.number, use.kinds)) << shown;
    // Hot keys are marked by a pair of tildes.
    EXPECT_EQ(std::count(text.begin(), text.end(), '~') % 2, 0) << shown;
  }
}

// The reverse of the test above: it finds texts that stay in the file though no entry of the table
// names them.
TEST_F(BuiltCatalogue, HoldsNoNumberBeyondThoseAskedFor) {
  std::set<int> asked;
  for (const Use& use : kUses) EXPECT_TRUE(asked.insert(use.number).second) << use.number;
  // The catalogue offers lookup by number but no way to list its texts, so the file is parsed a
  // second time here, apart from the open catalogue.
  const ResourceFile file = ResourceFile::Parse(platform::ReadWholeFile(kBuiltResourceFile));
  for (const auto& [number, text] : file.Texts())
    EXPECT_TRUE(asked.contains(number)) << number << " = " << platform::ToSystem(text);
  // Together with the loop, equal sizes mean that the two sets of numbers are the same; a number
  // missing from the file shows up as a smaller count.
  EXPECT_EQ(file.Texts().size(), asked.size());
}

// The _oem literals turn the expected texts into CP866, so a resource file saved in another
// encoding fails here even though it looks right in an editor.
TEST_F(BuiltCatalogue, TextsAreInCp866) {
  EXPECT_EQ(GetText(371), "Новый файл: %s"_oem);
  EXPECT_EQ(FormatText(371, {"ABC.ZIP"}), "Новый файл: ABC.ZIP"_oem);
  EXPECT_EQ(GetText(506), "Пакетный режим прерван ошибкой; остальные режимы пропущены"_oem);
}

TEST_F(BuiltCatalogue, JoinedTextsAndWordsReadAsOneSentence) {
  // The wait box joins 701 and 702; the quoted blank at the end of 701
  // keeps the two sentences apart.
  EXPECT_EQ(FormatText(701, {"/fido/Arbolet.Bsy"}) + GetText(702),
            "Флаг /fido/Arbolet.Bsy поставлен другой копией программы. "
            "Ждать его снятия или удалить флаг?"_oem);
  // Text 165 fills the single "%s" of 164, and 166 that of 167. Only the finished sentences are
  // compared, so the ending of the inserted word has to agree with the sentence around it.
  EXPECT_EQ(FormatText(164, {GetText(165)}), "Режим уведомлений включён."_oem);
  EXPECT_EQ(FormatText(167, {GetText(166)}), "Режим паузы выключен."_oem);
}

// Gives each test an empty directory of its own and leaves the catalogue closed, so that the test
// decides what is written and when it is opened.
class CatalogueFile : public testing::Test {
 protected:
  void SetUp() override {
    std::random_device random;
    // The random part keeps test processes that run at the same time from writing to, or removing,
    // each other's files.
    directory_ = std::filesystem::temp_directory_path() /
                 ("catalogue_test." + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override {
    // A catalogue left open would carry its texts into the next test of the same process, where a
    // missing file or text could then go unnoticed.
    CloseCatalogue();
    std::filesystem::remove_all(directory_);
  }

  // Each call writes to the same name, so a second call in one test replaces the first file. The
  // returned path is the one to pass to OpenCatalogue.
  std::string Write(const std::string& contents) {
    const std::filesystem::path path = directory_ / "arbolet.Res";
    // Binary mode keeps each "\n" as a single byte on every platform. The stream is a temporary
    // and closes at the end of this statement, so the contents are on disk before the path is
    // returned.
    std::ofstream(path, std::ios::binary) << contents;
    return path.generic_string();
  }

  std::filesystem::path directory_;
};

TEST_F(CatalogueFile, MissingFileIsFatal) {
  const std::string path = (directory_ / "arbolet.Res").generic_string();
  EXPECT_EQ(AbortOutput([&] { OpenCatalogue(path); }), "! Fatal error: can't open resource file\n");
  EXPECT_FALSE(CatalogueIsOpen());
  // A directory exists but cannot be read as a file. It must end in the same message, and not
  // count as an empty resource file.
  EXPECT_EQ(AbortOutput([&] { OpenCatalogue(directory_.generic_string()); }),
            "! Fatal error: can't open resource file\n");
}

TEST_F(CatalogueFile, MissingOrEmptyTextIsFatalWithItsNumber) {
  // Number 2 has nothing after the equals sign and number 3 has an empty pair of quotes; both must
  // be treated like a number that is not there at all.
  OpenCatalogue(Write("[STRLIST]\n1 = one\n2 =\n3 = \"\"\n"));
  ASSERT_TRUE(CatalogueIsOpen());
  EXPECT_EQ(GetText(1), "one");
  EXPECT_EQ(AbortOutput([] { GetText(505); }), "Fatal error: no string resource, id=505\n");
  EXPECT_EQ(AbortOutput([] { GetText(2); }), "Fatal error: no string resource, id=2\n");
  // FormatText takes its text through GetText, so an empty text aborts before any formatting is
  // tried.
  EXPECT_EQ(AbortOutput([] { FormatText(3, {}); }), "Fatal error: no string resource, id=3\n");
  EXPECT_EQ(AbortOutput([] { GetText(-5); }), "Fatal error: no string resource, id=-5\n");
}

TEST_F(CatalogueFile, LayoutsByNameAndMissingLayoutIsFatal) {
  OpenCatalogue(Write("[STRLIST]\n1 = one\n[MAIN_MENU]\n~F~ile\n  ~Q~uit\n"));
  // A layout comes back byte for byte, with its indentation, tildes and final line break, and
  // without the line that names it.
  EXPECT_EQ(GetResource("MAIN_MENU"), "~F~ile\n  ~Q~uit\n");
  EXPECT_EQ(AbortOutput([] { GetResource("FILE_AREAS"); }),
            "Fatal error: no resource, name=FILE_AREAS\n");
}

TEST_F(CatalogueFile, MalformedFileIsFatalWithTheLine) {
  const std::string path = Write("[STRLIST]\n1 = one\n1 = again\n");
  EXPECT_EQ(AbortOutput([&] { OpenCatalogue(path); }),
            "! Fatal error: bad resource file " + path + " (3): text 1 given twice\n");
  // OpenCatalogue closes the old catalogue first and stores a new one only after parsing succeeds,
  // so a failure leaves nothing open.
  EXPECT_FALSE(CatalogueIsOpen());
}

TEST_F(CatalogueFile, ClosedCatalogueHasNoTexts) {
  OpenCatalogue(Write("[STRLIST]\n1 = one\n"));
  CloseCatalogue();
  EXPECT_FALSE(CatalogueIsOpen());
  // A closed catalogue gives no message of its own: the lookup finds no file and ends as it does
  // for a missing number.
  EXPECT_EQ(AbortOutput([] { GetText(1); }), "Fatal error: no string resource, id=1\n");
}

TEST_F(CatalogueFile, FormatTextRefusesArgumentsThatDoNotFit) {
  OpenCatalogue(Write("[STRLIST]\n1 = %s (%d)\n"));
  EXPECT_EQ(FormatText(1, {"a", 2}), "a (2)");
  // The text itself is found here, so the failure is a FormatError for the caller and not an
  // Abort. One call has too few arguments, the other has the right number in the wrong order.
  EXPECT_THROW(FormatText(1, {"a"}), FormatError);
  EXPECT_THROW(FormatText(1, {2, "a"}), FormatError);
}

TEST_F(CatalogueFile, ReopeningReplacesTheTexts) {
  OpenCatalogue(Write("[STRLIST]\n1 = first\n"));
  // The path is the same as before, as Write reuses its file name, so this also shows that the
  // file is read again and not kept from the first opening.
  OpenCatalogue(Write("[STRLIST]\n1 = second\n"));
  EXPECT_EQ(GetText(1), "second");
}

}  // namespace
}  // namespace arbolet
