#include "robots/new_file_reports.h"

#include "outbound/message_poster.h"
#include "script/run_script.h"
#include "shell/catalogue.h"
#include "shell/log.h"

namespace arbolet {

namespace {

constexpr int kReportText = 373;

}  // namespace

void PostReports(const Config& config, const ScriptModel& model) {
  for (const PostRequest& request : config.Posters) {
    LogLine(FormatText(kReportText, {request.Area}), 1);
    MessagePoster poster(request, config);
    RunScript(request.Script, poster, &request, model);
    // Posted here rather than by the poster's destructor, which could only
    // report a failure: a report that cannot be written ends the run before
    // the store is saved, so its files are announced again next time.
    if (!poster.Cancelled()) poster.Post();
  }
}

}  // namespace arbolet
