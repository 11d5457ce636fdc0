#pragma once
// The area base: the node's file areas and file echoes as the area control
// file (the configuration's FileAreaCtl) defines them, and the magic-name
// list for file requests. It is loaded on first use by a mode or an editor
// (LoadAreaBase), changed in memory with Modified set, and written back when
// it is closed (CloseAreaBase). It owns its areas, echoes and magic records;
// pointers to them stay good until the base is destroyed.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "config/file_area.h"
#include "config/file_echo.h"
#include "config/magic_list.h"

namespace arbolet {

class AreaBase {
 public:
  AreaBase() = default;
  AreaBase(const AreaBase&) = delete;
  AreaBase& operator=(const AreaBase&) = delete;

  // Reads the area control file `config.FileAreaCtl` into this (empty) base,
  // under the status box. An error of a line is logged with the line and the
  // line skipped; duplicate names and tags and unknown host areas are logged
  // when their record ends. A file that cannot be read gives an empty base.
  // Addresses of echoes that are not links of `config` are dropped (and the
  // base marked modified). Raises Error with catalogue text 811 when
  // FileAreaCtl is empty.
  void Load(const Config& config);
  // Writes every area (but the virtual ones) and every echo to
  // `config.FileAreaCtl`, replacing the file atomically, and clears
  // Modified. Raises IoError when the file cannot be written; the old file
  // is then unchanged.
  void Save(const Config& config);

  // The first area whose Name equals `name` (SameText), or null.
  FileArea* FindArea(std::string_view name) const;
  // The first area whose DLPath holds `directory` (with the separator added
  // when missing) in these very letters; when none does, the first that
  // holds it in other letters (SameText); else null.
  FileArea* FindAreaByDirectory(std::string_view directory) const;
  // The echo with that tag (CompareNoCase), or null.
  FileEcho* FindEcho(std::string_view tag) const;

  // Appends the area; sets Modified.
  FileArea& AddArea(std::unique_ptr<FileArea> area);
  // Inserts the echo in tag order and sets Modified; null (and the echo
  // destroyed) when its tag is taken.
  FileEcho* AddEcho(std::unique_ptr<FileEcho> echo);
  // Takes the echo out of the base (to dispose of it, or to give it a new
  // tag and add it again, which keeps the order); sets Modified. Null when
  // the echo is not in this base.
  std::unique_ptr<FileEcho> TakeEcho(const FileEcho& echo);

  // Removes from every echo the uplinks and downlinks that are not links of
  // `config`; sets Modified when it removed any.
  void RemoveUndefinedLinks(const Config& config);

  // Reads `config.MagicFiles` once: nothing when the list is loaded or the
  // name is empty. A missing file leaves the list unloaded with a warning
  // (the list is optional); a file that is there but cannot be read is
  // reported with ReportError.
  void LoadMagicList(const Config& config);
  // Writes the list back, replacing the file atomically, when it is loaded
  // and modified, and clears its flag. Raises Error with catalogue text 950
  // when the file cannot be written.
  void SaveMagicList(const Config& config);
  // The magic list, or null until LoadMagicList found its file.
  MagicList* Magic() const { return magic_.get(); }

  // In file order; new areas are appended. Editors may reorder them.
  std::vector<std::unique_ptr<FileArea>>& Areas() { return areas_; }
  const std::vector<std::unique_ptr<FileArea>>& Areas() const { return areas_; }
  // In CompareNoCase order of EchoTag. A tag changes only while its echo is
  // taken out (TakeEcho, AddEcho).
  const std::vector<std::unique_ptr<FileEcho>>& Echoes() const { return echoes_; }

  // Set by every change to areas or echoes; cleared by Save.
  bool Modified = false;

 private:
  friend class AreaControlReader;

  std::vector<std::unique_ptr<FileArea>> areas_;
  std::vector<std::unique_ptr<FileEcho>> echoes_;
  std::unique_ptr<MagicList> magic_;
};

// The process-wide area base: null until LoadAreaBase, and after
// CloseAreaBase.
AreaBase* CurrentAreaBase();

// Loads the base from the current configuration when it is not loaded yet,
// then opens the log window when the log has warnings. When loading raises,
// no base is kept and the error goes to the caller.
AreaBase& LoadAreaBase();

// When a base is loaded: saves it when Modified (in a batch run at once,
// interactively only after Yes to catalogue text 825), writes the magic list
// back when it changed, and destroys the base. It runs at shut-down, so it
// raises nothing: a base that cannot be written is logged at level 6, a
// magic list at level 5, and the result is then false. The base is destroyed
// in every case.
bool CloseAreaBase();

}  // namespace arbolet
