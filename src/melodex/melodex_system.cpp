// The operating system behind MelodexSystem. This is the only file of the
// tool that calls the system (locale, iconv, files, standard output): the
// tool is a program of its own and shares no platform layer with the main
// program, so it keeps its few system calls here, out of its logic.

#include "melodex/melodex_system.h"

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstring>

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

class RealInputFile : public InputFile {
 public:
  RealInputFile(int fd, std::uint64_t size) : fd_(fd), size_(size) {}
  ~RealInputFile() override { ::close(fd_); }
  RealInputFile(const RealInputFile&) = delete;
  RealInputFile& operator=(const RealInputFile&) = delete;

  std::uint64_t Size() const override { return size_; }

  std::string ReadAt(std::uint64_t offset, std::size_t count) override {
    std::string bytes(count, '\0');
    std::size_t got = 0;
    while (got < count) {
      const ssize_t n =
          ::pread(fd_, bytes.data() + got, count - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    bytes.resize(got);
    return bytes;
  }

 private:
  int fd_;
  std::uint64_t size_;
};

void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw SystemError(ErrorText(errno));
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

class RealOutputFile : public OutputFile {
 public:
  explicit RealOutputFile(int fd) : fd_(fd) {}
  ~RealOutputFile() override {
    if (fd_ >= 0) ::close(fd_);
  }
  RealOutputFile(const RealOutputFile&) = delete;
  RealOutputFile& operator=(const RealOutputFile&) = delete;

  void Write(std::string_view bytes) override { WriteAll(fd_, bytes); }

  void Close() override {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) throw SystemError(ErrorText(errno));
  }

 private:
  int fd_;
};

class RealSystem : public MelodexSystem {
 public:
  RealSystem() : toOem_(kOem, Charset()), toSystem_(Charset(), kOem) {}

  std::optional<std::string> ArgumentToOem(std::string_view argument) override {
    return toOem_.Convert(argument, Converter::Unconvertible::Fail);
  }

  void WriteConsole(std::string_view cp866) override {
    WriteAll(STDOUT_FILENO, *toSystem_.Convert(cp866, Converter::Unconvertible::Question));
  }

  bool FileExists(const std::string& name) override {
    const std::optional<std::string> path = SystemName(name);
    struct stat status {};
    return path && ::stat(path->c_str(), &status) == 0 && S_ISREG(status.st_mode);
  }

  std::unique_ptr<InputFile> OpenInputFile(const std::string& name) override {
    const std::optional<std::string> path = SystemName(name);
    if (!path) return nullptr;
    // O_NONBLOCK: opening a named pipe must not wait for a writer.
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return nullptr;
    struct stat status {};
    // A directory opens for reading on POSIX but is no music file.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
      ::close(fd);
      return nullptr;
    }
    return std::make_unique<RealInputFile>(fd, static_cast<std::uint64_t>(status.st_size));
  }

  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& name) override {
    const std::optional<std::string> path = SystemName(name);
    if (!path) throw SystemError(ErrorText(EILSEQ));
    const int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw SystemError(ErrorText(errno));
    return std::make_unique<RealOutputFile>(fd);
  }

  bool SameFile(const std::string& first, const std::string& second) override {
    const std::optional<std::string> firstPath = SystemName(first);
    const std::optional<std::string> secondPath = SystemName(second);
    if (!firstPath || !secondPath) return false;
    struct stat a {};
    struct stat b {};
    return ::stat(firstPath->c_str(), &a) == 0 && ::stat(secondPath->c_str(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
  }

  void RemoveFile(const std::string& name) override {
    if (const std::optional<std::string> path = SystemName(name)) ::unlink(path->c_str());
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

std::unique_ptr<MelodexSystem> MakeRealSystem() { return std::make_unique<RealSystem>(); }

}  // namespace arbolet::melodex
