// Fuzzes the expression translator with arbitrary texts over a few variables
// of every type and functions of several signatures. Every input must either
// yield a value or raise the translator's Error; on the way the translator
// must not read or write out of bounds, change a variable's type, leave a
// string longer than 255 bytes, or put the error caret beyond the text.
//
// Standalone build and run (from the repository root):
//   mkdir -p build-fuzz && clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -DSCRIPT_FUZZ_STANDALONE -Isrc fuzz/script_translator_fuzz.cpp src/script/{operators,symbol_table,token_reader,translator,value}.cpp src/shell/case_table.cpp -o build-fuzz/script_translator_fuzz
//   build-fuzz/script_translator_fuzz -dict=fuzz/script_translator.dict -max_total_time=600
//
// A build that links the shell library instead leaves SCRIPT_FUZZ_STANDALONE
// undefined and logs to wherever the process-wide log points (nowhere).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "script/translator.h"
#include "shell/log.h"
#include "text/error.h"

namespace {

std::size_t g_text_length = 0;
int g_log_lines = 0;

}  // namespace

#ifdef SCRIPT_FUZZ_STANDALONE
// In place of the shell's log: checks the two lines Evaluate writes, the
// text and then a run of full stops ending in a caret that stands at most
// one place past the end of the text that was read.
namespace arbolet {
void LogLine(std::string_view text, int level) {
  if (level != 2) std::abort();
  if (++g_log_lines % 2 == 1) return;
  if (text.empty() || text.back() != '^') std::abort();
  if (text.find_first_not_of('.') != text.size() - 1) std::abort();
  if (text.size() > g_text_length + 1) std::abort();
}
}  // namespace arbolet
#endif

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  arbolet::Translator& translator = Sample();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  g_text_length = size < 255 ? size : 255;
  g_log_lines = 0;
  try {
    const Value& result = translator.Evaluate(text);
    if (result.Variable() != nullptr || result.String().size() > 255) std::abort();
    if (result.Type() != ValueType::String && !result.String().empty()) std::abort();
    if (g_log_lines != 0) std::abort();
  } catch (const arbolet::Error& error) {
    if (error.Text().empty()) std::abort();
#ifdef SCRIPT_FUZZ_STANDALONE
    if (g_log_lines != 2) std::abort();
#endif
  }
  if (translator.Position() > g_text_length + 1) std::abort();
  CheckVariable(translator, "a", ValueType::Integer);
  CheckVariable(translator, "b", ValueType::Integer);
  CheckVariable(translator, "x", ValueType::Float);
  CheckVariable(translator, "t", ValueType::Bool);
  CheckVariable(translator, "s", ValueType::String);
  return 0;
}
