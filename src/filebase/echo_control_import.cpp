/*
 * Reads a control file whole, then feeds its lines, stripped of comments, to an object that
 * remembers the echo of the last Area line. Links and hooks go to that echo through EchoImport,
 * which also keeps the counts. Faulty lines are logged and passed over, so one of them does not
 * stop the import.
 */
#include "filebase/echo_control_import.h"

#include <string>

#include "config/area_base.h"
#include "config/text_lines.h"
#include "filebase/echo_import.h"
#include "filebase/foreign_text.h"
#include "filebase/import_source.h"
#include "ftn/ftn_address.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/text_helpers.h"
#include "shell/user_interface.h"
#include "text/case_table.h"

namespace arbolet {
namespace {

constexpr int kStep = 3;
constexpr int kWarning = 4;

class ControlFileImport {
 public:
  ControlFileImport(const Config& config, AreaBase& base) : echoes_(config, base) {}

  void Line(const std::string& prepared) {
    const KeywordLine line = SplitKeyword(prepared);
    if (SameText(line.Keyword, "Area")) {
      // Set even when Begin refuses the echo, so that its lines are dropped silently and not
      // logged as lines before the first Area.
      seen_area_ = true;
      echo_ = echoes_.Begin(ExtractWord(line.Value, 1, " "), ExtractWord(line.Value, 2, " "));
      return;
    }
    if (!seen_area_) {
      LogLine(GetText(464), kWarning);
      return;
    }
    // The lines of a refused echo go with it.
    if (!echo_) return;
    if (SameText(line.Keyword, "ReceiveFrom")) {
      Addresses(line.Value, 465, [&](const FtnAddress& a) { echoes_.AddUplink(*echo_, a); });
    } else if (SameText(line.Keyword, "SendTo")) {
      Addresses(line.Value, 466, [&](const FtnAddress& a) { echoes_.AddDownlink(*echo_, a); });
    } else if (SameText(line.Keyword, "Hook")) {
      echoes_.AddHook(*echo_, line.Value);
    } else {
      LogLine(FormatText(467, {Printable(prepared)}), kWarning);
    }
  }

  ImportCounts& Counts() { return echoes_.Counts(); }

 private:
  template <typename Add>
  void Addresses(const std::string& value, int fault, Add add) {
    // Words are numbered from 1. A bad one does not stop the rest, and the log shows the whole
    // value, once for each bad word.
    const std::size_t count = WordCount(value, " ");
    for (std::size_t i = 1; i <= count; ++i) {
      FtnAddress address;
      if (FtnAddress::TryParse(ExtractWord(value, i, " "), address))
        add(address);
      else
        LogLine(FormatText(fault, {Printable(value)}), kWarning);
    }
  }

  EchoImport echoes_;
  // Null before the first Area line and after a refused one; seen_area_ tells the two apart.
  FileEcho* echo_ = nullptr;
  bool seen_area_ = false;
};

}  // namespace

ImportCounts ImportEchoControlFile(const Config& config, AreaBase& base, std::string_view path, UserInterface& ui) {
  const std::string contents = ReadImportSource(path);
  const std::string start = FormatText(457, {path});
  LogLine(start, kStep);
  ControlFileImport import(config, base);
  {
    // The inner block closes the status box before the counts are logged.
    ScopedStatus status(ui, start, static_cast<std::int64_t>(contents.size()));
    for (const TextLine& line : SplitTextLines(contents)) {
      ui.Progress(static_cast<std::int64_t>(line.End));
      const std::string prepared = StripComment(line.Text);
      if (!prepared.empty()) import.Line(prepared);
    }
  }
  LogImportCounts(import.Counts());
  return import.Counts();
}

}  // namespace arbolet
