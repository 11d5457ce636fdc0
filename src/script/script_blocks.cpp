// The blocks of a running script: conditions, loops, Break and the skipping
// of blocks that are not to run.

#include "script/script.h"
#include "shell/catalogue.h"
#include "shell/text_helpers.h"
#include "text/error.h"

namespace arbolet {

namespace {

[[noreturn]] void Fail(int text) { throw Error(GetText(text)); }

bool Opens(StatementKind kind) {
  return kind == StatementKind::If || kind == StatementKind::While ||
         kind == StatementKind::AreaLoop || kind == StatementKind::FileLoop;
}

}  // namespace

bool Script::Condition(std::size_t index, int not_bool_text) {
  const Value& value = EvaluateLine(index);
  if (value.Type() != ValueType::Bool) Fail(not_bool_text);
  return value.Bool();
}

void Script::If(std::size_t index) {
  const bool truth = Condition(index, 1020);
  stack_.Push(StatementKind::If, index);
  if (truth) return;
  // The Else that ends the skip takes the If's place on the stack.
  if (SkipBlock(ElseStop::kYes)) stack_.Push(StatementKind::Else, next_ - 1);
}

// Reached while running: the true branch is over.
void Script::Else() {
  if (stack_.Empty() || stack_.Top().Kind != StatementKind::If) Fail(1021);
  SkipBlock(ElseStop::kNo);
}

void Script::EndIf() {
  if (stack_.Empty() ||
      (stack_.Top().Kind != StatementKind::If && stack_.Top().Kind != StatementKind::Else))
    Fail(1022);
  stack_.Pop();
}

void Script::While(std::size_t index) {
  const bool truth = Condition(index, 1024);
  stack_.Push(StatementKind::While, index);
  if (!truth) SkipBlock(ElseStop::kNo);
}

// The While line runs again and evaluates its condition afresh.
void Script::EndWhile() {
  if (stack_.Empty() || stack_.Top().Kind != StatementKind::While) Fail(1025);
  next_ = stack_.Pop().Line;
}

void Script::AreaLoop(std::size_t index) {
  if (stack_.Holds(StatementKind::AreaLoop)) Fail(1019);
  stack_.Push(StatementKind::AreaLoop, index);
  DiscardCopy();
  if (!area_) {
    area_index_ = 0;
    variables_.CreateAreaVariables();
  } else {
    ++area_index_;
  }
  // Areas that NewArea appends while the loop runs are reached too.
  if (area_index_ < base_.Areas().size()) {
    area_ = base_.Areas()[area_index_].get();
    variables_.FillAreaVariables(*area_, area_index_, statistics_);
    return;
  }
  LeaveArea();
  SkipBlock(ElseStop::kNo);
}

void Script::FileLoop(std::size_t index) {
  if (stack_.Holds(StatementKind::FileLoop)) Fail(1017);
  stack_.Push(StatementKind::FileLoop, index);
  if (!area_) Fail(1018);
  if (!entry_) {
    entry_index_ = 0;
    variables_.CreateFileVariables();
  } else {
    DiscardCopy();
    ++entry_index_;
  }
  if (entry_index_ < area_->Entries.Size()) {
    entry_ = &area_->Entries.At(entry_index_);
    entry_->ResetCursor();
    variables_.FillFileVariables(*entry_, entry_index_);
    return;
  }
  LeaveEntry();
  SkipBlock(ElseStop::kNo);
}

// The loop's opening line runs again and moves on to the next item.
void Script::EndLoop(StatementKind loop) {
  if (stack_.Empty() || stack_.Top().Kind != loop) Fail(1036);
  next_ = stack_.Pop().Line;
}

void Script::Break(std::string_view count_text) {
  const std::string_view trimmed = TrimControls(count_text);
  std::int32_t count = trimmed.empty() ? 1 : ParseInteger(trimmed);
  while (count > 0) {
    if (stack_.Empty()) Fail(1026);
    const StatementKind kind = stack_.Top().Kind;
    SkipBlock(ElseStop::kNo);
    if (kind == StatementKind::If || kind == StatementKind::Else) continue;
    --count;
    // Left this way, a loop leaves what its own end leaves, so that a later
    // loop starts afresh.
    if (kind == StatementKind::AreaLoop) LeaveArea();
    if (kind == StatementKind::FileLoop) LeaveEntry();
  }
}

// Reads on from the line after the current one without carrying lines out.
// Inner blocks push and pop their entries as they open and close; the skip
// ends at the statement that pops the entry on top when it began, or, with
// ElseStop::kYes, at an Else on that entry's level, which pops the If and
// makes the result true.
bool Script::SkipBlock(ElseStop stop) {
  const std::size_t level = stack_.Size();
  for (;;) {
    if (next_ >= lines_.size()) Fail(1036);
    const std::size_t index = next_++;
    const Statement statement = Classify(index);
    if (Opens(statement.Kind)) {
      stack_.Push(statement.Kind, index);
    } else if (statement.Kind == StatementKind::Else) {
      if (stack_.Top().Kind != StatementKind::If) Fail(1021);
      if (stack_.Size() == level && stop == ElseStop::kYes) {
        stack_.Pop();
        return true;
      }
    } else {
      CloseSkipped(statement);
      if (stack_.Size() < level) return false;
    }
  }
}

// A closing statement met while skipping must match the entry on top.
void Script::CloseSkipped(const Statement& statement) {
  StatementKind opener;
  switch (statement.Kind) {
    case StatementKind::EndIf: opener = StatementKind::If; break;
    case StatementKind::EndWhile: opener = StatementKind::While; break;
    case StatementKind::EndAreaLoop: opener = StatementKind::AreaLoop; break;
    case StatementKind::EndFileLoop: opener = StatementKind::FileLoop; break;
    default: return;
  }
  const StatementKind top = stack_.Top().Kind;
  const bool matches = top == opener || (opener == StatementKind::If && top == StatementKind::Else);
  if (!matches) Fail(1036);
  stack_.Pop();
}

void Script::LeaveArea() {
  area_ = nullptr;
  if (variables_.HaveAreaVariables()) variables_.RemoveAreaVariables();
}

void Script::LeaveEntry() {
  DiscardCopy();
  entry_ = nullptr;
  if (variables_.HaveFileVariables()) variables_.RemoveFileVariables();
}

// The rewrapped copy goes; the entry in the list it stood for is current
// again until the loop moves on.
void Script::DiscardCopy() {
  if (!copy_) return;
  if (area_ && entry_index_ < area_->Entries.Size()) {
    entry_ = &area_->Entries.At(entry_index_);
  } else {
    entry_ = nullptr;
  }
  copy_.reset();
}

}  // namespace arbolet
