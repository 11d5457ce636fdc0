#pragma once
// Static text: words wrapped to the view's width; a line break starts a new
// line, and a line that begins with the character 3 is centred. A
// parameterised text fills a format ("%s", "%d" placeholders) with
// parameters that come from a data record or from the program.

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "tui/view.h"

namespace arbolet::tui {

struct WrappedLine {
  std::string text;
  bool centred = false;
};

// The lines a static text of `width` columns shows.
std::vector<WrappedLine> WrapText(std::string_view text, int width);

class StaticText : public View {
 public:
  StaticText(const Rect& bounds, std::string text);

  // The text as shown (a parameterised text gives the filled format).
  virtual std::string GetText() const { return text_; }
  const std::string& RawText() const { return text_; }
  void SetText(std::string text);

  void Draw(Canvas& canvas) override;

 protected:
  std::string text_;
};

// Parameters are texts or whole numbers, in the order of the placeholders.
using ParamValue = std::variant<std::string, std::int64_t>;

class ParamText : public StaticText {
 public:
  // `text` is the format.
  ParamText(const Rect& bounds, std::string format, int param_count);

  int ParamCount() const { return param_count_; }
  void SetParamCount(int count) { param_count_ = count; }
  void SetParams(std::vector<ParamValue> params);
  const std::vector<ParamValue>& Params() const { return params_; }

  // The format filled in; a format that does not fit its parameters is
  // shown as it stands.
  std::string GetText() const override;

  // The record holds one pointer-sized slot per parameter: the address of
  // a std::string for "%s" (null for an empty text), a signed number for
  // "%d". The texts are copied when the data is set.
  std::size_t DataSize() const override;
  void GetData(Record record) const override;
  void SetData(ConstRecord record) override;

 private:
  int param_count_;
  std::vector<ParamValue> params_;
};

}  // namespace arbolet::tui
