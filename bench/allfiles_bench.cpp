// The all-files list of a large synthetic base, for bench/allfiles.sh, which
// sets it against awk writing a list with the same fields from a
// tab-separated dump of the same data.
//
//   allfiles_bench dump FILE            writes the dump of the base
//   allfiles_bench run SCRIPT LIST      builds the base in memory and times
//                                       the list: the script run into the
//                                       list file, the trailer, the close
//
// The base: 200 areas in 10 groups, 500 entries each (100,000), every 100th
// entry a comment block; a quarter of the descriptions are one long line
// that the list wraps, a quarter two lines, the rest one short line.
// "run" prints the seconds the list took.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/area_statistics.h"
#include "platform/clock.h"
#include "script/list_file.h"
#include "script/list_trailer.h"
#include "script/run_script.h"
#include "shell/catalogue.h"
#include "shell/date_text.h"
#include "shell/time_helpers.h"

namespace {

using namespace arbolet;

constexpr int kAreas = 200;
constexpr int kEntriesPerArea = 500;

struct Item {
  bool Comment = false;
  std::string Name;
  std::uint64_t Size = 0;
  std::uint32_t Time = 0;
  std::int32_t Downloads = 0;
  std::vector<std::string> Lines;
};

Item MakeItem(int area, int index) {
  Item item;
  const int n = area * kEntriesPerArea + index;
  if (index % 100 == 0) {
    item.Comment = true;
    item.Lines = {"   ---- Section " + std::to_string(index / 100) + " of area " + std::to_string(area) + " ----"};
    return item;
  }
  char name[16];
  std::snprintf(name, sizeof name, "F%07d.ZIP", n);
  item.Name = name;
  item.Size = static_cast<std::uint64_t>(n) * 7919u % 20000000u + 100u;
  platform::LocalTime time;
  time.Year = 1995 + n % 10;
  time.Month = 1 + n % 12;
  time.Day = 1 + n % 28;
  time.Hour = 12;
  item.Time = platform::PackDosTime(time);
  item.Downloads = n % 5 == 0 ? 0 : n % 50;
  switch (n % 4) {
    case 0:
      item.Lines = {"Utility number " + std::to_string(n) +
                    " for the node: a long single line of description that the list wraps at words"};
      break;
    case 1:
      item.Lines = {"Program " + std::to_string(n) + ", version " + std::to_string(n % 9) + "." +
                        std::to_string(n % 10),
                    "(c) Somebody, " + std::to_string(1990 + n % 30)};
      break;
    default: item.Lines = {"File " + std::to_string(n) + " of the collection"}; break;
  }
  return item;
}

std::string AreaName(int area) { return "Area " + std::to_string(area); }
std::string GroupName(int area) { return "GROUP" + std::to_string(area % 10); }

// A: area, group, files, bytes; then per entry F: name, size, date,
// downloads, lines... or C: lines...
void Dump(const char* path) {
  std::ofstream out(path, std::ios::binary);
  for (int a = 0; a < kAreas; ++a) {
    std::uint64_t files = 0, bytes = 0;
    for (int i = 0; i < kEntriesPerArea; ++i) {
      const Item item = MakeItem(a, i);
      if (item.Comment) continue;
      ++files;
      bytes += item.Size;
    }
    out << "A\t" << AreaName(a) << '\t' << GroupName(a) << '\t' << files << '\t' << bytes << '\n';
    for (int i = 0; i < kEntriesPerArea; ++i) {
      const Item item = MakeItem(a, i);
      if (item.Comment) {
        out << 'C';
      } else {
        out << "F\t" << item.Name << '\t' << item.Size << '\t' << DateText(item.Time) << '\t'
            << item.Downloads;
      }
      for (const std::string& line : item.Lines) out << '\t' << line;
      out << '\n';
    }
  }
}

void BuildBase(AreaBase& base) {
  for (int a = 0; a < kAreas; ++a) {
    auto area = std::make_unique<FileArea>(AreaName(a));
    area->Group = GroupName(a);
    area->DLPath.insert("/srv/files/area" + std::to_string(a) + "/");
    for (int i = 0; i < kEntriesPerArea; ++i) {
      Item item = MakeItem(a, i);
      auto entry = std::make_unique<FileEntry>();
      entry->FileName = item.Name;
      entry->Size = item.Size;
      entry->Time = item.Time;
      entry->DLC = item.Downloads;
      entry->Lines = std::move(item.Lines);
      area->Entries.Append(std::move(entry));
    }
    base.Areas().push_back(std::move(area));
  }
}

int Run(const char* script, const char* list_path) {
  OpenCatalogue(std::string(ARBOLET_BIN_DIR) + "/arbolet.Res");
  Config config;
  config.FileNameApi = 1;
  config.PrimaryAddr = FtnAddress{2, 5020, 1, 0};
  SetCurrentConfig(&config);
  AreaBase base;
  BuildBase(base);
  const auto start = std::chrono::steady_clock::now();
  BaseStatistics statistics = ComputeStatistics(base);
  {
    ListFile list(list_path);
    RunScript(script, list, nullptr, ScriptModel{base, statistics});
    for (const std::string& line : ListTrailer(DateText(NowFileTime()))) list.WriteLine(line);
    list.Close();
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%.6f\n", seconds);
  SetCurrentConfig(nullptr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  if (command == "dump" && argc == 3) {
    Dump(argv[2]);
    return 0;
  }
  if (command == "run" && argc == 4) return Run(argv[2], argv[3]);
  std::fprintf(stderr, "usage: allfiles_bench dump FILE | run SCRIPT LIST\n");
  return 2;
}
