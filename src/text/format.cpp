/*
 * Expands formats in one pass. Format copies literal characters and hands each "%" to
 * ReadPlaceholder, which parses flags, width and kind and tells where the text goes on. The
 * argument's kind is compared with the placeholder's before NumberText and AppendPadded produce
 * output. PlaceholderKinds runs the same parser, so a malformed placeholder is refused by both
 * functions alike. The result grows in a local string, so a throw hands no partial text to the
 * caller.
 */
#include "text/format.h"

#include <cstdlib>

namespace arbolet {

namespace {

struct Placeholder {
  bool left_align = false;
  bool zero_fill = false;
  std::size_t width = 0;
  char kind = 0;        // 's', 'd' or '%'
  std::size_t end = 0;  // position after the placeholder
};

// Reads the placeholder that starts with the "%" at `at`.
Placeholder ReadPlaceholder(std::string_view format, std::size_t at) {
  Placeholder p;
  std::size_t i = at + 1;
  // Leading zeros are flags, later ones belong to the width: "%05d" is zero fill with width 5,
  // "%50d" is width 50.
  for (; i < format.size() && (format[i] == '-' || format[i] == '0'); ++i) {
    if (format[i] == '-') p.left_align = true;
    if (format[i] == '0') p.zero_fill = true;
  }
  for (; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++i) {
    p.width = p.width * 10 + static_cast<std::size_t>(format[i] - '0');
    // Tested after each digit, so a long run of digits is refused before the width can overflow.
    if (p.width > 255) throw FormatError("format: width above 255 in \"" + std::string(format) + "\"");
  }
  if (i >= format.size() || (format[i] != 's' && format[i] != 'd' && format[i] != '%'))
    throw FormatError("format: unknown placeholder in \"" + std::string(format) + "\"");
  p.kind = format[i];
  p.end = i + 1;
  // A per cent sign takes no flags or width: "%5%" ends at `at` + 3 and is refused.
  if (p.kind == '%' && p.end != at + 2)
    throw FormatError("format: unknown placeholder in \"" + std::string(format) + "\"");
  return p;
}

std::string NumberText(std::int64_t n) {
  if (n == 0) return "0";
  const bool negative = n < 0;
  // Negated as unsigned, because the lowest int64 has no positive counterpart and negating it as
  // signed would overflow.
  std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(n) : static_cast<std::uint64_t>(n);
  std::string digits;
  for (; magnitude > 0; magnitude /= 10) digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
  return negative ? "-" + digits : digits;
}

void AppendPadded(std::string& out, std::string_view value, const Placeholder& p) {
  // A value longer than the width is kept whole; the comparison also keeps the unsigned
  // subtraction from wrapping.
  const std::size_t fill = value.size() < p.width ? p.width - value.size() : 0;
  if (p.left_align) {
    out.append(value);
    out.append(fill, ' ');
  } else if (p.zero_fill && p.kind == 'd' && !value.empty() && value[0] == '-') {
    // The sign goes before the zeros: -7 with "%04d" gives "-007", not "00-7".
    out.push_back('-');
    out.append(fill, '0');
    out.append(value.substr(1));
  } else {
    out.append(fill, p.zero_fill && p.kind == 'd' ? '0' : ' ');
    out.append(value);
  }
}

}  // namespace

std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  std::string out;
  auto next = args.begin();
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      out.push_back(format[i++]);
      continue;
    }
    const Placeholder p = ReadPlaceholder(format, i);
    i = p.end;
    if (p.kind == '%') {
      out.push_back('%');
      continue;
    }
    if (next == args.end())
      throw FormatError("format: more placeholders than arguments in \"" + std::string(format) + "\"");
    const FormatArg& arg = *next++;
    if ((p.kind == 'd') != arg.IsNumber())
      throw FormatError("format: placeholder of another kind than its argument in \"" +
                        std::string(format) + "\"");
    if (p.kind == 'd')
      AppendPadded(out, NumberText(arg.Number()), p);
    else
      AppendPadded(out, arg.Text(), p);
  }
  if (next != args.end())
    throw FormatError("format: fewer placeholders than arguments in \"" + std::string(format) + "\"");
  return out;
}

std::string PlaceholderKinds(std::string_view format) {
  std::string kinds;
  for (std::size_t i = 0; i < format.size();) {
    if (format[i] != '%') {
      ++i;
      continue;
    }
    const Placeholder p = ReadPlaceholder(format, i);
    if (p.kind != '%') kinds.push_back(p.kind);
    i = p.end;
  }
  return kinds;
}

}  // namespace arbolet
