#pragma once
// A running script: a translator with lines, blocks, loops over the areas
// and their entries, and output added. It runs once over the lines it was
// made with, sending every output line to its sink, and ends after the last
// line or at the first error, which travels to the caller (RunScript
// reports it). Variables changed and entries copied before an error stay as
// they are.
//
// Lines run from the first on; each is classified (statement.h) and carried
// out. Opening statements (AreaLoop, FileLoop, If, While) push an entry on
// the control stack; a block that is not to run is skipped by reading on
// without carrying lines out until the statement that closes it. Loops end
// by jumping back to their opening line, which moves on to the next item.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/area_base.h"
#include "config/config.h"
#include "filebase/area_statistics.h"
#include "script/control_stack.h"
#include "script/script_progress.h"
#include "script/script_variables.h"
#include "script/statement.h"
#include "script/translator.h"
#include "shell/script_output.h"

namespace arbolet {

// What a script runs against: the areas (which scripts may add virtual areas
// to and copy entries into) with the statistics computed for them, and the
// day it runs on.
struct ScriptModel {
  AreaBase& Base;
  BaseStatistics& Statistics;
  // The local date and time as a file time; 0 stands for the clock's.
  std::uint32_t Today = 0;
};

// How a script evaluates the expressions of its lines: from the translated
// form each line keeps after its first run, or by reading the line's text
// every time (the way the two are checked against each other).
enum class ExpressionReading : std::uint8_t { kTranslated, kFromText };

class Script : public Translator {
 public:
  // Registers the built-in functions and the program variables, and the
  // message variables when `message` is given. Everything passed in must
  // outlive the script. Raises the symbol table's errors.
  Script(std::vector<std::string> lines, ScriptOutput& output, const ScriptModel& model,
         const Config& config, const PostRequest* message, ScriptProgress& progress,
         ExpressionReading reading = ExpressionReading::kTranslated);
  ~Script() override;

  // Runs the lines. Raises Error with the text of the first failure; a
  // script that cancels itself (or is stopped through the progress window)
  // has called the sink's Cancel and raises catalogue text 1039.
  void Run();

  // Where the script stands, for the progress window.
  ScriptPosition Position() const;

 private:
  enum class ElseStop { kNo, kYes };

  Statement Classify(std::size_t index);
  void Execute(std::size_t index, const Statement& statement);
  std::string_view Argument(std::size_t index, const Statement& statement) const;
  // Evaluates the expression of line `index`.
  const Value& EvaluateLine(std::size_t index);

  // Blocks (script_blocks.cpp).
  void If(std::size_t index);
  void Else();
  void EndIf();
  void While(std::size_t index);
  void EndWhile();
  void AreaLoop(std::size_t index);
  void FileLoop(std::size_t index);
  void EndLoop(StatementKind loop);
  void Break(std::string_view count);
  bool SkipBlock(ElseStop stop);
  void CloseSkipped(const Statement& statement);
  void LeaveArea();
  void LeaveEntry();
  void DiscardCopy();
  bool Condition(std::size_t index, int not_bool_text);

  // Other statements (script_statements.cpp).
  void WriteOutput(std::size_t index);
  void Declare(ValueType type, std::string_view names);
  void Include(std::size_t index, std::string_view argument);
  void NewArea(std::size_t index);
  void Copy(std::string_view argument);
  void Reformat(std::string_view argument);
  [[noreturn]] void Cancel();

  std::string_view NextComment();

  std::vector<std::string> lines_;
  // What each line is; lines never change but by Include, which classifies
  // the lines it brings in.
  std::vector<Statement> statements_;
  // The translated form of each line's expression, made when the line
  // first evaluates it; beside the lines, as the statements are.
  std::vector<ExpressionCode> codes_;
  ExpressionReading reading_;
  std::size_t next_ = 0;
  ScriptOutput& output_;
  AreaBase& base_;
  BaseStatistics& statistics_;
  ScriptProgress& progress_;
  bool trace_ = false;
  ScriptVariables variables_;
  ControlStack stack_;

  FileArea* area_ = nullptr;
  std::size_t area_index_ = 0;
  FileEntry* entry_ = nullptr;
  std::size_t entry_index_ = 0;
  // The rewrapped copy of the entry in its list that Reformat made current;
  // the script owns it until the loop moves on.
  std::unique_ptr<FileEntry> copy_;

  std::size_t classified_since_poll_ = 0;
  std::size_t includes_ = 0;
};

}  // namespace arbolet
