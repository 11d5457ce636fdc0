/*
 * Registers the script functions with a translator, as lambdas that unpack their arguments and
 * pass them to small helpers. The signature string beside each name fixes the number and types of
 * the arguments, and the lambdas rely on it when they index them: "SI" is a text and then an
 * integer. Padded and escaped texts are built in a ShortText, so counts are clipped to its
 * capacity first. The random generator is shared by all translators.
 */
#include "script/builtin_functions.h"

#include <charconv>
#include <cstdint>
#include <random>

#include "platform/clock.h"
#include "shell/size_text.h"
#include "shell/wildcard.h"

namespace arbolet {

namespace {

constexpr std::int64_t kMaxText = static_cast<std::int64_t>(ShortText::kCapacity);

using Arguments = std::span<const Value>;

// Just the first character of a fill text counts: "=-" fills with "=".
char FillOf(std::string_view fill) { return fill.empty() ? ' ' : fill.front(); }

// The width a result can have at most: counts above 255 make no longer text.
std::size_t Clip(std::int64_t count) {
  // Clamped before the cast, because a negative count would turn into a huge unsigned one: -3
  // gives 0 and 300 gives 255.
  return static_cast<std::size_t>(count < 0 ? 0 : count > kMaxText ? kMaxText : count);
}

void AppendFill(ShortText& text, char fill, std::int64_t count) { text.AppendCopies(fill, Clip(count)); }

Value PadRightTo(std::string_view text, std::int32_t width, char fill) {
  if (width <= 0) return Value::OfString({});
  // The text is cut to the width before the fill is counted: "abc" in 2 becomes "ab" with 0 fills,
  // "ab" in 4 gets 2.
  ShortText result(text.substr(0, Clip(width)));
  AppendFill(result, fill, width - static_cast<std::int64_t>(result.Size()));
  return Value::OfString(result.View());
}

Value PadLeftTo(std::string_view text, std::int32_t width, char fill) {
  if (width <= 0) return Value::OfString({});
  // A text that is too long loses its right end, although the padding goes on the left: "12345" in
  // 3 gives "123". The test above has made width positive, so the cast is exact.
  if (text.size() >= static_cast<std::size_t>(width)) return Value::OfString(text.substr(0, width));
  ShortText result;
  // The fill goes in before the text, so a very wide field can push the text out: "x" in 300 asks
  // for 299 fills, is clipped to 255, and leaves no room for the "x".
  AppendFill(result, fill, width - static_cast<std::int64_t>(text.size()));
  result.Append(text);
  return Value::OfString(result.View());
}

// The odd fill character goes to the right.
Value CenterIn(std::string_view text, std::int32_t width, char fill) {
  // Taken in 64 bits, so that the lowest 32-bit width less a text's length cannot overflow.
  // Negative widths end up in the branch below and return the text as it is.
  const std::int64_t room = static_cast<std::int64_t>(width) - static_cast<std::int64_t>(text.size());
  if (room <= 0) return Value::OfString(text);
  ShortText result;
  AppendFill(result, fill, room / 2);
  result.Append(text);
  // The remainder and not another half, or an odd fill would be lost: "ab" in 5 has room 3, one
  // before and two after.
  AppendFill(result, fill, room - room / 2);
  return Value::OfString(result.View());
}

Value Substring(std::string_view text, std::int32_t start, std::int32_t count) {
  const std::int64_t from = start < 1 ? 0 : static_cast<std::int64_t>(start) - 1;
  // Both tests protect the substr below: a start past the end would throw, and a negative count
  // would become a huge one. A count that runs past the end is shortened by substr itself.
  if (count <= 0 || from >= static_cast<std::int64_t>(text.size())) return Value::OfString({});
  return Value::OfString(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count)));
}

