// The operating system behind MelodexSystem. The tool is a program of its own
// and shares no platform layer with the main program: files go through the
// standard library, and only the locale's character set (nl_langinfo, iconv)
// needs the C library's own headers, kept here, out of the tool's logic.

#include "melodex/melodex_system.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "melodex/failure.h"

namespace arbolet::melodex {

namespace {

constexpr const char* kOem = "CP866";

// The system's text for errno `code`, in English whatever the locale, so it
// holds nothing CP866 could lack.
std::string ErrorText(int code) {
  const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
  std::string text = c ? strerror_l(code, c) : "Input/output error";
  if (c) freelocale(c);
  return text;
}

// One direction of conversion between CP866 and the locale's character set.
// Without a converter (a character set iconv does not know) only ASCII
// passes.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (Usable()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  enum class Unconvertible { Fail, Question };

  // `text` converted; on a character without a form in the target either
  // nothing, or "?" in its place (only used from single-byte CP866, where a
  // character is one byte).
  std::optional<std::string> Convert(std::string_view text, Unconvertible policy) {
    if (!Usable()) return AsciiOnly(text, policy);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char buffer[256];
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    while (inLeft > 0) {
      char* outAt = buffer;
      std::size_t outLeft = sizeof buffer;
      const std::size_t result = iconv(cd_, &in, &inLeft, &outAt, &outLeft);
      const int error = errno;
      out.append(buffer, static_cast<std::size_t>(outAt - buffer));
      if (result != static_cast<std::size_t>(-1) || error == E2BIG) continue;
      if (policy == Unconvertible::Fail) return std::nullopt;
      out += '?';
      ++in;
      --inLeft;
    }
    char* outAt = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(cd_, nullptr, nullptr, &outAt, &outLeft);
    out.append(buffer, static_cast<std::size_t>(outAt - buffer));
    return out;
  }

 private:
  bool Usable() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  static std::optional<std::string> AsciiOnly(std::string_view text, Unconvertible policy) {
    std::string out;
    for (const char c : text) {
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
      } else if (policy == Unconvertible::Fail) {
        return std::nullopt;
      } else {
        out += '?';
      }
    }
    return out;
  }

  iconv_t cd_;
};

// The system's text for a failed file operation: errno when the library
// set it, else a plain input/output error.
std::string LastErrorText() { return ErrorText(errno != 0 ? errno : EIO); }

class RealInputFile : public InputFile {
 public:
  RealInputFile(std::ifstream file, std::uint64_t size) : file_(std::move(file)), size_(size) {}

  std::uint64_t Size() const override { return size_; }

  std::string ReadAt(std::uint64_t offset, std::size_t count) override {
    std::string bytes(count, '\0');
    file_.clear();
    file_.seekg(static_cast<std::streamoff>(offset));
    file_.read(bytes.data(), static_cast<std::streamsize>(count));
    bytes.resize(file_ ? count
                       : static_cast<std::size_t>(std::max<std::streamsize>(file_.gcount(), 0)));
    return bytes;
  }

 private:
  std::ifstream file_;
  std::uint64_t size_;
};

// A description file written through its descriptor, so that it is known to
// be the regular file that was created.
class RealOutputFile : public OutputFile {
 public:
  explicit RealOutputFile(int descriptor) : descriptor_(descriptor) {}
  ~RealOutputFile() override {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  RealOutputFile(const RealOutputFile&) = delete;
  RealOutputFile& operator=(const RealOutputFile&) = delete;

  void Write(std::string_view bytes) override {
    while (!bytes.empty()) {
      const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) throw SystemError(LastErrorText());
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  void Close() override {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0) throw SystemError(LastErrorText());
  }

 private:
  int descriptor_;
};

class RealSystem : public MelodexSystem {
 public:
  RealSystem() : toOem_(kOem, Charset()), toSystem_(Charset(), kOem) {}

  std::optional<std::string> ArgumentToOem(std::string_view argument) override {
    return toOem_.Convert(argument, Converter::Unconvertible::Fail);
  }

  void WriteConsole(std::string_view cp866) override {
    const std::string text = *toSystem_.Convert(cp866, Converter::Unconvertible::Question);
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() || std::fflush(stdout) != 0)
      throw SystemError(LastErrorText());
  }

  bool FileExists(const std::string& name) override {
    const std::optional<std::string> path = SystemName(name);
    std::error_code ignored;
    return path && std::filesystem::is_regular_file(*path, ignored);
  }

  std::unique_ptr<InputFile> OpenInputFile(const std::string& name) override {
    const std::optional<std::string> path = SystemName(name);
    // Only regular files are opened: a directory is no music file, and a
    // named pipe would wait for a writer.
    std::error_code error;
    if (!path || !std::filesystem::is_regular_file(*path, error)) return nullptr;
    const std::uintmax_t size = std::filesystem::file_size(*path, error);
    if (error) return nullptr;
    std::ifstream file(*path, std::ios::binary);
    if (!file) return nullptr;
    return std::make_unique<RealInputFile>(std::move(file), static_cast<std::uint64_t>(size));
  }

  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& name) override {
    const std::optional<std::string> path = SystemName(name);
    if (!path) throw SystemError(ErrorText(EILSEQ));
    // No link is followed and no pipe waited on; what opened must be a
    // regular file before it is truncated.
    errno = 0;
    const int descriptor =
        ::open(path->c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) throw SystemError(LastErrorText());
    struct stat status {};
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
      const int error = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
      ::close(descriptor);
      throw SystemError(ErrorText(error));
    }
    if (::ftruncate(descriptor, 0) != 0 || ::fcntl(descriptor, F_SETFL, 0) != 0) {
      const std::string text = LastErrorText();
      ::close(descriptor);
      throw SystemError(text);
    }
    return std::make_unique<RealOutputFile>(descriptor);
  }

  bool SameFile(const std::string& first, const std::string& second) override {
    const std::optional<std::string> firstPath = SystemName(first);
    const std::optional<std::string> secondPath = SystemName(second);
    std::error_code ignored;
    return firstPath && secondPath && std::filesystem::equivalent(*firstPath, *secondPath, ignored);
  }

  bool RemoveRegularFile(const std::string& name) override {
    const std::optional<std::string> path = SystemName(name);
    if (!path) return true;
    std::error_code error;
    const std::filesystem::file_status own = std::filesystem::symlink_status(*path, error);
    if (own.type() == std::filesystem::file_type::not_found) return true;
    // A symlink counts by what it leads to.
    if (!std::filesystem::is_regular_file(std::filesystem::status(*path, error))) return false;
    // unlink(2) removes no directory, whatever took the name meanwhile.
    ::unlink(path->c_str());
    return true;
  }

 private:
  static const char* Charset() {
    static const std::string charset = [] {
      std::setlocale(LC_ALL, "");
      return std::string(nl_langinfo(CODESET));
    }();
    return charset.c_str();
  }

  // Names came in through ArgumentToOem, so the way back is exact.
  std::optional<std::string> SystemName(const std::string& name) {
    return toSystem_.Convert(name, Converter::Unconvertible::Fail);
  }

  Converter toOem_;
  Converter toSystem_;
};

}  // namespace

std::vector<std::string> SystemArguments(int argc, char** argv) {
  return std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc);
}

std::unique_ptr<MelodexSystem> MakeRealSystem() { return std::make_unique<RealSystem>(); }

}  // namespace arbolet::melodex
