#pragma once
// The symbol table of a translator: the script's variables and the functions
// its expressions may call, hashed by name. Names are kept in upper case
// (CP866 case table), so every lookup ignores letter case.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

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
  // Inline: the expression reader asks this for every name it reads.
  Symbol* Find(FoldedName name) {
    Slot* slot = Locate(name);
    return slot ? slot->Entry.get() : nullptr;
  }

  // Counts every entry added or removed (values stored count for nothing):
  // what a name stands for can only have changed when this has.
  std::uint64_t Version() const { return version_; }

 private:
  // The entries sit in an open-addressed table of a power-of-two size, at
  // most half full, probed one slot after another: a lookup is one hash
  // comparison and, nearly always, one name comparison. A removed entry
  // leaves a mark that lookups pass over; marks go when the table is
  // rebuilt.
  struct Slot {
    std::size_t Hash = 0;
    std::unique_ptr<Symbol> Entry;  // stays where it is when the table grows
    bool Removed = false;
  };

  // Names are short: a loop beats a call to memcmp.
  static bool SameBytes(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }

  Slot* Locate(FoldedName name) {
    if (slots_.empty()) return nullptr;
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = name.Hash & mask;; i = (i + 1) & mask) {
      Slot& slot = slots_[i];
      if (slot.Hash == name.Hash && slot.Entry && SameBytes(slot.Entry->Name, name.Upper)) return &slot;
      if (!slot.Entry && !slot.Removed) return nullptr;
    }
  }
  void Insert(std::unique_ptr<Symbol> symbol);
  void Erase(Slot& slot);
  void Rebuild(std::size_t size);
  void Store(std::string_view name, const Value& value);

  std::vector<Slot> slots_;
  std::size_t occupied_ = 0;  // entries and marks
  std::uint64_t version_ = 0;
};

}  // namespace arbolet
