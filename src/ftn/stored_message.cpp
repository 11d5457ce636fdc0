/*
 * Turns the bytes of a stored message into the fields inherited from Message, and back again. Read
 * takes the fixed header apart and then lets ReadText add what the kludge lines hold, while
 * WriteHeader rebuilds the header for Write. How Save works depends on has_file_: while it is
 * false the message must find a name not yet in use, and afterwards its own file is replaced. An
 * IoError met while replacing or rereading a file is turned into the one error that names the
 * message file.
 */
#include "ftn/stored_message.h"

#include "ftn/byte_cursor.h"
#include "ftn/byte_writer.h"
#include "ftn/ftn_date.h"
#include "ftn/message_attributes.h"
#include "ftn/message_file.h"
#include "ftn/message_number.h"
#include "ftn/packet_format.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/mapped_file.h"
#include "platform/new_file.h"
#include "platform/replacement_file.h"
#include "text/error.h"

namespace arbolet {

namespace pf = packet_format;

std::unique_ptr<StoredMessage> StoredMessage::New(std::string_view file_name) {
  return std::unique_ptr<StoredMessage>(new StoredMessage(file_name));
}

std::unique_ptr<StoredMessage> StoredMessage::Load(std::string_view file_name) {
  const platform::MappedFile file = MapMessageFile(file_name);
  std::unique_ptr<StoredMessage> message(new StoredMessage(file_name));
  message->Read(file.View());
  // Makes a later Save replace this file; without it Save would find the name taken and step to
  // another number.
  message->has_file_ = true;
  return message;
}

// The fields are assigned as they are parsed, so an error such as a bad date leaves the object
// part old and part new.
void StoredMessage::Read(std::string_view bytes) {
  const auto word = [&](std::size_t offset) { return ByteCursor::WordAt(bytes, offset); };
  const auto field = [&](std::size_t offset, std::size_t width) {
    return std::string(ByteCursor::FieldAt(bytes, offset, width));
  };
  // Every field lies within the header, so this one check covers them all.
  ByteCursor::FieldAt(bytes, 0, pf::kStoredHeaderSize);
  from_ = field(pf::kStoredFrom, pf::kStoredFromSize);
  to_ = field(pf::kStoredTo, pf::kStoredToSize);
  subject_ = field(pf::kStoredSubject, pf::kStoredSubjectSize);
  attr_ = word(pf::kStoredAttribute);
  date_ = platform::FromLocalTime(ParseFtnDate(field(pf::kStoredDate, pf::kStoredDateSize)));
  // Zone and point start at 0 and the header's own words for them are ignored; the kludges in the
  // text supply them.
  orig_ = {0, word(pf::kStoredOrigNet), word(pf::kStoredOrigNode), 0};
  dest_ = {0, word(pf::kStoredDestNet), word(pf::kStoredDestNode), 0};
  // An object can be read into twice, and a kludge absent from the new text must not leave the
  // earlier value behind.
  area_.clear();
  msg_id_.clear();
  reply_.clear();
  pid_.clear();
  flags_text_.clear();
  lines_.clear();
  ByteCursor reader(bytes, pf::kStoredHeaderSize);
  ReadText(reader, LineFeed::kStartsNextLine, TextEnd::kZeroByteOrEnd);
  // Has to follow ReadText, because without an INTL line the zone can come from the MSGID.
  CompleteOrigZone();
  modified_ = false;
}

void StoredMessage::WriteHeader(std::string& out) const {
  // Words not set below, such as the times read and the reply links, go out as zero.
  std::string header(pf::kStoredHeaderSize, '\0');
  PutField(header, pf::kStoredFrom, pf::kStoredFromSize, HeaderText(from_, kMaxName));
  PutField(header, pf::kStoredTo, pf::kStoredToSize, HeaderText(to_, kMaxName));
  PutField(header, pf::kStoredSubject, pf::kStoredSubjectSize, HeaderText(subject_, kMaxSubject));
  // One byte less than the field, so the date keeps a terminating zero.
  PutField(header, pf::kStoredDate, pf::kStoredDateSize - 1, FtnDateText(platform::ToLocalTime(date_)));
  PutWord(header, pf::kStoredDestNode, dest_.Node);
  PutWord(header, pf::kStoredOrigNode, orig_.Node);
  PutWord(header, pf::kStoredOrigNet, orig_.Net);
  PutWord(header, pf::kStoredDestNet, dest_.Net);
  PutWord(header, pf::kStoredDestZone, dest_.Zone);
  PutWord(header, pf::kStoredOrigZone, orig_.Zone);
  PutWord(header, pf::kStoredDestPoint, dest_.Point);
  PutWord(header, pf::kStoredOrigPoint, orig_.Point);
  PutWord(header, pf::kStoredAttribute, static_cast<std::uint16_t>(attr_ & kHeaderAttributes));
  out += header;
}

void StoredMessage::Save() {
  std::string bytes;
  Write(bytes);
  if (has_file_) {
    try {
      platform::ReplaceFileContents(file_name_, bytes);
    } catch (const IoError&) {
      throw CannotCreateMessageFile(file_name_);
    }
  } else {
    // If this throws, has_file_ stays false and a repeated Save still cannot overwrite a
    // stranger's file.
    CreateUnderFreeName(bytes);
    has_file_ = true;
  }
  modified_ = false;
}

void StoredMessage::SaveAttributes() {
  std::string bytes;
  try {
    bytes = platform::ReadWholeFile(file_name_);
  } catch (const IoError&) {
    throw CannotCreateMessageFile(file_name_);
  }
  // PutWord needs the attribute word to exist, so a shorter file is refused before anything is
  // written.
  if (bytes.size() < pf::kStoredHeaderSize) throw CannotCreateMessageFile(file_name_);
  PutWord(bytes, pf::kStoredAttribute, static_cast<std::uint16_t>(attr_ & kHeaderAttributes));
  try {
    platform::ReplaceFileContents(file_name_, bytes);
  } catch (const IoError&) {
    throw CannotCreateMessageFile(file_name_);
  }
}

void StoredMessage::CreateUnderFreeName(std::string_view bytes) {
  const std::size_t separator = file_name_.rfind(platform::kSeparator);
  const std::string directory = separator == std::string::npos ? "" : file_name_.substr(0, separator + 1);
  int number = MessageNumber(std::string_view(file_name_).substr(directory.size()));
  // Another program may have written a message under our number since the
  // folder was read; the next free number is as good, and its message stays.
  while (true) {
    switch (platform::CreateNewFile(file_name_, bytes)) {
      case platform::NewFileResult::kCreated:
        return;
      case platform::NewFileResult::kNameTaken:
        // Number 0 means the name has no number to step from. Otherwise 7 taken leads to 8, and
        // the highest number is tried before giving up.
        if (number == 0 || number == kMaxMessageNumber) throw CannotCreateMessageFile(file_name_);
        file_name_ = directory + MessageFileName(++number);
        break;
      case platform::NewFileResult::kFailed:
        throw CannotCreateMessageFile(file_name_);
    }
  }
}

void StoredMessage::Kill() {
  platform::DeleteFileForced(file_name_);
}

}  // namespace arbolet
