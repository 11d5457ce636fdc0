#pragma once
// The new-file announcements ("SETUP_POSTER") and the finder's areas
// ("SETUP_FINDER"): a list of post requests and the fields of the focused
// one. Append (107) adds a request made of the fields, Replace (106) gives
// the focused one the fields' values (or appends to an empty list), Delete
// (105) removes it; in the finder, Robots (200) edits the robot names the
// finder answers to. A request is stored only when every field does: an
// address that does not read, or a text that the file would not give back
// or that a message header cannot carry, is refused with the reason and
// nothing changes.

#include "config/config.h"
#include "tui/program.h"
#include "ui/record_setup_dialog.h"
#include "ui/setup_record.h"

namespace arbolet::ui {

struct PostRecord {
  TextField<kLongText> Area;
  TextField<kLongText> Script;
  TextField<kLongText> From;
  TextField<kAddressText> Orig;
  TextField<kLongText> To;  // the poster's alone, as the three after it
  TextField<kAddressText> Dest;
  TextField<kLongText> Subject;
};

enum class PostKind { kPoster, kFinder };

PostRecord PostRecordOf(const PostRequest& request, PostKind kind);
// The request the record makes, on the defaults of a new one (the robot's
// address as origin, the node's as destination). Raises Error for the first
// field that does not do.
PostRequest PostRequestOf(const Config& config, const PostRecord& record, PostKind kind);

using PostList = RecordList<PostRequest>;

class PostSetupDialog : public RecordSetupDialog<PostRequest> {
 public:
  void Attach(tui::Program& program, Config& config, PostKind kind);

 private:
  void Fill() override;
  void HandleCommand(tui::Event& event) override;
  void Store(bool append);

  tui::Program* program_ = nullptr;
  PostKind kind_ = PostKind::kPoster;
};

void RunPostSetup(tui::Program& program, Config& config, PostKind kind);

}  // namespace arbolet::ui
