#pragma once
// The one formatting operation for catalogue texts and other formats with
// "%s" and "%d" placeholders. Formats come from a file that people edit, so a
// format that asks for other arguments than it is given raises FormatError
// instead of reading memory that is not there.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include "text/error.h"

namespace arbolet {

class FormatError : public Error {
 public:
  using Error::Error;
};

// One argument of Format: a text or a whole number.
class FormatArg {
 public:
  FormatArg(std::string_view text) : text_(text), is_number_(false) {}
  FormatArg(const std::string& text) : text_(text), is_number_(false) {}
  FormatArg(const char* text) : text_(text), is_number_(false) {}
  template <typename T>
    requires std::is_integral_v<T>
  FormatArg(T number) : number_(static_cast<std::int64_t>(number)), is_number_(true) {}

  bool IsNumber() const { return is_number_; }
  std::string_view Text() const { return text_; }
  std::int64_t Number() const { return number_; }

 private:
  std::string_view text_;
  std::int64_t number_ = 0;
  bool is_number_;
};

// Replaces each placeholder of `format` by the next argument. A placeholder is
// "%", optional "-" and "0" flags, an optional width and one of "s" or "d";
// "%%" is a per cent sign. Raises FormatError when a placeholder is of another
// kind than its argument, when arguments run out, when arguments are left over,
// or when a "%" starts no known placeholder.
std::string Format(std::string_view format, std::initializer_list<FormatArg> args);

// The kinds of the placeholders of `format` in order, one letter each ("sd"
// for a text followed by a number). Raises FormatError for a "%" that starts
// no known placeholder.
std::string PlaceholderKinds(std::string_view format);

}  // namespace arbolet
