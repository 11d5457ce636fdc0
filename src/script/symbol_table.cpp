/*
 * Creates, drops, stores and finds script variables and functions by upper-cased name. Public
 * calls fold the name and probe for its slot; creating and dropping end in Insert and Erase, which
 * keep the count of occupied slots and the version. Insert does not look for a duplicate, so its
 * callers first refuse or erase an entry of the same name. Storing a value changes the entry in
 * place and leaves the version alone.
 */
#include "script/symbol_table.h"

#include <string>

#include "script/translator_texts.h"
#include "text/case_table.h"
#include "text/error.h"

namespace arbolet {

namespace {

// The upper-case form of a name with its hash, built on the stack for the
// usual short names so that lookups made while evaluating do not allocate.
class UpperName {
 public:
  // view_ may point into this object's own buffer_, so a copied object would still refer to the
  // original's bytes.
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
  // The result borrows this object's bytes. Calls such as Locate(UpperName(name).Folded()) work
  // because the temporary lives until the full expression ends; a result kept longer would dangle.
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
  auto symbol = std::make_unique<Symbol>();
  symbol->Name = ToUpper(name);
  symbol->Kind = SymbolKind::Variable;
  symbol->Stored = Value::Zero(type);
  Insert(std::move(symbol));
}

void SymbolTable::DropVar(std::string_view name) {
  Slot* slot = Locate(UpperName(name).Folded());
  if (!slot || slot->Entry->Kind != SymbolKind::Variable) Fail(kDropVarPrefix, name, kDoesNotExist);
  Erase(*slot);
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
  if (Slot* old = Locate(UpperName(name).Folded())) Erase(*old);
  std::string letters = ToUpper(signature);
  // Length is checked first, so eleven bad letters report too many parameters, not an unknown
  // type.
  if (letters.size() > kMaxParameters) throw Error(std::string(kTooManyParameters));
  for (char letter : letters)
    if (!TypeOfLetter(letter)) throw Error(std::string(kUnknownParameterType));
  auto symbol = std::make_unique<Symbol>();
  symbol->Name = ToUpper(name);
  symbol->Kind = SymbolKind::Function;
  symbol->ResultType = result;
  symbol->Signature = std::move(letters);
  symbol->Compute = std::move(routine);
  Insert(std::move(symbol));
}

std::size_t SymbolTable::NameHash(std::string_view upper) {
  std::size_t hash = kHashSeed;
  for (char c : upper) hash = HashStep(hash, c);
  return hash;
}

void SymbolTable::Insert(std::unique_ptr<Symbol> symbol) {
  // The limit is half the slots: with 64, the 33rd occupied slot gives 66 > 64 and forces a
  // rebuild. The free slots that remain are what ends a probe for a missing name.
  if (2 * (occupied_ + 1) > slots_.size()) Rebuild(slots_.empty() ? 64 : 2 * slots_.size());
  const std::size_t hash = NameHash(symbol->Name);
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = hash & mask;
  while (slots_[i].Entry) i = (i + 1) & mask;
  // A reused mark was already counted when its slot was first filled.
  if (!slots_[i].Removed) ++occupied_;
  slots_[i] = Slot{hash, std::move(symbol), false};
  ++version_;
}

void SymbolTable::Erase(Slot& slot) {
  slot.Entry.reset();
  // The mark keeps probe chains whole: without it a lookup would stop here and miss entries placed
  // further on. occupied_ stays as it is because marks count too.
  slot.Removed = true;
  ++version_;
}

// Marks pile up as loops create and remove their variables again and again;
// a table whose entries alone fill less than a quarter keeps its size.
void SymbolTable::Rebuild(std::size_t size) {
  std::vector<Slot> old = std::move(slots_);
  std::size_t entries = 0;
  for (const Slot& slot : old) entries += slot.Entry ? 1 : 0;
  // With 64 old slots, 15 entries give 4 * 16 = 64 and the size stays 64; 16 entries give 68 and
  // the requested 128 is used.
  if (4 * (entries + 1) <= old.size()) size = old.size();
  slots_ = std::vector<Slot>(size);
  occupied_ = 0;
  for (Slot& slot : old)
    if (slot.Entry) Insert(std::move(slot.Entry));
}

Symbol* SymbolTable::Find(std::string_view name) { return Find(UpperName(name).Folded()); }

const Symbol* SymbolTable::Find(std::string_view name) const {
  return const_cast<SymbolTable*>(this)->Find(name);
}

}  // namespace arbolet
