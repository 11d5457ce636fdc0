// The default scripts of the program directory, run on a demo area base:
// each runs without errors and writes exactly the lines of its golden file
// (testdata/*.golden, CP866). With ARBOLET_UPDATE_GOLDEN set in the
// environment the test writes the golden files instead of comparing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "config/magic_list.h"
#include "script/list_generation.h"
#include "script/script_test_support.h"
#include "text/cp866_literal.h"

namespace arbolet {
namespace {

using testing_support::FileTimeOf;
using testing_support::ScriptResult;

std::string Oem(std::string_view text) { return std::string(text); }

class DefaultScripts : public testing_support::ScriptTest {
 protected:
  DefaultScripts() {
    config_.UseDLC = true;
    config_.BestCount = 3;
  }

  // The areas of a small node, as the all-files list sees them.
  void MakeDemoBase() {
    FileArea& tools = AddArea(Oem("Утилиты"_oem), "SOFT");
    AddComment(tools, {Oem(" ──── Архиваторы ────"_oem)});
    AddFile(tools, "ARJ.EXE", 245678, {Oem("Архиватор ARJ 2.86"_oem), Oem("Роберт Янг, 1999"_oem)}, 12,
            FileTimeOf(12, 1, 2003));
    FileEntry& rar = AddFile(
        tools, "RAR.EXE", 1234567,
        {Oem("RAR 3.20 для DOS и Windows: архиватор с восстановлением данных, "
             "многотомными архивами и шифрованием"_oem)},
        40, FileTimeOf(1, 2, 2003));
    rar.Magic = &rar_magic_;
    AddFile(tools, "PKZIP.EXE", 42166, {Oem("PKZIP 2.04g"_oem)}, 0, 0);
    AddFile(tools, "InfoZip-Unzip-6.0.tar.gz", 1656545, {Oem("Исходные тексты UnZip 6.0"_oem)}, 0,
            FileTimeOf(20, 4, 2009));
    FileEntry& unzip =
        AddFile(tools, "UNZIP60.ZIP", 180722, {Oem("UnZip 6.0 для Linux"_oem)}, 3, FileTimeOf(3, 2, 2003));
    unzip.LongName = "unzip-6.0-linux.zip";
    FileArea& games = AddArea(Oem("Игры"_oem), "GAMES");
    AddFile(games, "DOOM.ZIP", 2394117, {Oem("Doom, условно-бесплатная версия"_oem)}, 99,
            FileTimeOf(10, 12, 1993));
    AddFile(games, "QUAKE.ZIP", 9134508, {Oem("Quake 1.06, демо-версия"_oem), Oem("id Software"_oem)}, 5,
            FileTimeOf(30, 1, 2003));
    FileArea& texts = AddArea(Oem("Тексты"_oem), "SOFT");
    texts.VolumeLabel = "FIDOCD1";
    AddFile(texts, "FAQ.TXT", 812, {Oem("Часто задаваемые вопросы"_oem)}, 1, FileTimeOf(5, 2, 2003));
    AddArea(Oem("Пустая"_oem), "");
  }

  // What is left of it for the new-files list and report: the files not
  // older than NewFilesAge days, comments and missing files dropped.
  void MakeNewFilesBase() {
    FileArea& tools = AddArea(Oem("Утилиты"_oem), "SOFT");
    FileEntry& rar = AddFile(
        tools, "RAR.EXE", 1234567,
        {Oem("RAR 3.20 для DOS и Windows: архиватор с восстановлением данных, "
             "многотомными архивами и шифрованием"_oem)},
        40, FileTimeOf(1, 2, 2003));
    rar.Magic = &rar_magic_;
    FileEntry& unzip =
        AddFile(tools, "UNZIP60.ZIP", 180722, {Oem("UnZip 6.0 для Linux"_oem)}, 3, FileTimeOf(3, 2, 2003));
    unzip.LongName = "unzip-6.0-linux.zip";
    FileArea& games = AddArea(Oem("Игры"_oem), "GAMES");
    AddFile(games, "QUAKE.ZIP", 9134508, {Oem("Quake 1.06, демо-версия"_oem), Oem("id Software"_oem)}, 5,
            FileTimeOf(30, 1, 2003));
  }

