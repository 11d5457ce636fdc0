// Flag files on Win32. A flag is known by its volume and file index. Runs
// look at a flag and remove it while holding a named mutex of its
// directory (the directory's full path in capitals, so that every spelling
// of it names one mutex), so a run never deletes a flag that another run
// has just created under the same name.

#include <cerrno>
#include <string>

#include "platform/code_page.h"
#include "platform/file_system.h"
#include "platform/flag_calls.h"
#include "platform/system_path.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

FlagIdentity IdentityOf(const BY_HANDLE_FILE_INFORMATION& information) {
  return {information.dwVolumeSerialNumber,
          (static_cast<std::uint64_t>(information.nFileIndexHigh) << 32) | information.nFileIndexLow,
          SecondsFromFileTime(information.ftLastWriteTime)};
}

}  // namespace

std::optional<FlagIdentity> LookAtFlag(const std::string& system) {
  const Handle handle = OpenForQuery(system, true);
  BY_HANDLE_FILE_INFORMATION information;
  if (!handle.Valid() || !GetFileInformationByHandle(handle.Get(), &information)) return std::nullopt;
  return IdentityOf(information);
}

struct FlagsLock::Hold {
  Handle Mutex;
  bool Held = false;
};

FlagsLock::FlagsLock(const std::string& directory) : hold_(std::make_unique<Hold>()) {
  std::wstring name = WidePath(ToSystem(FullPath(Cp866Path(directory.empty() ? "." : directory))));
  CharUpperBuffW(name.data(), static_cast<DWORD>(name.size()));
  for (wchar_t& c : name)
    if (c == L'\\' || c == L'/' || c == L':') c = L'_';
  hold_->Mutex = Handle(CreateMutexW(nullptr, FALSE, (L"Local\\arbolet-flags-" + name).c_str()));
  if (!hold_->Mutex.Valid()) {
    FailWithLastError();
    return;
  }
  const DWORD waited = WaitForSingleObject(hold_->Mutex.Get(), INFINITE);
  // A mutex abandoned by a run that died is ours all the same.
  hold_->Held = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  if (!hold_->Held) FailWithLastError();
}

FlagsLock::~FlagsLock() {
  if (hold_->Held) ReleaseMutex(hold_->Mutex.Get());
}

bool FlagsLock::Held() const { return hold_->Held; }

FlagCreation CreateFlagExclusively(const std::string& path, FlagIdentity* created) {
  const Handle handle(CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                  CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!handle.Valid()) {
    const DWORD error = GetLastError();
    FailWithError(error);
    return error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS ? FlagCreation::kTaken : FlagCreation::kRefused;
  }
  BY_HANDLE_FILE_INFORMATION information;
  const bool looked = GetFileInformationByHandle(handle.Get(), &information) != 0;
  if (created && looked) *created = IdentityOf(information);
  return FlagCreation::kCreated;
}

}  // namespace arbolet::platform
