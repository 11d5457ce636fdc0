#pragma once
// Characters of the tags (Unicode, whatever their encoding in the file) as the
// tool writes them: in CP866. A character CP866 lacks gets a readable stand-in
// rather than a question mark: typographic dashes and quotes become their
// ASCII forms, the ellipsis "...", the copyright sign "(c)", Latin letters
// with accents their plain letter, and the Cyrillic letters of Ukrainian,
// Belarusian, Serbian and Macedonian that CP866 lacks the nearest Russian
// letter or letters (Ґ becomes Г, Ћ becomes Ч, Љ becomes Ль). Only what has
// no sensible stand-in at all becomes "?".

#include <string>
#include <string_view>

namespace arbolet::melodex {

// The character that stands for a code that is no character (an undefined
// byte of a code page, a broken UTF-8 or UTF-16 sequence).
inline constexpr char32_t kNoCharacter = 0xFFFD;

// Appends the CP866 form of `code` to `out`: one byte where CP866 has the
// character, else its stand-in (possibly several bytes, possibly none for
// characters that show nothing, such as the soft hyphen). Control characters
// below 32 and DEL stay as they are; the other line and control characters
// of Unicode become a blank.
void AppendOem(char32_t code, std::string& out);

// `text` in CP866, character by character as AppendOem does.
std::string UnicodeToOem(std::u32string_view text);

}  // namespace arbolet::melodex