Value DecimalText(std::int32_t number) {
  // The longest number, -2147483648, takes 11 characters, so to_chars cannot run out of room. It
  // writes no closing zero, hence the length taken from result.ptr.
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return Value::OfString(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Seeded from the clock the first time a script asks for a number.
std::int32_t RandomBelow(std::int32_t limit) {
  // Runs on the first call whatever the limit is; later calls continue the same sequence.
  static std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(platform::TickCount()));
  if (limit <= 0) return 0;
  // The upper bound is inclusive, so a limit of 7 gives 0 to 6. The test above keeps the range
  // from being empty, which the distribution does not allow.
  return std::uniform_int_distribution<std::int32_t>(0, limit - 1)(generator);
}

// The reference that stands for a markup character, or empty for any
// other byte.
std::string_view HtmlReference(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&#39;";
    default: return {};
  }
}

}  // namespace

ShortText HtmlText(std::string_view text) {
  ShortText result;
  for (const char c : text) {
    const std::string_view reference = HtmlReference(c);
    const std::size_t needed = reference.empty() ? 1 : reference.size();
    // Stops instead of skipping, so the result always stands for an unbroken beginning of the
    // text. After 253 letters a "<" needs 4 more bytes, 257 in all, and ends the loop; after 251
    // it just fits.
    if (result.Size() + needed > ShortText::kCapacity) break;
    if (reference.empty()) {
      result.Append(c);
    } else {
      result.Append(reference);
    }
  }
  return result;
}

ShortText ShortSizeText(double x) { return ShortText(SizeTextOf(x).View()); }

void RegisterBuiltinFunctions(Translator& translator, CommentSource file_comment) {
  translator.CreateFunction("Pad", ValueType::String, "SI", [](Arguments a) {
    return PadRightTo(a[0].String(), a[1].Integer(), ' ');
  });
  translator.CreateFunction("PadCh", ValueType::String, "SIS", [](Arguments a) {
    return PadRightTo(a[0].String(), a[1].Integer(), FillOf(a[2].String()));
  });
  translator.CreateFunction("LeftPad", ValueType::String, "SI", [](Arguments a) {
    return PadLeftTo(a[0].String(), a[1].Integer(), ' ');
  });
  translator.CreateFunction("LeftPadCh", ValueType::String, "SIS", [](Arguments a) {
    return PadLeftTo(a[0].String(), a[1].Integer(), FillOf(a[2].String()));
  });
  translator.CreateFunction("Center", ValueType::String, "SI", [](Arguments a) {
    return CenterIn(a[0].String(), a[1].Integer(), ' ');
  });
  translator.CreateFunction("CenterCh", ValueType::String, "SIS", [](Arguments a) {
    return CenterIn(a[0].String(), a[1].Integer(), FillOf(a[2].String()));
  });
  translator.CreateFunction("CharStr", ValueType::String, "SI", [](Arguments a) {
    ShortText text;
    AppendFill(text, FillOf(a[0].String()), a[1].Integer());
    return Value::OfString(text.View());
  });
  translator.CreateFunction("Substr", ValueType::String, "SII", [](Arguments a) {
    return Substring(a[0].String(), a[1].Integer(), a[2].Integer());
  });
  translator.CreateFunction("Length", ValueType::Integer, "S", [](Arguments a) {
    return Value::OfInteger(static_cast<std::int32_t>(a[0].String().size()));
  });
  translator.CreateFunction("IntToStr", ValueType::String, "I",
                            [](Arguments a) { return DecimalText(a[0].Integer()); });
  translator.CreateFunction("ASRF", ValueType::String, "F", [](Arguments a) {
    return Value::OfString(ShortSizeText(a[0].Float()).View());
  });
  translator.CreateFunction("Random", ValueType::Integer, "I",
                            [](Arguments a) { return Value::OfInteger(RandomBelow(a[0].Integer())); });
  translator.CreateFunction("Match", ValueType::Bool, "SS", [](Arguments a) {
    // The arguments change places: a script gives the text first and the mask second, while
    // MatchWildcard takes the mask first.
    return Value::OfBool(MatchWildcard(a[1].String(), a[0].String()));
  });
  translator.CreateFunction("HtmlStr", ValueType::String, "S",
                            [](Arguments a) { return Value::OfString(HtmlText(a[0].String()).View()); });
  translator.CreateFunction("FileComment", ValueType::String, "",
                            [source = std::move(file_comment)](Arguments) {
                              return Value::OfString(source());
                            });
}

}  // namespace arbolet
