#pragma once
// The symbol table of a translator: the script's variables and the functions
// its expressions may call, hashed by name. Names are kept in upper case
// (CP866 case table), so every lookup ignores letter case.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <span>
#include <string>
#include <string_view>

#include "script/value.h"

namespace arbolet {

// Computes a function from its arguments, which arrive in order and already
// converted to the types of the function's signature. Returns one value of
// the function's result type; may raise Error, which ends the evaluation.
using Routine = std::function<Value(std::span<const Value> arguments)>;

enum class SymbolKind : std::uint8_t { Variable, Function };

struct Symbol {
  std::string Name;  // upper case
  SymbolKind Kind = SymbolKind::Variable;
  // A variable's type and current value (always plain).
  Value Stored;
  // A function's result type, signature (at most 10 of the letters I, F, B,
  // S, upper case) and routine.
  ValueType ResultType = ValueType::Integer;
  std::string Signature;
  Routine Compute;
};

class SymbolTable {
 public:
  static constexpr std::size_t kMaxParameters = 10;

  // Adds a variable of `type` holding the type's zero value. Raises Error
  // "CreateVar: "<name>" уже существует" when a variable or function has
  // that name.
  void CreateVar(ValueType type, std::string_view name);
  // Removes a variable. Raises Error "DropVar: "<name>" не существует" when
  // there is no variable of that name (a function does not count).
  void DropVar(std::string_view name);

  // Stores a value in an existing variable of the same type; no conversion is
  // made. Raises Error "SetVar: пеpеменная "<name>" не существует" when there
  // is no such variable, and "... не того типа" when its type differs. A text
  // longer than 255 bytes is cut.
  void SetVar(std::string_view name, std::int32_t number);
  void SetVar(std::string_view name, double number);
  void SetVar(std::string_view name, bool truth);
  void SetVar(std::string_view name, std::string_view text);
  void SetVar(std::string_view name, const char* text) { SetVar(name, std::string_view(text)); }
  void SetVar(std::string_view name, const std::string& text) {
    SetVar(name, std::string_view(text));
  }

  // Adds a function, replacing any variable or function of that name (the
  // old entry is removed even when the signature is then refused). The
  // signature is upper-cased; more than 10 letters raise Error
  // "CreateFunction: слишком много фоpмальных паpаметpов", a letter other
  // than I, F, B, S raises "CreateFunction: неизвестный тип фоpмального
  // паpаметpа".
  void CreateFunction(std::string_view name, ValueType result, std::string_view signature,
                      Routine routine);

  // The entry of that name in any letter case, or null. Entries stay where
  // they are until they are removed, so a pointer to one stays good while the
  // entry exists. Does not allocate for names of up to 255 bytes.
  Symbol* Find(std::string_view name);
  const Symbol* Find(std::string_view name) const;

  // A name already in upper case together with its NameHash: the form in
  // which the expression reader looks names up, having folded and hashed
  // each word while it read it.
  struct FoldedName {
    std::string_view Upper;
    std::size_t Hash;
  };
  // The hash of an upper-case name, one byte at a time, so that a reader can
  // compute it as it goes (start from kHashSeed, then HashStep per byte).
  static constexpr std::size_t kHashSeed = 14695981039346656037ull;
  static constexpr std::size_t HashStep(std::size_t hash, char upper) {
    return (hash ^ static_cast<unsigned char>(upper)) * 1099511628211ull;
  }
  static std::size_t NameHash(std::string_view upper);
  Symbol* Find(FoldedName name);

 private:
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(const std::string& upper) const { return NameHash(upper); }
    std::size_t operator()(const FoldedName& name) const { return name.Hash; }
  };
  struct KeyEqual {
    using is_transparent = void;
    bool operator()(const std::string& a, const std::string& b) const { return a == b; }
    bool operator()(const FoldedName& a, const std::string& b) const { return a.Upper == b; }
    bool operator()(const std::string& a, const FoldedName& b) const { return a == b.Upper; }
  };

  void Store(std::string_view name, const Value& value);

  // Node-based: an entry stays where it is while the table grows.
  std::unordered_map<std::string, Symbol, KeyHash, KeyEqual> entries_;
};

}  // namespace arbolet
