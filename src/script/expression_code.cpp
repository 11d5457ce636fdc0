/*
 * Runs the ordinary reader over a text with a Recorder in place of an evaluator, so that each step
 * is stored rather than carried out. Steps refer to literals and names by index, and only the name
 * table holds symbol pointers. Link can therefore point the names at new table entries while the
 * steps stay untouched. Make rebuilds everything when that is not enough.
 */
#include "script/expression_code.h"

#include <stdexcept>

#include "text/error.h"

namespace arbolet {

// Keeps the steps and the names that reading a text gives, computing
// nothing.
class ExpressionCode::Recorder : public ExpressionSteps, public NameLookups {
 public:
  explicit Recorder(ExpressionCode& code) : code_(code) {}

  void LookedUp(std::string_view upper, std::size_t hash, Symbol* found) override {
    // A symbol named twice is kept once: in "v + v" both pushes get index 0. An unknown name has
    // no symbol to compare and is always added.
    if (found && Known(*found)) return;
    code_.bindings_.push_back(Binding{std::string(upper), hash, found, found ? found->Kind : SymbolKind::Variable});
  }

  void PushLiteral(const Value& literal, std::size_t position) override {
    // The size is taken before the literal is appended, so it is that literal's index.
    Add(StepKind::kLiteral, Operator::Add, code_.literals_.size(), 0, position);
    code_.literals_.push_back(literal);
  }
  void PushVariable(Symbol& variable, std::size_t position) override {
    Add(StepKind::kVariable, Operator::Add, IndexOf(variable), 0, position);
  }
  void StepAfter(Symbol& variable, Operator op, std::size_t position) override {
    Add(StepKind::kStepAfter, op, IndexOf(variable), 0, position);
  }
  void StepBefore(Symbol& variable, Operator op, std::size_t position) override {
    Add(StepKind::kStepBefore, op, IndexOf(variable), 0, position);
  }
  void Apply(Operator op, std::size_t position) override {
    // For "2 + 3 * 4" the push of 4 becomes kApplyLiteral with "*"; "+" then finds no push last
    // and stays a kApply. Unary operators are never merged.
    if (IsBinary(op) && TakeLastPush(StepKind::kApplyLiteral, StepKind::kApplyVariable, op, position)) return;
    Add(StepKind::kApply, op, 0, 0, position);
  }
  void Call(Symbol& function, std::size_t count, std::size_t position) override {
    Add(StepKind::kCall, Operator::Add, IndexOf(function), count, position);
  }
  void Finish(std::size_t position) override {
    if (TakeLastPush(StepKind::kLiteralResult, StepKind::kVariableResult, Operator::Add, position)) return;
    Add(StepKind::kFinish, Operator::Add, 0, 0, position);
  }
  void Fail(std::size_t position) { Add(StepKind::kFail, Operator::Add, 0, 0, position); }

 private:
  // A push just recorded becomes the step that takes its value: the value
  // is then read where it is instead of being copied onto the stack.
  bool TakeLastPush(StepKind after_literal, StepKind after_variable, Operator op, std::size_t position) {
    if (code_.steps_.empty()) return false;
    Step& last = code_.steps_.back();
    if (last.Kind != StepKind::kLiteral && last.Kind != StepKind::kVariable) return false;
    last.Kind = last.Kind == StepKind::kLiteral ? after_literal : after_variable;
    last.Code = op;
    // Must come before Position is overwritten, or the place of the push would be lost.
    last.PushPosition = last.Position;
    last.Position = static_cast<std::uint16_t>(position);
    return true;
  }

  bool Known(const Symbol& symbol) const {
    for (const Binding& name : code_.bindings_)
      if (name.Entry == &symbol) return true;
    return false;
  }
  // Every symbol a step names was looked up first.
  std::size_t IndexOf(const Symbol& symbol) const {
    for (std::size_t i = 0; i < code_.bindings_.size(); ++i)
      if (code_.bindings_[i].Entry == &symbol) return i;
    throw std::logic_error("ExpressionCode: a step names a symbol that was not looked up");
  }
  // Texts are at most 255 bytes long, so every count and position fits.
  void Add(StepKind kind, Operator op, std::size_t index, std::size_t count, std::size_t position) {
    code_.steps_.push_back(Step{kind, op, static_cast<std::uint16_t>(index), static_cast<std::uint16_t>(count),
                                static_cast<std::uint16_t>(position), 0});
  }

  ExpressionCode& code_;
};

bool ExpressionCode::Link(SymbolTable& symbols) {
  for (Binding& name : bindings_) {
    Symbol* found = symbols.Find(SymbolTable::FoldedName{name.Upper, name.Hash});
    // A name that was unknown and still is counts as unchanged, so the kept error stands.
    if ((found == nullptr) != (name.Entry == nullptr)) return false;
    if (found && found->Kind != name.Kind) return false;
    // A later mismatch may leave some names already relinked; Prepare then calls Make, which
    // clears them all.
    name.Entry = found;
  }
  version_ = symbols.Version();
  return true;
}

ExpressionCode::ExpressionCode(std::string_view text) : text_(text.substr(0, kMaxExpressionLength)) {}

void ExpressionCode::Make(ExpressionReader& reader, SymbolTable& symbols) {
  // Stays false if anything other than an Error escapes, so the next Prepare reads the text again.
  made_ = false;
  steps_.clear();
  literals_.clear();
  bindings_.clear();
  failure_ = nullptr;
  Recorder recorder(*this);
  try {
    reader.Read(text_, recorder, &recorder);
  } catch (const Error&) {
    // Keeps the exception with its own type, so a ConvertError is raised again as one. The steps
    // recorded before it remain.
    failure_ = std::current_exception();
    recorder.Fail(reader.Position());
  }
  version_ = symbols.Version();
  made_ = true;
}

}  // namespace arbolet
