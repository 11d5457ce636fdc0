// Fuzzes the stored-message (*.msg) reader with arbitrary files. The reader
// must stay inside the bytes and fail only with an Error; a message it read
// must save and read back without an error, and after one round of
// normalisation a save and read are exact.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ftn/stored_message.h"
#include "text/error.h"

namespace {

// The message read from `bytes` as it saves, or nothing when reading failed.
bool ReadAndSave(std::string_view bytes, std::string& saved) {
  auto message = arbolet::StoredMessage::New("fuzz.msg");
  try {
    message->Read(bytes);
  } catch (const arbolet::Error&) {
    return false;
  }
  if (message->IsModified()) std::abort();
  saved.clear();
  message->Write(saved);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string first, second, third;
  if (!ReadAndSave(std::string_view(reinterpret_cast<const char*>(data), size), first)) return 0;
  if (!ReadAndSave(first, second)) std::abort();
  if (!ReadAndSave(second, third) || third != second) std::abort();
  return 0;
}
