#pragma once
// An in-memory MelodexSystem for tests: files are a name -> bytes map, the
// console is a string, and a test can make creating or writing fail.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "melodex/failure.h"
#include "melodex/melodex_system.h"

namespace arbolet::melodex {

class FakeSystem : public MelodexSystem {
 public:
  std::map<std::string, std::string> files;
  std::string console;
  // Arguments that have no CP866 form.
  std::set<std::string> unconvertible;
  // When set, CreateOutputFile throws SystemError with this text.
  std::optional<std::string> createError;
  // When set, writes to created files throw SystemError with this text.
  std::optional<std::string> writeError;
  std::vector<std::string> deleted;
  // Names taken by something that is no regular file (a directory, a pipe).
  std::set<std::string> notRegular;

  std::optional<std::string> ArgumentToOem(std::string_view argument) override {
    if (unconvertible.count(std::string(argument))) return std::nullopt;
    return std::string(argument);
  }

  void WriteConsole(std::string_view cp866) override { console += cp866; }

  bool FileExists(const std::string& name) override { return files.count(name) != 0; }

  std::unique_ptr<InputFile> OpenInputFile(const std::string& name) override {
    const auto found = files.find(name);
    if (found == files.end()) return nullptr;
    return std::make_unique<Input>(found->second);
  }

  std::unique_ptr<OutputFile> CreateOutputFile(const std::string& name) override {
    if (createError) throw SystemError(*createError);
    if (notRegular.count(name)) throw SystemError("Is a directory");
    files[name].clear();
    return std::make_unique<Output>(files[name], writeError);
  }

  bool SameFile(const std::string& first, const std::string& second) override {
    return first == second && files.count(first) != 0;
  }

  bool RemoveRegularFile(const std::string& name) override {
    if (notRegular.count(name)) return false;
    deleted.push_back(name);
    files.erase(name);
    return true;
  }

 private:
  class Input : public InputFile {
   public:
    explicit Input(std::string bytes) : bytes_(std::move(bytes)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    std::string ReadAt(std::uint64_t offset, std::size_t count) override {
      if (offset >= bytes_.size()) return {};
      return bytes_.substr(static_cast<std::size_t>(offset), count);
    }

   private:
    std::string bytes_;
  };

  class Output : public OutputFile {
   public:
    Output(std::string& target, std::optional<std::string> error)
        : target_(target), error_(std::move(error)) {}
    void Write(std::string_view bytes) override {
      if (error_) throw SystemError(*error_);
      target_ += bytes;
    }
    void Close() override {}

   private:
    std::string& target_;
    std::optional<std::string> error_;
  };
};

}  // namespace arbolet::melodex
