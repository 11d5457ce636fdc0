// Times the description-list operations on one synthetic area, for
// bench/description_list.sh, which sets them against cat and ls -f.
//
//   description_list_bench make-list FILE COUNT    writes a list of COUNT entries
//   description_list_bench read FILE               ReadList
//   description_list_bench write FILE              ReadList, then times WriteList
//   description_list_bench make-files DIR COUNT    COUNT empty files, lower-case names
//   description_list_bench locate DIR COUNT        LocateFiles of COUNT upper-case entries
//   description_list_bench scan sorted|unsorted COUNT
//                                                  a scan's lookups and insertions: COUNT
//                                                  listed files with a comment block
//                                                  every 1000, then COUNT/2 more, each
//                                                  looked up and inserted, then the list
//                                                  walked once
//
// Each timing command prints the seconds the operation took.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "config/config.h"
#include "config/file_area.h"
#include "filebase/area_lists.h"
#include "filebase/file_entry_operations.h"
#include "shell/catalogue.h"

namespace {

using namespace arbolet;

double Seconds(const std::function<void()>& step) {
  const auto start = std::chrono::steady_clock::now();
  step();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::string Name(int i) {
  char name[32];
  std::snprintf(name, sizeof name, "file%06d.zip", i);
  return name;
}

// Entries of two or three lines with counters, a comment block every 1000.
void MakeList(const std::string& path, int count) {
  std::ofstream out(path, std::ios::binary);
  for (int i = 0; i < count; ++i) {
    if (i % 1000 == 0) out << "     ---- Section " << i / 1000 << " ----\r\n";
    char line[128];
    std::snprintf(line, sizeof line,
                  "%-13s [%03d] Utility number %d for the node, version %d.%d\r\n", Name(i).c_str(),
                  i % 1000, i, i % 7, i % 10);
    out << line << "                   Second line of the description of file " << i << "\r\n";
    if (i % 3 == 0)
      out << "                   A third line: (c) somebody, " << 1990 + i % 30 << "\r\n";
  }
}

void MakeFiles(const std::string& directory, int count) {
  for (int i = 0; i < count; ++i) std::ofstream(directory + "/" + Name(i)) << "x";
}

int Run(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string command = argv[1];
  const std::string path = argv[2];
  const int count = argc > 3 ? std::atoi(argv[3]) : 0;

  Config config;
  config.Formatting = 0;
  config.UseDLC = true;
  config.AlignDLC = true;
  config.Sorted = true;
  SetCurrentConfig(&config);
  OpenCatalogue(std::string(ARBOLET_BIN_DIR) + "/arbolet.Res");

  FileArea area("BENCH");
  area.FileList = path;
  double seconds = 0;
  if (command == "make-list") {
    MakeList(path, count);
    return 0;
  } else if (command == "make-files") {
    MakeFiles(path, count);
    return 0;
  } else if (command == "read") {
    seconds = Seconds([&] { ReadList(area); });
  } else if (command == "write") {
    ReadList(area);
    seconds = Seconds([&] { WriteList(area); });
  } else if (command == "scan") {
    area.Sorted = path == "sorted" ? TriState::kYes : TriState::kNo;
    int comments = 0;
    int found = 0;
    for (int i = 0; i < count; ++i) {
      // Sorted lists are sorted run by run between comments.
      if (i % 1000 == 500) {
        area.Entries.Append(std::make_unique<FileEntry>()).Lines = {"     ---- Section ----"};
        ++comments;
      }
      area.Entries.Append(NewEntry(Name(2 * i)));
    }
    seconds = Seconds([&] {
      for (int i = 0; i < count; ++i) found += FindEntry(area, Name(2 * i)) != nullptr;
      for (int i = 0; i < count / 2; ++i) {
        const std::string name = Name(4 * i + 1);
        if (!FindEntry(area, name)) InsertEntry(area, NewEntry(name));
      }
      area.Entries.All();
    });
    if (found != count ||
        area.Entries.Size() != static_cast<std::size_t>(count + count / 2 + comments))
      return std::fprintf(stderr, "listed entries missed: %d of %d found\n", found, count), 1;
  } else if (command == "locate") {
    area.DLPath.insert(path + "/");
    for (int i = 0; i < count; ++i) area.Entries.Append(NewEntry(Name(i)));
    seconds = Seconds([&] { LocateFiles(area); });
    for (const auto& entry : area.Entries.All())
      if (entry->IsMissing())
        return std::fprintf(stderr, "not found: %s\n", entry->FileName.c_str()), 1;
  } else {
    return 2;
  }
  std::printf("%.6f\n", seconds);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int result = Run(argc, argv);
  if (result == 2) std::fprintf(stderr, "usage: see the head of description_list_bench.cpp\n");
  return result;
}
