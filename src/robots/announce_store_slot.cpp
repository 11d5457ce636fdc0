/*
 * Holds the one store in a static pointer, where null means that nothing is loaded.
 * LoadAnnounceStore fills an empty slot and otherwise hands out the same object without reading
 * the file again; SaveAnnounceStore empties it. A pointer or reference got from here therefore
 * dangles once SaveAnnounceStore has been called.
 */
#include "robots/announce_store_slot.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/environment.h"
#include "platform/file_system.h"
#include "platform/replacement_file.h"
#include "robots/announce_store_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet {

namespace {

constexpr int kUnreadableText = 352;
constexpr int kLoadingText = 354;
constexpr int kCannotOpenText = 355;
constexpr int kSavingText = 356;
constexpr int kCannotCreateText = 357;
constexpr int kNewStoreText = 388;

std::unique_ptr<AnnounceStore>& Slot() {
  static std::unique_ptr<AnnounceStore> store;
  return store;
}

std::string StorePath() { return platform::ProgramFilePath(".Ann"); }

// The store the file holds; nothing when the file cannot be opened. An
// unreadable file is reported here and gives an empty store.
std::optional<AnnounceStore> ReadStoreFile(const std::string& path) {
  std::string bytes;
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const IoError&) {
    LogLine(FormatText(kCannotOpenText, {path}), 4);
    // Nothing, unlike the empty store of an unreadable file, makes LoadAnnounceStore log the
    // new-store text.
    return std::nullopt;
  }
  try {
    return ReadAnnounceStore(bytes);
  } catch (const Abort&) {
    // Let through untouched, so that it is not reported as an unreadable file.
    throw;
  } catch (const Error& error) {
    ReportError(FormatText(kUnreadableText, {error.Text()}));
    return AnnounceStore();
  }
}

}  // namespace

AnnounceStore* CurrentAnnounceStore() { return Slot().get(); }

AnnounceStore& LoadAnnounceStore() {
  std::unique_ptr<AnnounceStore>& slot = Slot();
  if (slot) return *slot;
  const std::string path = StorePath();
  if (platform::FileExists(path)) {
    LogLine(GetText(kLoadingText), 1);
    // The slot is filled only after reading has ended, so an Abort on the way leaves it null and
    // the next call starts anew.
    if (auto store = ReadStoreFile(path)) slot = std::make_unique<AnnounceStore>(std::move(*store));
  }
  if (!slot) {
    slot = std::make_unique<AnnounceStore>();
    LogLine(GetText(kNewStoreText), 3);
  }
  return *slot;
}

void SaveAnnounceStore() {
  // Taken out first: the store is discarded however saving ends.
  const std::unique_ptr<AnnounceStore> store = std::move(Slot());
  if (!store || !store->Modified) return;
  LogLine(GetText(kSavingText), 1);
  const std::string path = StorePath();
  try {
    platform::ReplaceFileContents(path, WriteAnnounceStore(*store));
  } catch (const IoError&) {
    LogLine(FormatText(kCannotCreateText, {path}), 4);
  }
}

}  // namespace arbolet
