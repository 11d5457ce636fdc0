// The code pages on Win32, through MultiByteToWideChar and
// WideCharToMultiByte. The wide API is the system's own set; inside the
// platform layer a system text is kept as UTF-8, which holds every UTF-16
// text exactly, and turned into UTF-16 at each call. Console output goes out
// in the console's code page (environment_win32.cpp).

#include "platform/code_page.h"
#include "platform/win32_text.h"

namespace arbolet::platform {

namespace {

constexpr unsigned kOem = 866;
constexpr unsigned kAnsi = 1251;

std::optional<std::string> Convert(unsigned from, unsigned to, std::string_view bytes, bool exact) {
  const auto wide = WideFromCodePage(from, bytes);
  if (!wide) return std::nullopt;
  return CodePageFromWide(to, *wide, exact);
}

}  // namespace

void InitLocale() {}

std::string SystemCharset() { return "UTF-8"; }

std::string ToSystem(std::string_view cp866) { return Convert(kOem, CP_UTF8, cp866, false).value_or(std::string()); }

std::optional<std::string> ToSystemExact(std::string_view cp866) { return Convert(kOem, CP_UTF8, cp866, true); }

std::optional<std::string> FromSystem(std::string_view system) { return Convert(CP_UTF8, kOem, system, true); }

std::string FromSystemLossy(std::string_view system) {
  if (auto exact = Convert(CP_UTF8, kOem, system, false)) return std::move(*exact);
  // Invalid UTF-8: each byte outside ASCII becomes "?".
  std::string result(system);
  for (char& c : result)
    if (static_cast<unsigned char>(c) >= 0x80) c = '?';
  return result;
}

std::string Cp1251ToCp866(std::string_view cp1251) {
  return Convert(kAnsi, kOem, cp1251, false).value_or(std::string());
}

}  // namespace arbolet::platform