  void ExpectGolden(const std::string& script, const std::string& golden,
                    const PostRequest* message = nullptr) {
    const ScriptResult result = RunFile(std::string(ARBOLET_BIN_DIR) + "/" + script, message);
    EXPECT_TRUE(result.Errors.empty()) << result.Errors.front();
    EXPECT_EQ(result.Cancels, 0);
    std::string text;
    for (const std::string& line : result.Lines) text += line + "\n";
    const std::string path = std::string(ARBOLET_SOURCE_DIR) + "/src/script/testdata/" + golden;
    if (std::getenv("ARBOLET_UPDATE_GOLDEN")) {
      WriteGolden(path, text);
      return;
    }
    EXPECT_EQ(text, ReadGolden(path)) << script;
  }

  static std::string ReadGolden(const std::string& path);
  static void WriteGolden(const std::string& path, const std::string& text);

  MagicRecord rar_magic_{"RAR", "/files/util/RAR.EXE", false};
};

std::string DefaultScripts::ReadGolden(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return "<no golden file " + path + ">";
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) text.append(buffer, n);
  std::fclose(file);
  return text;
}

void DefaultScripts::WriteGolden(const std::string& path, const std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr) << path;
  std::fwrite(text.data(), 1, text.size(), file);
  std::fclose(file);
}

TEST_F(DefaultScripts, AllFilesListsEveryAreaWithTheBestFilesLast) {
  MakeDemoBase();
  MakeBestArea(base_);
  ExpectGolden("AllFiles.Scr", "AllFiles.golden");
}

TEST_F(DefaultScripts, AllFilesHtmlWritesThePageOfEveryAreaByGroup) {
  MakeDemoBase();
  MakeBestArea(base_);
  ExpectGolden("AllFiles.Html.Scr", "AllFilesHtml.golden");
}

// The page as one text: the lines joined, and the HTML comments that join
// the pieces of a long line taken out, as a browser reads them.
std::string PageText(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  for (std::size_t at; (at = text.find("<!--\n-->")) != std::string::npos;) text.erase(at, 8);
  return text;
}

