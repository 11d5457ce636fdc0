#include "script/symbol_table.h"

#include <string>

#include "script/translator_texts.h"
#include "shell/case_table.h"
#include "shell/error.h"

namespace arbolet {

namespace {

// The upper-case form of a name with its hash, built on the stack for the
// usual short names so that lookups made while evaluating do not allocate.
class UpperName {
 public:
  UpperName(const UpperName&) = delete;
  UpperName& operator=(const UpperName&) = delete;
  explicit UpperName(std::string_view name) {
    if (name.size() > sizeof buffer_) {
      long_ = ToUpper(name);
      view_ = long_;
    } else {
      for (std::size_t i = 0; i < name.size(); ++i) buffer_[i] = UpperChar(name[i]);
      view_ = std::string_view(buffer_, name.size());
    }
    hash_ = SymbolTable::NameHash(view_);
  }
  SymbolTable::FoldedName Folded() const { return {view_, hash_}; }

 private:
  char buffer_[255];
  std::string long_;
  std::string_view view_;
  std::size_t hash_ = 0;
};

std::string Quoted(std::string_view name) {
  std::string text = "\"";
  text += name;
  text += '"';
  return text;
}

[[noreturn]] void Fail(std::string_view prefix, std::string_view name, std::string_view suffix) {
  throw Error(std::string(prefix) + Quoted(name) + std::string(suffix));
}

}  // namespace

void SymbolTable::CreateVar(ValueType type, std::string_view name) {
  if (Find(name)) Fail(kCreateVarPrefix, name, kAlreadyExists);
  Symbol symbol;
  symbol.Name = ToUpper(name);
  symbol.Kind = SymbolKind::Variable;
  symbol.Stored = Value::Zero(type);
  std::string key = symbol.Name;
  entries_.emplace(std::move(key), std::move(symbol));
}

void SymbolTable::DropVar(std::string_view name) {
  const auto found = entries_.find(UpperName(name).Folded());
  if (found == entries_.end() || found->second.Kind != SymbolKind::Variable)
    Fail(kDropVarPrefix, name, kDoesNotExist);
  entries_.erase(found);
}

void SymbolTable::Store(std::string_view name, const Value& value) {
  Symbol* symbol = Find(name);
  if (!symbol || symbol->Kind != SymbolKind::Variable) Fail(kSetVarPrefix, name, kDoesNotExist);
  if (symbol->Stored.Type() != value.Type()) Fail(kSetVarPrefix, name, kWrongType);
  symbol->Stored = value;
}

void SymbolTable::SetVar(std::string_view name, std::int32_t number) {
  Store(name, Value::OfInteger(number));
}
void SymbolTable::SetVar(std::string_view name, double number) {
  Store(name, Value::OfFloat(number));
}
void SymbolTable::SetVar(std::string_view name, bool truth) { Store(name, Value::OfBool(truth)); }
void SymbolTable::SetVar(std::string_view name, std::string_view text) {
  Store(name, Value::OfString(text));
}

void SymbolTable::CreateFunction(std::string_view name, ValueType result,
                                 std::string_view signature, Routine routine) {
  const auto old = entries_.find(UpperName(name).Folded());
  if (old != entries_.end()) entries_.erase(old);
  std::string letters = ToUpper(signature);
  if (letters.size() > kMaxParameters) throw Error(std::string(kTooManyParameters));
  for (char letter : letters)
    if (!TypeOfLetter(letter)) throw Error(std::string(kUnknownParameterType));
  Symbol symbol;
  symbol.Name = ToUpper(name);
  symbol.Kind = SymbolKind::Function;
  symbol.ResultType = result;
  symbol.Signature = std::move(letters);
  symbol.Compute = std::move(routine);
  std::string key = symbol.Name;
  entries_.emplace(std::move(key), std::move(symbol));
}

std::size_t SymbolTable::NameHash(std::string_view upper) {
  std::size_t hash = kHashSeed;
  for (char c : upper) hash = HashStep(hash, c);
  return hash;
}

Symbol* SymbolTable::Find(FoldedName name) {
  const auto found = entries_.find(name);
  return found == entries_.end() ? nullptr : &found->second;
}

Symbol* SymbolTable::Find(std::string_view name) {
  const auto found = entries_.find(UpperName(name).Folded());
  return found == entries_.end() ? nullptr : &found->second;
}

const Symbol* SymbolTable::Find(std::string_view name) const {
  const auto found = entries_.find(UpperName(name).Folded());
  return found == entries_.end() ? nullptr : &found->second;
}

}  // namespace arbolet
