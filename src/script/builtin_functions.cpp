#include "script/builtin_functions.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>

#include "platform/clock.h"
#include "shell/wildcard.h"

namespace arbolet {

namespace {

constexpr std::int64_t kMaxText = static_cast<std::int64_t>(ShortText::kCapacity);

using Arguments = std::span<const Value>;

char FillOf(std::string_view fill) { return fill.empty() ? ' ' : fill.front(); }

// The width a result can have at most: counts above 255 make no longer text.
std::size_t Clip(std::int64_t count) {
  return static_cast<std::size_t>(count < 0 ? 0 : count > kMaxText ? kMaxText : count);
}

void AppendFill(ShortText& text, char fill, std::int64_t count) {
  for (std::size_t i = Clip(count); i > 0 && text.Size() < ShortText::kCapacity; --i) text.Append(fill);
}

Value PadRightTo(std::string_view text, std::int32_t width, char fill) {
  if (width <= 0) return Value::OfString({});
  ShortText result(text.substr(0, Clip(width)));
  AppendFill(result, fill, width - static_cast<std::int64_t>(result.Size()));
  return Value::OfString(result.View());
}

Value PadLeftTo(std::string_view text, std::int32_t width, char fill) {
  if (width <= 0) return Value::OfString({});
  if (text.size() >= static_cast<std::size_t>(width)) return Value::OfString(text.substr(0, width));
  ShortText result;
  AppendFill(result, fill, width - static_cast<std::int64_t>(text.size()));
  result.Append(text);
  return Value::OfString(result.View());
}

// The odd fill character goes to the right.
Value CenterIn(std::string_view text, std::int32_t width, char fill) {
  const std::int64_t room = static_cast<std::int64_t>(width) - static_cast<std::int64_t>(text.size());
  if (room <= 0) return Value::OfString(text);
  ShortText result;
  AppendFill(result, fill, room / 2);
  result.Append(text);
  AppendFill(result, fill, room - room / 2);
  return Value::OfString(result.View());
}

Value Substring(std::string_view text, std::int32_t start, std::int32_t count) {
  const std::int64_t from = start < 1 ? 0 : static_cast<std::int64_t>(start) - 1;
  if (count <= 0 || from >= static_cast<std::int64_t>(text.size())) return Value::OfString({});
  return Value::OfString(text.substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count)));
}

Value DecimalText(std::int32_t number) {
  char buffer[16];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
  return Value::OfString(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

// Seeded from the clock the first time a script asks for a number.
std::int32_t RandomBelow(std::int32_t limit) {
  static std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(platform::TickCount()));
  if (limit <= 0) return 0;
  return std::uniform_int_distribution<std::int32_t>(0, limit - 1)(generator);
}

ShortText Printed(const char* format, double value, char unit) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  ShortText text(buffer);
  text.Append(unit);
  return text;
}

// Whole units are printed as a truncated number without a fraction; going
// through a double keeps a size far beyond any integer type defined.
// Adding 0.0 turns the -0 of a small negative fraction into 0.
ShortText WholeUnits(double value, char unit) { return Printed("%4.0f", std::trunc(value) + 0.0, unit); }

}  // namespace

ShortText ShortSizeText(double x) {
  constexpr double kKilo = 1024.0, kMega = 1048576.0, kGiga = 1073741824.0;
  if (x < 1024.0) return WholeUnits(x, 'B');
  if (x < 10240.0) return Printed("%4.2f", x / kKilo, 'K');
  if (x < 102400.0) return Printed("%4.1f", x / kKilo, 'K');
  if (x < 1048576.0) return WholeUnits(x / kKilo, 'K');
  if (x < 10485760.0) return Printed("%4.2f", x / kMega, 'M');
  if (x < 104857600.0) return Printed("%4.1f", x / kMega, 'M');
  if (x < 1073741824.0) return WholeUnits(x / kMega, 'M');
  if (x < 10737418240.0) return Printed("%4.2f", x / kGiga, 'G');
  return Printed("%4.1f", x / kGiga, 'G');
}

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
    return Value::OfBool(MatchWildcard(a[1].String(), a[0].String()));
  });
  translator.CreateFunction("FileComment", ValueType::String, "",
                            [source = std::move(file_comment)](Arguments) {
                              return Value::OfString(source());
                            });
}

}  // namespace arbolet
