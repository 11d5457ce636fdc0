#pragma once
// Failures are exceptions that carry the text the sysop reads, in CP866.
// The kinds are the ones callers tell apart: a value that does not convert,
// a file that cannot be read or written, and the silent cancellation that
// stops a path without a message of its own.

#include <exception>
#include <string>

namespace arbolet {

// A plain failure with a text.
class Error : public std::exception {
 public:
  explicit Error(std::string text) : text_(std::move(text)) {}
  const std::string& Text() const noexcept { return text_; }
  const char* what() const noexcept override { return text_.c_str(); }

 private:
  std::string text_;
};

// A text that is not a value of the kind asked for (a number, a boolean,
// an address, a date).
class ConvertError : public Error {
 public:
  using Error::Error;
};

// A line of a text that a reader parses (a resource file, a help source, a
// layout) breaks its rules: Text() is the reason alone, Line() the 1-based
// number of the line, for the reader's caller to name with its file.
class SourceLineError : public Error {
 public:
  SourceLineError(int line, std::string reason) : Error(std::move(reason)), line_(line) {}
  int Line() const { return line_; }

 private:
  int line_;
};

// A file that cannot be opened, created, read, written or mapped.
class IoError : public Error {
 public:
  using Error::Error;
};

// The silent cancellation: the text was already shown or printed where it
// belongs, so whoever catches it reports nothing more of its own.
class Abort : public Error {
 public:
  Abort() : Error(std::string()) {}
};

}  // namespace arbolet
