// Fuzzes the script runtime with whole scripts run against a small area base:
// two areas with files and comment blocks (one with a long one-line
// description), an empty area, and include files in the program directory.
// Every input must either run to its end or stop with the runtime's Error;
// on the way nothing may read or write out of bounds, a written line may not
// be longer than 255 bytes, the sink may get at most one Cancel and nothing
// after it, and the base's own areas must keep their entries. Infinite loops
// are legal in the language: the progress window stops a script after
// 2,000 polls (about 200,000 lines), as a sysop would.
//
// ARBOLET_HOME names the program directory that holds the catalogue
// (arbolet.Res) and the include files a.inc and self.inc; the build makes one
// beside the target.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "home_catalogue.h"
#include "config/area_base.h"
#include "config/config.h"
#include "filebase/area_statistics.h"
#include "script/script.h"
#include "script/script_lines.h"
#include "script/script_progress.h"
#include "shell/catalogue.h"
#include "text/error.h"

namespace {

using namespace arbolet;

class CheckedOutput : public ScriptOutput {
 public:
  void WriteLine(std::string_view line) override {
    if (line.size() > 255 || cancels_ > 0) std::abort();
  }
  void Cancel() override {
    if (++cancels_ > 1) std::abort();
  }

 private:
  int cancels_ = 0;
};

class PatientSysop : public ScriptProgress {
 public:
  void Open(std::string_view) override {}
  void Close() override {}
  bool Poll(const ScriptPosition& position) override {
    if (position.AreaNo > position.AreaCount || position.EntryNo > position.EntryCount) std::abort();
    return ++polls_ >= 2000;
  }

 private:
  int polls_ = 0;
};

std::unique_ptr<FileEntry> File(const std::string& name, std::uint64_t size, std::int32_t downloads,
                                std::string line) {
  auto entry = std::make_unique<FileEntry>();
  entry->FileName = name;
  entry->Size = size;
  entry->Time = (23u << 25) | (2u << 21) | (5u << 16);
  entry->DLC = downloads;
  entry->Lines.push_back(std::move(line));
  return entry;
}

std::unique_ptr<FileEntry> Comment(std::string line) {
  auto entry = std::make_unique<FileEntry>();
  entry->Lines.push_back(std::move(line));
  return entry;
}

struct World {
  Config config;
  AreaBase base;

  World() {
    fuzz::OpenHomeCatalogue();
    config.FileNameApi = 1;
    config.NewFilesAge = 14;
    config.BadStrings = {"BAD"};
    SetCurrentConfig(&config);
    auto soft = std::make_unique<FileArea>("Soft");
    soft->Group = "SOFT";
    soft->DLPath.insert("/files/soft/");
    soft->VolumeLabel = "CD1";
    soft->Entries.Append(File("ARJ.EXE", 1000, 5, "Archiver"));
    soft->Entries.Append(Comment(" ---- comment ----"));
    soft->Entries.Append(File("RAR.EXE", 123456, 9,
                              "A long one-line description of an archiver, long enough to be "
                              "wrapped by Reformat at any width below about ninety, BAD word"));
    soft->Entries.Append(File("gone.zip", 77, 0, "Missing file"));
    soft->Entries.At(3).Time = 0;
    auto games = std::make_unique<FileArea>("Games");
    games->Group = "GAMES";
    games->DLPath.insert("/files/games/");
    games->Entries.Append(File("DOOM.ZIP", 2000000, 99, "Shooter"));
    auto empty = std::make_unique<FileArea>("Empty");
    empty->DLPath.insert("/files/empty/");
    base.Areas().push_back(std::move(soft));
    base.Areas().push_back(std::move(games));
    base.Areas().push_back(std::move(empty));
  }

  // Virtual areas made by the last input go; the base's own areas must be
  // as they were.
  void Restore() {
    base.Areas().resize(3);
    if (base.Areas()[0]->Entries.Size() != 4 || base.Areas()[1]->Entries.Size() != 1 ||
        !base.Areas()[2]->Entries.Empty())
      std::abort();
  }
};

World& TheWorld() {
  static World* world = new World();
  return *world;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  World& world = TheWorld();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  BaseStatistics statistics = ComputeStatistics(world.base);
  CheckedOutput output;
  PatientSysop progress;
  {
    PostRequest request;
    request.To = "Ivan Petrov";
    request.Subject = "*.ZIP";
    const bool with_message = size > 0 && (data[0] & 1) != 0;
    try {
      Script script(ScriptLines(text), output, ScriptModel{world.base, statistics, 0x2E450000},
                    world.config, with_message ? &request : nullptr, progress);
      script.Run();
    } catch (const Error& error) {
      if (error.Text().empty()) std::abort();
    }
  }
  world.Restore();
  return 0;
}
