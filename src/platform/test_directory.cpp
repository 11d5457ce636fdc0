/*
 * Gives tests on POSIX systems a scratch directory, direct file access and a switchable locale.
 * The directory is made in the constructor and emptied and removed in the destructor, and the
 * locale finder uses one of its own to hold a compiled locale. The finder's result is meant to be
 * handed to the scoped locale, which changes the process environment and has InitLocale read it.
 * Environment and C locale are shared by the whole process, so these parts must not run beside
 * threads that use either.
 */
#include "platform/test_directory.h"

#include <langinfo.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/code_page.h"

namespace arbolet::platform::testing {
namespace {

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// A variable that was unset is removed again, not left as an empty string.
void Restore(const char* name, const std::optional<std::string>& value) {
  if (value)
    setenv(name, value->c_str(), 1);
  else
    unsetenv(name);
}

// An empty TMPDIR counts as unset; otherwise the directory would land in the file system's root.
std::string TemporaryRoot() {
  const char* root = std::getenv("TMPDIR");
  return root && *root ? root : "/tmp";
}

bool LocaleHasCharset(const std::string& name, const char* charset) {
  // Copied into a string, because the next setlocale call may overwrite the text behind the
  // returned pointer.
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  const bool works = std::setlocale(LC_ALL, name.c_str()) && std::string(nl_langinfo(CODESET)) == charset;
  std::setlocale(LC_ALL, saved.c_str());
  return works;
}

}  // namespace

TestDirectory::TestDirectory() {
  std::string pattern = TemporaryRoot() + "/platform_test.XXXXXX";
  // mkdtemp writes the chosen letters over the six X's in place, so it needs the string's own
  // buffer.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TestDirectory::~TestDirectory() {
  // Errors are swallowed, as a destructor must not throw. Each directory gets its mode before the
  // iterator steps into it; links are passed over because chmod would follow them out of the tree.
  std::error_code ignored;
  // Read-only directories would stop the removal.
  for (auto it = std::filesystem::recursive_directory_iterator(path_, ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) chmod(it->path().c_str(), 0755);
  std::filesystem::remove_all(path_, ignored);
}

void WriteRaw(const std::string& path, std::string_view contents) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadRaw(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// lstat does not follow links, so a link whose target is missing still exists here.
bool ExistsRaw(const std::string& path) {
  struct stat status;
  return lstat(path.c_str(), &status) == 0;
}

std::vector<std::string> NamesRaw(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

ScopedLocale::ScopedLocale(const std::string& name, const std::string& locale_path)
    : old_all_(Environment("LC_ALL")), old_path_(Environment("LOCPATH")) {
  setenv("LC_ALL", name.c_str(), 1);
  if (!locale_path.empty()) setenv("LOCPATH", locale_path.c_str(), 1);
  InitLocale();
}

ScopedLocale::~ScopedLocale() {
  // Both variables must be back before InitLocale runs, or it would take up the scoped values
  // again.
  Restore("LC_ALL", old_all_);
  Restore("LOCPATH", old_path_);
  InitLocale();
}

std::optional<Koi8Locale> FindKoi8Locale(std::string& why) {
  if (LocaleHasCharset("ru_RU.KOI8-R", "KOI8-R")) return Koi8Locale{"ru_RU.KOI8-R", ""};
  // One locale directory for the whole test run, made on first need.
  static std::unique_ptr<TestDirectory> made;
  // Remembers a failed attempt, so localedef runs at most once and later calls get the same
  // reason.
  static std::string failure;
  if (!made && failure.empty()) {
    auto directory = std::make_unique<TestDirectory>();
    const std::string command =
        "localedef -f KOI8-R -i ru_RU '" + (*directory / "ru_RU.KOI8-R") + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    // The compiled file decides, not the exit status: localedef can return nonzero for warnings
    // although it wrote the locale.
    if (!ExistsRaw(*directory / "ru_RU.KOI8-R/LC_CTYPE"))
      failure = "localedef -f KOI8-R -i ru_RU failed (status " + std::to_string(status) + ")";
    else
      made = std::move(directory);
  }
  if (!made) {
    why = failure;
    return std::nullopt;
  }
  // LOCPATH is changed just for this check. The caller gets the directory in LocalePath and sets
  // it for as long as it needs.
  const std::optional<std::string> old_path = Environment("LOCPATH");
  setenv("LOCPATH", made->Path().c_str(), 1);
  const bool works = LocaleHasCharset("ru_RU.KOI8-R", "KOI8-R");
  Restore("LOCPATH", old_path);
  if (!works) {
    why = "the KOI8-R locale that localedef made does not load";
    return std::nullopt;
  }
  return Koi8Locale{"ru_RU.KOI8-R", made->Path()};
}

}  // namespace arbolet::platform::testing
