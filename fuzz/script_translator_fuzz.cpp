// Fuzzes the expression translator with arbitrary texts over a few variables
// of every type and functions of several signatures. Every input must either
// yield a value or raise the translator's Error; on the way the translator
// must not read or write out of bounds, change a variable's type, leave a
// string longer than 255 bytes, or put the error caret beyond the text. A
// failed text is logged as two lines, the text and a caret under the place
// where reading stopped; each input gets a log of its own (on /dev/null), so
// that the lines it kept can be checked and none pile up.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "script/translator.h"
#include "shell/log.h"
#include "text/error.h"

namespace {

using arbolet::Value;
using arbolet::ValueType;

// Pad(S, I): the text filled with blanks or cut to the width (negative
// widths give the empty text).
Value Pad(std::span<const Value> args) {
  std::string text(args[0].String());
  const std::int32_t width = args[1].Integer();
  text.resize(width < 0 ? 0 : width > 255 ? 255 : static_cast<std::size_t>(width), ' ');
  return Value::OfString(text);
}

arbolet::Translator& Sample() {
  static arbolet::Translator* translator = [] {
    auto* t = new arbolet::Translator();
    t->CreateVar(ValueType::Integer, "a");
    t->CreateVar(ValueType::Integer, "b");
    t->CreateVar(ValueType::Float, "x");
    t->CreateVar(ValueType::Bool, "t");
    t->CreateVar(ValueType::String, "s");
    t->CreateFunction("Pad", ValueType::String, "SI", Pad);
    t->CreateFunction("Length", ValueType::Integer, "S", [](std::span<const Value> args) {
      return Value::OfInteger(static_cast<std::int32_t>(args[0].String().size()));
    });
    t->CreateFunction("Half", ValueType::Float, "F",
                      [](std::span<const Value> args) { return Value::OfFloat(args[0].Float() / 2); });
    t->CreateFunction("Name", ValueType::String, "",
                      [](std::span<const Value>) { return Value::OfString("Name"); });
    t->CreateFunction("Both", ValueType::Bool, "BB", [](std::span<const Value> args) {
      return Value::OfBool(args[0].Bool() && args[1].Bool());
    });
    t->CreateFunction("Ten", ValueType::Integer, "IFBSIFBSIF",
                      [](std::span<const Value> args) { return Value::OfInteger(args[0].Integer()); });
    return t;
  }();
  translator->SetVar("a", 3);
  translator->SetVar("b", -7);
  translator->SetVar("x", 2.5);
  translator->SetVar("t", true);
  translator->SetVar("s", "abc");
  return *translator;
}

void CheckVariable(arbolet::Translator& translator, std::string_view name, ValueType type) {
  const arbolet::Symbol* symbol = translator.Symbols().Find(name);
  if (!symbol || symbol->Stored.Type() != type || symbol->Stored.Variable() != nullptr)
    std::abort();
  if (symbol->Stored.String().size() > 255) std::abort();
}

// The two lines a failed evaluation logs at level 2 (mark "> "): the text
// read, and full stops ending in a caret at the position where reading
// stopped. A line is cut at 255 characters, mark included.
void CheckFailureLines(const arbolet::Log& log, std::string_view text, std::size_t position) {
  constexpr std::size_t kMaxLine = 255;
  const std::vector<std::string>& lines = log.KeptLines();
  if (lines.size() != 2) std::abort();
  const std::string caret = std::string(position - 1, '.') + "^";
  for (std::size_t i = 0; i < 2; ++i) {
    const std::string_view logged = i == 0 ? text : std::string_view(caret);
    if (lines[i] != ("> " + std::string(logged)).substr(0, kMaxLine)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  arbolet::Translator& translator = Sample();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t text_length = size < 255 ? size : 255;
  arbolet::Log log("/dev/null", false, [] { return arbolet::platform::LocalTime{}; });
  arbolet::SetCurrentLog(&log);
  try {
    const Value& result = translator.Evaluate(text);
    if (result.Variable() != nullptr || result.String().size() > 255) std::abort();
    if (result.Type() != ValueType::String && !result.String().empty()) std::abort();
    if (!log.KeptLines().empty()) std::abort();
  } catch (const arbolet::Error& error) {
    if (error.Text().empty()) std::abort();
    if (translator.Position() == 0) std::abort();
    CheckFailureLines(log, text, translator.Position());
  }
  if (translator.Position() > text_length + 1) std::abort();
  CheckVariable(translator, "a", ValueType::Integer);
  CheckVariable(translator, "b", ValueType::Integer);
  CheckVariable(translator, "x", ValueType::Float);
  CheckVariable(translator, "t", ValueType::Bool);
  CheckVariable(translator, "s", ValueType::String);
  return 0;
}
