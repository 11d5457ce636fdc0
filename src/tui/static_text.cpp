/*
 * Breaks text into lines that fit a width and paints them, and fills a format with parameters
 * before it is painted. StaticText::Draw wraps whatever GetText returns, so ParamText changes the
 * display by overriding that one method. Its parameters arrive through SetParams, directly or from
 * a record by way of SetData, and the text is filled in again at each GetText call.
 */
#include "tui/static_text.h"

#include <cstring>

#include "text/format.h"
#include "tui/canvas.h"

namespace arbolet::tui {

std::vector<WrappedLine> WrapText(std::string_view s, int width) {
  std::vector<WrappedLine> lines;
  if (width <= 0) return lines;
  const std::size_t l = s.size();
  const std::size_t w = static_cast<std::size_t>(width);
  std::size_t p = 0;
  bool centre = false;
  while (p < l) {
    if (s[p] == '\x03') {
      centre = true;
      ++p;
    }
    const std::size_t start = p;
    std::size_t word_end = p;
    // Takes one word per round, with the spaces before it, and remembers in word_end where the
    // previous word stopped. For "one two three" and width 8, p runs to 13 while word_end is 7, so
    // the line becomes "one two".
    do {
      word_end = p;
      while (p < l && s[p] == ' ') ++p;
      while (p < l && s[p] != ' ' && s[p] != '\n') ++p;
    } while (p < l && p < start + w && s[p] != '\n');
    // Falls back to the last word that fitted. A first word that is too long has none before it
    // and is cut at the width: "abcdefghij" at width 4 gives "abcd", "efgh", "ij".
    if (p > start + w) p = word_end > start ? word_end : start + w;
    lines.push_back({std::string(s.substr(start, p - start)), centre});
    while (p < l && s[p] == ' ') ++p;
    // Takes a single line break, so a second one in a row yields an empty line. Centring lasts
    // through wrapped lines until the break.
    if (p < l && s[p] == '\n') {
      centre = false;
      ++p;
    }
  }
  return lines;
}

StaticText::StaticText(const Rect& bounds, std::string text) : View(bounds), text_(std::move(text)) {}

void StaticText::SetText(std::string text) {
  text_ = std::move(text);
  DrawView();
}

void StaticText::Draw(Canvas& canvas) {
  const Attribute colour = Colour(Role::kStaticText);
  canvas.Fill(Extent(), ' ', colour);
  const std::vector<WrappedLine> lines = WrapText(GetText(), Size().x);
  for (int y = 0; y < Size().y && y < static_cast<int>(lines.size()); ++y) {
    const WrappedLine& line = lines[static_cast<std::size_t>(y)];
    // Never negative, as WrapText keeps lines within the width; 7 characters in 20 columns start
    // at column 6.
    const int x = line.centred ? (Size().x - static_cast<int>(line.text.size())) / 2 : 0;
    canvas.Text(x, y, line.text, colour);
  }
}

ParamText::ParamText(const Rect& bounds, std::string format, int param_count)
    : StaticText(bounds, std::move(format)), param_count_(param_count) {}

void ParamText::SetParams(std::vector<ParamValue> params) {
  params_ = std::move(params);
  DrawView();
}

std::string ParamText::GetText() const {
  std::vector<FormatArg> args;
  for (const ParamValue& value : params_) {
    if (const auto* text = std::get_if<std::string>(&value))
      args.emplace_back(*text);
    else
      args.emplace_back(std::get<std::int64_t>(value));
  }
  try {
    // A braced list has a fixed length in the source, hence one case per count; with more than
    // four parameters the format is shown unfilled.
    switch (args.size()) {
      case 0: return Format(text_, {});
      case 1: return Format(text_, {args[0]});
      case 2: return Format(text_, {args[0], args[1]});
      case 3: return Format(text_, {args[0], args[1], args[2]});
      case 4: return Format(text_, {args[0], args[1], args[2], args[3]});
      default: return text_;
    }
  } catch (const FormatError&) {
    return text_;
  }
}

std::size_t ParamText::DataSize() const { return static_cast<std::size_t>(param_count_) * sizeof(std::uintptr_t); }

void ParamText::GetData(Record record) const {
  // Texts cannot be handed back by address once copied; their slots read
  // as null, numbers as they are.
  for (int i = 0; i < param_count_; ++i) {
    std::uintptr_t slot = 0;
    if (i < static_cast<int>(params_.size()))
      if (const auto* number = std::get_if<std::int64_t>(&params_[static_cast<std::size_t>(i)]))
        slot = static_cast<std::uintptr_t>(*number);
    std::memcpy(record.data() + static_cast<std::size_t>(i) * sizeof(slot), &slot, sizeof(slot));
  }
}

void ParamText::SetData(ConstRecord record) {
  const std::string kinds = [&] {
    try {
      return PlaceholderKinds(text_);
    } catch (const FormatError&) {
      return std::string();
    }
  }();
  std::vector<ParamValue> params;
  for (int i = 0; i < param_count_; ++i) {
    std::uintptr_t slot = 0;
    // Copied bytewise, so the record needs no particular alignment.
    std::memcpy(&slot, record.data() + static_cast<std::size_t>(i) * sizeof(slot), sizeof(slot));
    const bool is_text = static_cast<std::size_t>(i) >= kinds.size() || kinds[static_cast<std::size_t>(i)] == 's';
    if (is_text) {
      const auto* text = reinterpret_cast<const std::string*>(slot);
      params.emplace_back(text ? *text : std::string());
    } else {
      params.emplace_back(static_cast<std::int64_t>(slot));
    }
  }
  SetParams(std::move(params));
}

}  // namespace arbolet::tui
