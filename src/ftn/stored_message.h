#pragma once
// A netmail message in its own *.MSG file: a 190-byte header and the text
// (see packet_format.h). Destroying the object leaves the file alone; Kill
// deletes it.

#include <memory>
#include <string>
#include <string_view>

#include "ftn/message.h"

namespace arbolet {

class StoredMessage : public Message {
 public:
  // A new netmail message to be stored under `file_name`; nothing is written
  // until Save.
  static std::unique_ptr<StoredMessage> New(std::string_view file_name);

  // Reads the file; Modified is false afterwards. Raises IoError "MsgAPI:
  // error opening file "<name>"" or "MsgAPI: CreateFileMapping error, file
  // "<name>"" (an empty file cannot be mapped); the errors of reading (a bad
  // date, a bad FMPT or TOPT number, a file shorter than its header)
  // propagate.
  static std::unique_ptr<StoredMessage> Load(std::string_view file_name);

  // Reads a message from bytes in memory, as Load does from its mapping.
  void Read(std::string_view bytes);

  // Writes the message with Write; Modified is false afterwards. A new
  // message's first Save creates its file, never over another file of that
  // name (in any letter case): a numbered name ("12.msg") steps to the next
  // number whose name is free, and FileName follows it. Later saves, and
  // saves of a loaded message, replace the message's own file. Raises IoError
  // "MsgAPI: could not create "<name>"" when the file cannot be written, or
  // when the name of a message that is not numbered is taken.
  void Save();

  // Writes the header word of Attr into the message's own file and leaves
  // every other byte of it as it was: the way to mark a message that another
  // program wrote (received, say) without rewriting its text in our form,
  // which would cut long lines and drop what follows a zero byte. The file
  // is replaced whole, so a crash leaves the old one or the new one. Raises
  // IoError "MsgAPI: could not create "<name>"" when the file cannot be
  // read or written or is shorter than its header.
  void SaveAttributes();

  const std::string& FileName() const { return file_name_; }

  // Deletes the file.
  void Kill() override;
  bool IsModified() const override { return modified_; }
  void WriteHeader(std::string& out) const override;
  void SetModified(bool modified) override { modified_ = modified; }

 private:
  explicit StoredMessage(std::string_view file_name) : file_name_(file_name) {}
  void CreateUnderFreeName(std::string_view bytes);

  std::string file_name_;
  bool modified_ = false;
  // True once the file is the message's own: loaded from it, or created.
  bool has_file_ = false;
};

}  // namespace arbolet
