// The all-files list of a large synthetic base, for bench/allfiles.sh, which
// sets it against awk writing a list with the same fields from a
// tab-separated dump of the same data. Both read the same dump and write
// their list, and both are timed as whole processes.
//
//   allfiles_bench dump FILE            writes the dump of the base
//   allfiles_bench run SCRIPT LIST DUMP reads the base from the dump and
//                                       writes the list: the script run into
//                                       the list file, the trailer, the close
//   allfiles_bench run SCRIPT LIST      the same on the base made in memory
//
// The base: 200 areas in 10 groups, 500 entries each (100,000), every 100th
// entry a comment block; a quarter of the descriptions are one long line
// that the list wraps, a quarter two lines, the rest one short line.
// "run" prints the seconds the list step took inside the process (after the
// base was read), for the record.

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/area_statistics.h"
#include "platform/clock.h"
#include "platform/file_system.h"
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
// downloads, file time, lines... or C: lines...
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
            << item.Downloads << '\t' << item.Time;
      }
      for (const std::string& line : item.Lines) out << '\t' << line;
      out << '\n';
    }
  }
}

// The base made in memory, for runs that set two scripts against each
// other (bench/allfiles_html.sh).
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

// The tab-separated fields of a dump line.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

std::uint64_t Number(std::string_view text) {
  std::uint64_t number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  return number;
}

// The base as the dump gives it: what awk reads, the program reads too.
void ReadBase(const char* dump_path, AreaBase& base) {
  const std::string dump = platform::ReadWholeFile(dump_path);
  FileArea* area = nullptr;
  for (std::string_view rest = dump; !rest.empty();) {
    const std::size_t end = rest.find('\n');
    const std::vector<std::string_view> fields = Fields(rest.substr(0, end));
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
    if (fields[0] == "A" && fields.size() >= 3) {
      auto made = std::make_unique<FileArea>(std::string(fields[1]));
      made->Group = std::string(fields[2]);
      made->DLPath.insert("/srv/files/" + made->Name + "/");
      area = made.get();
      base.Areas().push_back(std::move(made));
      continue;
    }
    if (!area) continue;
    auto entry = std::make_unique<FileEntry>();
    std::size_t first_line = 1;
    if (fields[0] == "F" && fields.size() >= 6) {
      entry->FileName = std::string(fields[1]);
      entry->Size = Number(fields[2]);
      entry->DLC = static_cast<std::int32_t>(Number(fields[4]));
      entry->Time = static_cast<std::uint32_t>(Number(fields[5]));
      first_line = 6;
    }
    for (std::size_t i = first_line; i < fields.size(); ++i) entry->Lines.emplace_back(fields[i]);
    area->Entries.Append(std::move(entry));
  }
}

int Run(const char* script, const char* list_path, const char* dump_path) {
  OpenCatalogue(std::string(ARBOLET_BIN_DIR) + "/arbolet.Res");
  Config config;
  config.FileNameApi = 1;
  config.PrimaryAddr = FtnAddress{2, 5020, 1, 0};
  SetCurrentConfig(&config);
  AreaBase base;
  if (dump_path) {
    ReadBase(dump_path, base);
  } else {
    BuildBase(base);
  }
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
  if (command == "run" && (argc == 4 || argc == 5)) return Run(argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
  std::fprintf(stderr, "usage: allfiles_bench dump FILE | run SCRIPT LIST [DUMP]\n");
  return 2;
}
