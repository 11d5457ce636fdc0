#pragma once
// Conversions between the program's CP866 texts and the system's character
// set (the locale's, UTF-8 or KOI8-R in practice), and from CP1251, in which
// music tags are written. Everything inside the program is CP866; these are
// the only doors in and out.

#include <optional>
#include <string>
#include <string_view>

namespace arbolet::platform {

// Takes the user's locale (setlocale(LC_ALL, "")) and its character set.
// Called once at start (again after a change of LC_ALL or LOCPATH, as tests
// do); until then the system's character set is UTF-8. The plain ASCII of
// the C and POSIX locales counts as UTF-8: names on such systems are UTF-8
// all the same, and nothing that ASCII can express reads differently.
void InitLocale();

// Name of the character set that the conversions use, as the locale
// reports it ("UTF-8", "KOI8-R").
std::string SystemCharset();

// CP866 -> system character set. A character the system's set cannot show
// becomes "?" (for console output, where a message must still appear).
std::string ToSystem(std::string_view cp866);

// CP866 -> system character set, or nothing when a character has no form
// there (for file names, which must never be mangled).
std::optional<std::string> ToSystemExact(std::string_view cp866);

// System character set -> CP866, or nothing when a character has no CP866
// form (a directory entry with such a name is skipped by the walks).
std::optional<std::string> FromSystem(std::string_view system);

// System character set -> CP866 with "?" for characters CP866 lacks (for
// program arguments and environment values shown in messages).
std::string FromSystemLossy(std::string_view system);

// CP1251 -> CP866; characters CP866 lacks become "?".
std::string Cp1251ToCp866(std::string_view cp1251);

}  // namespace arbolet::platform
