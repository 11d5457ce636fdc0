#pragma once
// Test support: a fresh directory removed with all it holds at the end, raw
// file helpers that go around the platform layer (as another program would),
// and a scoped locale for the tests of conversions.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arbolet::platform::testing {

class TestDirectory {
 public:
  TestDirectory();
  ~TestDirectory();
  TestDirectory(const TestDirectory&) = delete;
  TestDirectory& operator=(const TestDirectory&) = delete;

  // The directory's path (ASCII), and a name inside it.
  const std::string& Path() const { return path_; }
  std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

 private:
  std::string path_;
};

// Writes and reads files by their system names, without the platform layer.
void WriteRaw(const std::string& path, std::string_view contents);
std::string ReadRaw(const std::string& path);
bool ExistsRaw(const std::string& path);
// The names a directory holds, sorted, in the system's character set.
std::vector<std::string> NamesRaw(const std::string& directory);

// Sets LC_ALL (and LOCPATH when given) and takes the locale with
// InitLocale; puts the former values back at the end.
class ScopedLocale {
 public:
  explicit ScopedLocale(const std::string& name, const std::string& locale_path = "");
  ~ScopedLocale();
  ScopedLocale(const ScopedLocale&) = delete;
  ScopedLocale& operator=(const ScopedLocale&) = delete;

 private:
  std::optional<std::string> old_all_;
  std::optional<std::string> old_path_;
};

// A KOI8-R locale: the system's ru_RU.KOI8-R, or one that localedef makes
// into a directory for LOCPATH. Nothing when neither is possible; `why` then
// says what failed.
struct Koi8Locale {
  std::string Name;
  std::string LocalePath;  // empty for the system's own
};
std::optional<Koi8Locale> FindKoi8Locale(std::string& why);

}  // namespace arbolet::platform::testing