std::size_t CountOf(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Texts of the model that are markup, references and quotes, and a line
// whose HTML form is far longer than a value: all of it is text on the
// page, whole, and no line of the page was cut.
TEST_F(DefaultScripts, AllFilesHtmlWritesEveryTextAsTextAndWhole) {
  FileArea& area = AddArea("<b>Area</b> & 'Co'", "<G\"1\">");
  const std::string long_line = std::string(120, '&') + std::string(60, '"') + "end";
  AddFile(area, "<I>.TXT", 10, {"<script>alert(1)</script>", long_line, "-->"});
  AddComment(area, {"<!-- x --> & 'y'"});
  AddFile(area, "IT'S.TXT", 20, {}).LongName = "It's \"long\".txt";
  const ScriptResult result = RunFile(std::string(ARBOLET_BIN_DIR) + "/AllFiles.Html.Scr");
  ASSERT_TRUE(result.Errors.empty()) << result.Errors.front();
  for (const std::string& line : result.Lines) EXPECT_LT(line.size(), 255u) << line;
  const std::string page = PageText(result.Lines);
  std::string expected_long;
  for (int i = 0; i < 120; ++i) expected_long += "&amp;";
  for (int i = 0; i < 60; ++i) expected_long += "&quot;";
  expected_long += "end";
  for (const std::string& part : {
           std::string("\n&lt;b&gt;Area&lt;/b&gt; &amp; &#39;Co&#39;\n"), std::string("\n&lt;G&quot;1&quot;&gt;\n"),
           std::string("\n&lt;I&gt;.TXT\n"), std::string("\n&lt;script&gt;alert(1)&lt;/script&gt;\n"),
           "\n<br>\n" + expected_long + "\n", std::string("\n<br>--&gt;\n"),
           std::string("\n&lt;!-- x --&gt; &amp; &#39;y&#39;\n"), std::string("\nIT&#39;S.TXT\n"),
           std::string("\nIt&#39;s &quot;long&quot;.txt\n")}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
  EXPECT_EQ(CountOf(page, "<script"), 1u);
  EXPECT_EQ(CountOf(page, "<!--"), 0u);
  EXPECT_EQ(CountOf(page, "-->"), 0u);
}

// Groups in the order of their tags, letter case aside, those of no group
// last; each once in the contents, the areas and the totals, also when
// there are more of them than a text could name at once; empty areas are
// left out.
TEST_F(DefaultScripts, AllFilesHtmlShowsEachGroupOnceInTheOrderOfItsTag) {
  std::vector<std::string> tags;
  for (int i = 39; i >= 0; --i) tags.push_back("GROUP-WITH-A-LONG-TAG-" + std::to_string(100 + i));
  for (const std::string& tag : tags) AddFile(AddArea("Area " + std::to_string(&tag - tags.data()), tag), "F.ZIP", 1);
  AddFile(AddArea("Lower", "group-with-a-long-tag-120"), "G.ZIP", 1);
  AddFile(AddArea("Loose", ""), "H.ZIP", 1);
  AddArea("Empty", "AAA");
  const ScriptResult result = RunFile(std::string(ARBOLET_BIN_DIR) + "/AllFiles.Html.Scr");
  ASSERT_TRUE(result.Errors.empty()) << result.Errors.front();
  const std::string page = PageText(result.Lines);
  std::size_t last = 0;
  for (int i = 0; i < 40; ++i) {
    const std::string heading = "<h2>\nGROUP-WITH-A-LONG-TAG-" + std::to_string(100 + i) + "\n</h2>";
    const std::size_t at = page.find(heading);
    ASSERT_NE(at, std::string::npos) << heading;
    EXPECT_GT(at, last) << heading;
    last = at;
    EXPECT_EQ(CountOf(page, "-TAG-" + std::to_string(100 + i) + "\n"), 3u) << "contents, areas, totals";
  }
  EXPECT_GT(page.find("<h2>\nбез группы\n</h2>"_oem), last);
  EXPECT_EQ(CountOf(page, "<section class=\"group\""), 41u);
  EXPECT_EQ(CountOf(page, "<section class=\"area\""), 42u);
  // "Lower" is an area of the group of GROUP-WITH-A-LONG-TAG-120.
  const std::size_t group = page.find("<h2>\nGROUP-WITH-A-LONG-TAG-120\n</h2>");
  const std::size_t next = page.find("<h2>\nGROUP-WITH-A-LONG-TAG-121\n</h2>");
  EXPECT_LT(group, page.find("<h3>\nLower\n</h3>"));
  EXPECT_GT(next, page.find("<h3>\nLower\n</h3>"));
  EXPECT_EQ(page.find("Empty"), std::string::npos);
  EXPECT_EQ(page.find("AAA"), std::string::npos);
}

TEST_F(DefaultScripts, NewFilesListsTheNewFiles) {
  MakeNewFilesBase();
  ExpectGolden("NewFiles.Scr", "NewFiles.golden");
}

TEST_F(DefaultScripts, NewRepAnnouncesTheNewFilesToThePostersAddressee) {
  MakeNewFilesBase();
  PostRequest poster;
  poster.To = "All";
  poster.Subject = Oem("Новые файлы"_oem);
  poster.Orig = FtnAddress{2, 5020, 1, 0};
  ExpectGolden("NewRep.Scr", "NewRep.golden", &poster);
}

// A DVD image of 4.38 GiB and a file downloaded 12345 times: the lists show
// both whole.
TEST_F(DefaultScripts, BigFilesAndBusyCountersShowInFull) {
  FileArea& images = AddArea(Oem("Образы"_oem), "SOFT");
  AddFile(images, "DEBIAN.ISO", 4700000000u, {"Debian 12 DVD"}, 12345, FileTimeOf(1, 2, 2003));
  AddFile(images, "SMALL.ISO", 700000000u, {"A CD"}, 1000, FileTimeOf(1, 2, 2003));
  PostRequest poster;
  poster.To = "All";
  poster.Orig = FtnAddress{2, 5020, 1, 0};
  for (const char* script : {"AllFiles.Scr", "NewFiles.Scr", "NewRep.Scr", "Finder.Scr"}) {
    SCOPED_TRACE(script);
    const ScriptResult result = RunFile(std::string(ARBOLET_BIN_DIR) + "/" + script, &poster);
    ASSERT_TRUE(result.Errors.empty()) << result.Errors.front();
    const bool lists_counters = std::string(script).find("Files") != std::string::npos;
    bool big = false, small = false;
    for (const std::string& line : result.Lines) {
      if (line.rfind("DEBIAN.ISO", 0) == 0) {
        big = true;
        EXPECT_NE(line.find(" 4.38G "), std::string::npos) << line;
        if (lists_counters) {
          EXPECT_NE(line.find("[12345]"), std::string::npos) << line;
        }
      }
      if (line.rfind("SMALL.ISO", 0) == 0) {
        small = true;
        EXPECT_NE(line.find(" 667M "), std::string::npos) << line;
        if (lists_counters) {
          EXPECT_NE(line.find("[1000]"), std::string::npos) << line;
        }
      }
    }
    EXPECT_TRUE(big && small);
  }
}

TEST_F(DefaultScripts, FinderGreetsTheRequesterAndListsWhatWasFound) {
  FileArea& tools = AddArea(Oem("Утилиты"_oem), "SOFT");
  AddFile(tools, "ARJ.EXE", 245678, {Oem("Архиватор ARJ 2.86"_oem), Oem("Роберт Янг, 1999"_oem)}, 12,
          FileTimeOf(12, 1, 2003));
  AddFile(tools, "RAR.EXE", 1234567,
          {Oem("RAR 3.20 для DOS и Windows: архиватор с восстановлением данных, "
               "многотомными архивами и шифрованием"_oem)},
          40, FileTimeOf(1, 2, 2003))
      .Magic = &rar_magic_;
  PostRequest request;
  request.To = Oem("Иван Петров"_oem);
  request.Subject = Oem("*.EXE \"архиватор\""_oem);
  request.Orig = FtnAddress{2, 5020, 1, 0};
  ExpectGolden("Finder.Scr", "Finder.golden", &request);
}

// A request that half the base matches: the answer lists the first 50
// files, of the areas they are in and of none after, and says how many more
// there are.
TEST_F(DefaultScripts, FinderListsAtMostFiftyFilesAndSaysHowManyMoreMatched) {
  for (const char* name : {"A", "B", "C"}) {
    FileArea& area = AddArea(name, "SOFT");
    for (int i = 0; i < 30; ++i)
      AddFile(area, std::string(name) + std::to_string(100 + i) + ".ZIP", 1000, {"A file"}, 0,
              FileTimeOf(1, 2, 2003));
  }
  PostRequest request;
  request.To = "Ivan";
  request.Subject = "*.ZIP";
  request.Orig = FtnAddress{2, 5020, 1, 0};
  const ScriptResult result = RunFile(std::string(ARBOLET_BIN_DIR) + "/Finder.Scr", &request);
  ASSERT_TRUE(result.Errors.empty()) << result.Errors.front();
  std::vector<std::string> files, areas;
  for (const std::string& line : result.Lines) {
    if (line.size() > 4 && line.find(".ZIP") == 4) files.push_back(line.substr(0, 8));
    if (line.rfind(Oem("Область "_oem), 0) == 0) areas.push_back(line);
  }
  ASSERT_EQ(files.size(), 50u);
  EXPECT_EQ(files.front(), "A100.ZIP");
  EXPECT_EQ(files.back(), "B119.ZIP");
  EXPECT_EQ(areas.size(), 2u) << "no heading of an area none of whose files is shown";
  const std::string more = Oem("Показаны первые 50 из 90, ещё 40 не вошли в ответ."_oem);
  EXPECT_NE(std::find(result.Lines.begin(), result.Lines.end(), more), result.Lines.end());

  // Exactly fifty: all are shown, and nothing is said of more.
  base_.Areas().pop_back();
  base_.Areas()[1]->Entries.RemoveIf([](const FileEntry& entry) { return entry.FileName >= "B120"; });
  const ScriptResult fifty = RunFile(std::string(ARBOLET_BIN_DIR) + "/Finder.Scr", &request);
  ASSERT_TRUE(fifty.Errors.empty()) << fifty.Errors.front();
  for (const std::string& line : fifty.Lines)
    EXPECT_EQ(line.find(Oem("Показаны первые"_oem)), std::string::npos) << line;
  EXPECT_EQ(std::count_if(fifty.Lines.begin(), fifty.Lines.end(),
                          [](const std::string& line) { return line.size() > 4 && line.find(".ZIP") == 4; }),
            50);
}

}  // namespace
}  // namespace arbolet
