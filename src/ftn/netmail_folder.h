#pragma once
// A netmail directory of numbered *.MSG files (1 to 1000): iteration in
// number order and numbers for new messages.

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "ftn/stored_message.h"

namespace arbolet {

class NetmailFolder {
 public:
  static constexpr int kMaxNumber = 1000;

  // Lists the *.msg files of the directory in any letter case; a name that
  // is a decimal number from 1 to 1000 marks that number used, every other
  // name is ignored. Current is 0 afterwards. Raises IoError when the
  // directory cannot be read.
  void Open(std::string_view directory);

  // Current becomes the smallest used number (above Current for Next), 0
  // when there is none.
  void First();
  void Next();
  bool Valid() const { return current_ > 0; }
  int Current() const { return current_; }

  // The current message, loaded; null when not Valid. Raises what
  // StoredMessage::Load raises.
  std::unique_ptr<StoredMessage> OpenCurrent() const;

  // A new message numbered one above the highest used number (2 in a folder
  // without numbered messages: other tossers keep 1.msg as their
  // high-water mark), named in lower case. The number is marked used at
  // once; gaps are never reused. Raises Error "MsgAPI: no free message
  // number in "<directory>"" when 1000 is used.
  std::unique_ptr<StoredMessage> NewMessage();

  const std::string& Directory() const { return directory_; }
  bool Used(int number) const { return number >= 1 && number <= kMaxNumber && !names_[number].empty(); }

 private:
  int NextUsed(int after) const;

  std::string directory_;
  // The name each used number has on disk, empty for an unused number.
  std::array<std::string, kMaxNumber + 1> names_;
  int current_ = 0;
};

}  // namespace arbolet
