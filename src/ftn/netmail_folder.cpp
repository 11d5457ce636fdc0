#include "ftn/netmail_folder.h"

#include <algorithm>

#include "ftn/byte_cursor.h"
#include "ftn/message_file.h"
#include "platform/file_system.h"
#include "text/error.h"

namespace arbolet {

namespace {

// Where 1.msg keeps the high-water mark: the reply-to word of its header.
constexpr std::size_t kHighWaterOffset = 184;

}  // namespace

void NetmailFolder::Open(std::string_view directory) {
  directory_ = directory;
  if (!directory_.empty() && directory_.back() != platform::kSeparator) directory_ += platform::kSeparator;
  names_.clear();
  current_ = 0;
  for (const platform::FileInfo& file :
       platform::ListDirectory(directory_, platform::Entries::kFilesOnly)) {
    const int number = MessageNumber(file.Name);
    if (number > 0) names_[number] = file.Name;
  }
}

int NetmailFolder::NextUsed(int after) const {
  const auto next = names_.upper_bound(after);
  return next == names_.end() ? 0 : next->first;
}

void NetmailFolder::First() {
  current_ = NextUsed(0);
}

void NetmailFolder::Next() {
  current_ = NextUsed(current_);
}

std::unique_ptr<StoredMessage> NetmailFolder::OpenCurrent() const {
  if (!Valid()) return nullptr;
  return StoredMessage::Load(directory_ + names_.at(current_));
}

int NetmailFolder::HighWaterMark() const {
  // Read afresh: the tosser raises the mark whenever it scans.
  try {
    const platform::MappedFile file = MapMessageFile(directory_ + MessageFileName(1));
    return ByteCursor::WordAt(file.View(), kHighWaterOffset);
  } catch (const Error&) {
    // No 1.msg, or one too short to hold a mark: there is none.
    return 0;
  }
}

std::unique_ptr<StoredMessage> NetmailFolder::NewMessage() {
  const int highest = names_.empty() ? 0 : names_.rbegin()->first;
  // 1 is the tosser's even while no 1.msg exists yet.
  const int number = std::max({highest, HighWaterMark(), 1}) + 1;
  if (number > kMaxNumber) throw Error("MsgAPI: no free message number in \"" + directory_ + "\"");
  names_[number] = MessageFileName(number);
  return StoredMessage::New(directory_ + names_[number]);
}

}  // namespace arbolet
