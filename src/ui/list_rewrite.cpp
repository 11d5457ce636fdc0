/*
 * Reads the description lists of an area base and later writes them back, with progress shown for
 * both passes. ReadAll remembers the base and the areas whose lists came in incomplete; WriteAll
 * depends on both and passes over those areas. The base and its areas must therefore stay alive
 * between the two calls.
 */
#include "ui/list_rewrite.h"

#include "config/config.h"
#include "filebase/area_lists.h"
#include "shell/catalogue.h"
#include "shell/log.h"
#include "shell/try_reporting.h"
#include "shell/user_interface.h"
#include "text/error.h"

namespace arbolet::ui {

namespace {

void ForEveryArea(AreaBase& base, int title, const std::function<void(FileArea&)>& step) {
  const std::string& text = GetText(title);
  LogLine(text, 3);
  ScopedStatus status(text);
  StartProgress(static_cast<std::int64_t>(base.Areas().size()));
  std::int64_t done = 0;
  for (const auto& area : base.Areas()) {
    step(*area);
    Progress(++done);
  }
}

}  // namespace

void ListRewrite::ReadAll(AreaBase& base) {
  base_ = &base;
  skipped_.clear();
  ForEveryArea(base, 817, [&](FileArea& area) {
    try {
      ReadList(area);
    } catch (const Abort&) {
      // An abort ends the whole pass instead of counting as one more unreadable list.
      throw;
    } catch (const Error&) {
      // The reader logged the bad line; the list is noted below.
      skipped_.insert(&area);
    }
    // A list read earlier in the session may have stopped the same way.
    if (area.Entries.Fault()) skipped_.insert(&area);
  });
}

void ListRewrite::WriteAll() {
  // Without an earlier ReadAll there is nothing to write.
  if (!base_) return;
  const Config* config = CurrentConfig();
  if (config && config->ReadOnly) return;
  ForEveryArea(*base_, 818, [&](FileArea& area) {
    if (Skipped(area)) {
      LogLine(FormatText(1318, {area.FileList}), 4);
      return;
    }
    TryReporting([&] { WriteList(area); });
  });
  if (const Log* log = CurrentLog(); log && log->HasWarnings()) ShowLogWindow();
}

}  // namespace arbolet::ui
