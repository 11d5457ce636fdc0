// Test support on Win32: test directories under the user's temporary
// directory, raw file helpers on UTF-8 names through the wide API (as
// another program would use it), and no locales: Windows has code pages
// instead, so there is no KOI8-R locale to switch to.

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

#include "platform/code_page.h"
#include "platform/test_directory.h"
#include "platform/win32_text.h"

namespace arbolet::platform::testing {

namespace {

// A path built from a narrow string would be read in the active code page, so UTF-8 names go
// through UTF-16.
std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::path(WidePath(utf8)); }

// GetTempPathW ends its answer with a backslash. "C:\Temp\" becomes "C:/Temp", to which callers
// can add "/" and a name.
std::string TemporaryRoot() {
  wchar_t buffer[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
  if (length == 0) throw std::runtime_error("GetTempPathW failed");
  std::wstring root(buffer, length);
  while (!root.empty() && (root.back() == L'\\' || root.back() == L'/')) root.pop_back();
  for (wchar_t& c : root)
    if (c == L'\\') c = L'/';
  return Utf8FromWide(root);
}

std::optional<std::string> Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::optional<std::string>(value) : std::nullopt;
}

// _putenv_s removes a variable when given an empty value, so a variable that was unset becomes
// unset again.
void Restore(const char* name, const std::optional<std::string>& value) {
  _putenv_s(name, value ? value->c_str() : "");
}

}  // namespace

// The process id keeps parallel test runs apart and the counter keeps directories of one run
// apart. The clock part helps against leftovers of an earlier process with the same id.
// CreateDirectoryW refuses an existing name, so a directory is not shared; any failure moves on to
// the next candidate, up to 1000.
TestDirectory::TestDirectory() {
  static unsigned counter = 0;
  const std::string root = TemporaryRoot();
  for (int attempt = 0; attempt < 1000; ++attempt) {
    const std::string candidate = root + "/platform_test." + std::to_string(GetCurrentProcessId()) + "." +
                                  std::to_string(GetTickCount64() % 100000) + "." + std::to_string(counter++);
    if (CreateDirectoryW(WidePath(candidate).c_str(), nullptr)) {
      path_ = candidate;
      return;
    }
  }
  throw std::runtime_error("cannot make a test directory");
}

// FILE_ATTRIBUTE_NORMAL clears the other settable marks on files and directories alike. Errors are
// swallowed, since a destructor must not throw.
TestDirectory::~TestDirectory() {
  std::error_code ignored;
  // Read-only marks would keep files from being removed.
  for (auto it = std::filesystem::recursive_directory_iterator(PathOf(path_), ignored);
       it != std::filesystem::recursive_directory_iterator(); it.increment(ignored))
    SetFileAttributesW(it->path().c_str(), FILE_ATTRIBUTE_NORMAL);
  std::filesystem::remove_all(PathOf(path_), ignored);
}

void WriteRaw(const std::string& path, std::string_view contents) {
  // Binary mode keeps "\n" from becoming "\r\n", so the file holds exactly the bytes given.
  std::ofstream out(PathOf(path), std::ios::binary | std::ios::trunc);
  out.write(contents.data(), static_cast<std::streamsize>(contents.size()));
  if (!out) throw std::runtime_error("cannot write " + path);
}

std::string ReadRaw(const std::string& path) {
  std::ifstream in(PathOf(path), std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for directories as well as files. The lookup usually ignores case, so NamesRaw is the way
// to check how a name is spelled.
bool ExistsRaw(const std::string& path) {
  return GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::vector<std::string> NamesRaw(const std::string& directory) {
  std::vector<std::string> names;
  // The names are converted from UTF-16 here, because string() would give them in the active code
  // page. Sorting then makes the result independent of the directory's order.
  for (const auto& entry : std::filesystem::directory_iterator(PathOf(directory)))
    names.push_back(Utf8FromWide(entry.path().filename().wstring()));
  std::sort(names.begin(), names.end());
  return names;
}

ScopedLocale::ScopedLocale(const std::string& name, const std::string& locale_path)
    : old_all_(Environment("LC_ALL")), old_path_(Environment("LOCPATH")) {
  // _putenv_s changes the C runtime's copy of the environment, the one std::getenv reads;
  // SetEnvironmentVariableW alone would not reach it.
  _putenv_s("LC_ALL", name.c_str());
  if (!locale_path.empty()) _putenv_s("LOCPATH", locale_path.c_str());
  InitLocale();
}

ScopedLocale::~ScopedLocale() {
  // The variables come back first, so that InitLocale sees the former values.
  Restore("LC_ALL", old_all_);
  Restore("LOCPATH", old_path_);
  InitLocale();
}

// The answer is the same on each call, with the reason in `why` for a test to show when it skips.
std::optional<Koi8Locale> FindKoi8Locale(std::string& why) {
  why = "Windows has no locales of its own character sets: names are UTF-16 there";
  return std::nullopt;
}

}  // namespace arbolet::platform::testing
