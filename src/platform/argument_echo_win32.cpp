// Test helper of the Windows build: writes the arguments it was started
// with (from the wide command line, UTF-8, one a line) into the file that
// its first argument names, so that a test can see what a child received.
#include <windows.h>
// After windows.h, whose types it takes.
#include <shellapi.h>

#include <cstdio>
#include <string>

int main() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!words || count < 2) return 2;
  std::string text;
  for (int i = 2; i < count; ++i) {
    char buffer[1024];
    const int length = WideCharToMultiByte(CP_UTF8, 0, words[i], -1, buffer, sizeof buffer, nullptr, nullptr);
    if (length <= 0) return 3;
    text.append(buffer, static_cast<std::size_t>(length - 1));
    text += '\n';
  }
  FILE* out = _wfopen(words[1], L"wb");
  if (!out) return 4;
  const bool written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
  return std::fclose(out) == 0 && written ? 0 : 5;
}
