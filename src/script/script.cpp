/*
 * Prepares a script's lines and carries them out one at a time. The constructor classifies all
 * lines up front, then registers functions and variables. Run takes the line at next_, Classify
 * counts it and polls the progress window, and Execute hands it to the method for its kind. Blocks
 * and loops steer the run by changing next_, and failures leave as exceptions, so there is no
 * status to check between lines.
 */
#include "script/script.h"

#include "script/builtin_functions.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/time_helpers.h"
#include "text/error.h"

namespace arbolet {

namespace {

// The progress window is looked at once per this many classified lines.
constexpr std::size_t kPollInterval = 101;

}  // namespace

// Members are initialized in the order the class declares them, so trace_ must stay declared ahead
// of variables_, which is given its value here.
Script::Script(std::vector<std::string> lines, ScriptOutput& output, const ScriptModel& model,
               const Config& config, const PostRequest* message, ScriptProgress& progress,
               ExpressionReading reading)
    : lines_(std::move(lines)),
      reading_(reading),
      output_(output),
      base_(model.Base),
      statistics_(model.Statistics),
      progress_(progress),
      trace_((config.DebugFlags & kDebugScript) != 0),
      variables_(Symbols(), trace_) {
  // lines_, statements_ and codes_ run in parallel: one index must mean the same line in all
  // three.
  statements_.reserve(lines_.size());
  codes_.reserve(lines_.size());
  for (const std::string& line : lines_) {
    statements_.push_back(ClassifyLine(line));
    codes_.emplace_back(ExpressionOf(line, statements_.back()));
  }
  // The callback holds this and asks for the comment when called, so it follows the current entry;
  // the script must stay at its address.
  RegisterBuiltinFunctions(*this, [this] { return NextComment(); });
  variables_.CreateProgramVariables(config, statistics_, model.Today != 0 ? model.Today : NowFileTime());
  if (trace_) LogLine(GetText(1000), 0);
  if (message) variables_.CreateMessageVariables(*message);
}

Script::~Script() = default;

void Script::Run() {
  while (next_ < lines_.size()) {
    // Moved on before the line runs, so that a loop's jump back is not overwritten and a skip
    // starts at the following line.
    const std::size_t index = next_++;
    if (trace_) LogLine("Trace: {" + lines_[index] + "}", 0);
    const Statement statement = Classify(index);
    Execute(index, statement);
  }
}

// Skipped lines count too, so a long skip still lets the sysop stop it.
Statement Script::Classify(std::size_t index) {
  // A copy, which stays valid when Include adds to statements_.
  const Statement statement = statements_[index];
  // The 101st classified line triggers the first poll and the 202nd the second, in each case
  // before that line is carried out.
  if (++classified_since_poll_ == kPollInterval) {
    classified_since_poll_ = 0;
    if (progress_.Poll(Position())) Cancel();
  }
  return statement;
}

std::string_view Script::Argument(std::size_t index, const Statement& statement) const {
  // The view points into lines_, so it must not be used after that line has been changed or moved.
  return std::string_view(lines_[index]).substr(statement.ArgumentAt);
}

void Script::Execute(std::size_t index, const Statement& statement) {
  const std::string_view argument = Argument(index, statement);
  switch (statement.Kind) {
    case StatementKind::Output: WriteOutput(index); return;
    case StatementKind::Expression: EvaluateLine(index); return;
    case StatementKind::If: If(index); return;
    case StatementKind::Else: Else(); return;
    case StatementKind::EndIf: EndIf(); return;
    case StatementKind::While: While(index); return;
    case StatementKind::EndWhile: EndWhile(); return;
    case StatementKind::AreaLoop: AreaLoop(index); return;
    case StatementKind::EndAreaLoop: EndLoop(StatementKind::AreaLoop); return;
    case StatementKind::FileLoop: FileLoop(index); return;
    case StatementKind::EndFileLoop: EndLoop(StatementKind::FileLoop); return;
    case StatementKind::Break: Break(argument); return;
    case StatementKind::DeclareInteger: Declare(ValueType::Integer, argument); return;
    case StatementKind::DeclareFloat: Declare(ValueType::Float, argument); return;
    case StatementKind::DeclareBool: Declare(ValueType::Bool, argument); return;
    case StatementKind::DeclareString: Declare(ValueType::String, argument); return;
    case StatementKind::Include: Include(index, argument); return;
    case StatementKind::NewArea: NewArea(index); return;
    case StatementKind::Copy: Copy(argument); return;
    case StatementKind::Reformat: Reformat(argument); return;
    // Needs no return because Cancel throws; the error below is left for a kind without a case.
    case StatementKind::Cancel: Cancel();
  }
  throw Error(FormatText(1002, {lines_[index]}));
}

const Value& Script::EvaluateLine(std::size_t index) {
  if (reading_ == ExpressionReading::kFromText) return Evaluate(ExpressionOf(lines_[index], statements_[index]));
  return Evaluate(codes_[index]);
}

// Indexes count from 0 and the shown numbers from 1. Outside an area the fields keep their
// defaults, and the entry's fields need an area for their count.
ScriptPosition Script::Position() const {
  ScriptPosition position;
  if (area_) {
    position.AreaName = area_->Name;
    position.AreaNo = area_index_ + 1;
    position.AreaCount = base_.Areas().size();
    if (entry_) {
      position.FileName = entry_->DisplayName();
      position.EntryNo = entry_index_ + 1;
      position.EntryCount = area_->Entries.Size();
    }
  }
  return position;
}

// Outside a file loop there is no entry, and the result is an empty view instead of an error.
std::string_view Script::NextComment() { return entry_ ? entry_->NextLine() : std::string_view(); }

void Script::Cancel() {
  // The sink must be told first, since the throw ends the run.
  output_.Cancel();
  throw Error(GetText(1039));
}

}  // namespace arbolet
