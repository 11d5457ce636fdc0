/*
 * Walks a directory tree depth first and makes a file area of each subdirectory that is not a
 * link, already known or refused. Walk lists and descends, Consider decides on one directory, and
 * Skip and Refuse log the outcome and raise the counts that ImportAreaTree logs and returns.
 */
#include "filebase/area_tree_import.h"

#include <algorithm>
#include <string>
#include <vector>

#include "config/area_base.h"
#include "config/stored_text.h"
#include "filebase/foreign_text.h"
#include "filebase/imported_directory.h"
#include "platform/file_system.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/path_helpers.h"
#include "text/error.h"

namespace arbolet {
namespace {

constexpr int kDetail = 1;
constexpr int kWarning = 4;

class TreeWalk {
 public:
  explicit TreeWalk(AreaBase& base) : base_(base) {}

  // The subdirectories of `directory`, whose area name is `name` (empty for
  // the root), and everything below them.
  void Walk(const std::string& directory, const std::string& name) {
    std::vector<platform::FileInfo> entries;
    std::vector<std::string> unnamed;
    try {
      entries = platform::ListDirectory(directory, platform::Entries::kFilesAndDirectories, &unnamed);
    } catch (const Error& e) {
      // Only this branch ends here; the caller goes on with the next directory. The root has no
      // area name, so its path is logged instead.
      Refuse(name.empty() ? directory : name, e.Text());
      return;
    }
    for (const std::string& odd : unnamed) Refuse(Child(name, odd), GetText(1298));
    std::sort(entries.begin(), entries.end(),
              [](const platform::FileInfo& a, const platform::FileInfo& b) { return a.Name < b.Name; });
    for (const platform::FileInfo& entry : entries) {
      if (!entry.IsDirectory()) continue;
      const std::string path = AddSeparator(directory) + entry.Name;
      const std::string child = Child(name, entry.Name);
      if (entry.IsLink) {
        LogLine(FormatText(1288, {Printable(path)}), kDetail);
        ++counts_.Skipped;
        continue;
      }
      // Consider handles its own errors, so a refused directory does not keep Walk from going
      // below it.
      Consider(child, path);
      Walk(path, child);
    }
  }

  const ImportCounts& Counts() const { return counts_; }

 private:
  static std::string Child(const std::string& name, const std::string& part) {
    // "soft" and "dos" give "soft\dos"; directly under the root there is no leading separator.
    return name.empty() ? part : name + "\\" + part;
  }

  void Consider(const std::string& name, const std::string& path) {
    try {
      if (const std::optional<std::string> fault = StoredTextProblem(name, kImportedNameRules)) throw Error(*fault);
      const std::string directory = ImportedDirectory(path);
      // The name is checked first, so a directory that matches both ways is logged with reason
      // 450.
      if (base_.FindArea(name)) return Skip(name, 450);
      if (AreaOfDirectory(base_, directory)) return Skip(name, 451);
      base_.AddArea(ImportedArea(name, directory));
      // Reached only once the area is added; an error before this counts as refused instead.
      ++counts_.Added;
    } catch (const Abort&) {
      // An abort must end the whole import and not be counted as one refused directory.
      throw;
    } catch (const Error& e) {
      Refuse(name, e.Text());
    }
  }

  void Skip(const std::string& name, int reason) {
    LogLine(FormatText(453, {name, GetText(reason)}), kDetail);
    ++counts_.Skipped;
  }

  void Refuse(const std::string& name, const std::string& reason) {
    LogLine(FormatText(453, {Printable(name), reason}), kWarning);
    ++counts_.Refused;
  }

  AreaBase& base_;
  ImportCounts counts_;
};

}  // namespace

ImportCounts ImportAreaTree(AreaBase& base, std::string_view root) {
  TreeWalk walk(base);
  walk.Walk(std::string(root), {});
  LogImportCounts(walk.Counts());
  return walk.Counts();
}

}  // namespace arbolet
