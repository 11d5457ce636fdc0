#include "ftn/netmail_folder.h"

#include "platform/file_system.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

// The message number of a file name "<digits>.msg", or 0.
int MessageNumber(std::string_view name) {
  static constexpr std::string_view kExtension = ".MSG";
  if (name.size() <= kExtension.size() || !SameText(name.substr(name.size() - kExtension.size()), kExtension))
    return 0;
  const std::string_view stem = name.substr(0, name.size() - kExtension.size());
  int number = 0;
  for (char c : stem) {
    if (c < '0' || c > '9') return 0;
    number = number * 10 + (c - '0');
    if (number > NetmailFolder::kMaxNumber) return 0;
  }
  return number;
}

}  // namespace

void NetmailFolder::Open(std::string_view directory) {
  directory_ = directory;
  if (!directory_.empty() && directory_.back() != platform::kSeparator) directory_ += platform::kSeparator;
  for (std::string& name : names_) name.clear();
  current_ = 0;
  for (const platform::FileInfo& file :
       platform::ListDirectory(directory_, platform::Entries::kFilesOnly)) {
    const int number = MessageNumber(file.Name);
    if (number > 0) names_[number] = file.Name;
  }
}

int NetmailFolder::NextUsed(int after) const {
  for (int number = after + 1; number <= kMaxNumber; ++number)
    if (!names_[number].empty()) return number;
  return 0;
}

void NetmailFolder::First() {
  current_ = NextUsed(0);
}

void NetmailFolder::Next() {
  current_ = NextUsed(current_);
}

std::unique_ptr<StoredMessage> NetmailFolder::OpenCurrent() const {
  if (!Valid()) return nullptr;
  return StoredMessage::Load(directory_ + names_[current_]);
}

std::unique_ptr<StoredMessage> NetmailFolder::NewMessage() {
  int highest = 0;
  for (int number = kMaxNumber; number >= 1 && highest == 0; --number)
    if (!names_[number].empty()) highest = number;
  const int number = highest == 0 ? 2 : highest + 1;
  if (number > kMaxNumber) throw Error("MsgAPI: no free message number in \"" + directory_ + "\"");
  names_[number] = std::to_string(number) + ".msg";
  return StoredMessage::New(directory_ + names_[number]);
}

}  // namespace arbolet
