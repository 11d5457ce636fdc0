#pragma once
// A netmail directory of numbered *.msg files: iteration in number order and
// numbers for new messages. Linux tossers share the folder: they keep 1.msg
// as their high-water mark (its reply-to word is the highest number they
// have scanned, and they export nothing at or below it), and they write
// messages of their own while we work, so new numbers go above the mark and
// a new file never takes a name that is taken.

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "ftn/message_number.h"
#include "ftn/stored_message.h"

namespace arbolet {

class NetmailFolder {
 public:
  static constexpr int kMaxNumber = kMaxMessageNumber;

  // Lists the *.msg files of the directory in any letter case; a name that
  // is a decimal number from 1 to kMaxNumber marks that number used, every
  // other name is ignored. Current is 0 afterwards. Raises IoError when the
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

  // A new message numbered one above the highest used number and above the
  // high-water mark that 1.msg holds as it is now (so 2 in a folder without
  // numbered messages), named in lower case. The number is marked used at
  // once; gaps are never reused. The file is created when the message is
  // saved, and only under a free name: a number that another program took
  // meanwhile is stepped over (StoredMessage::Save). Raises Error "MsgAPI:
  // no free message number in "<directory>"" when kMaxNumber is reached.
  std::unique_ptr<StoredMessage> NewMessage();

  const std::string& Directory() const { return directory_; }
  bool Used(int number) const { return names_.count(number) != 0; }

 private:
  int NextUsed(int after) const;
  int HighWaterMark() const;

  std::string directory_;
  // The name each used number has on disk.
  std::map<int, std::string> names_;
  int current_ = 0;
};

}  // namespace arbolet
