// Writing the main configuration in its one canonical layout. The file is
// rebuilt from the fields, so comments and the order of the file read are
// not kept; it replaces the old file only once it is complete.

#include <cstdio>

#include "config/config.h"
#include "config/quoted_field.h"
#include "platform/replacement_file.h"
#include "shell/catalogue.h"
#include "shell/log.h"

namespace arbolet {

namespace {

class LayoutWriter {
 public:
  void Section(std::string_view name) {
    out_ += "\r\n[";
    out_ += name;
    out_ += "]\r\n";
  }
  void Line(std::string_view text) {
    out_ += text;
    out_ += "\r\n";
  }
  void Keyword(std::string_view keyword, std::string_view value) {
    std::string line(keyword);
    if (line.size() < 16) line.resize(16, ' ');
    line += ' ';
    line += value;
    Line(line);
  }
  void Number(std::string_view keyword, long long value) { Keyword(keyword, std::to_string(value)); }
  void Bool(std::string_view keyword, bool value) { Keyword(keyword, value ? "Yes" : "No"); }
  // Empty texts are left out.
  void Text(std::string_view keyword, std::string_view value) {
    if (!value.empty()) Keyword(keyword, value);
  }
  void Items(std::string_view section, const auto& items) {
    if (items.empty()) return;
    Section(section);
    for (const std::string& item : items) Line(item);
  }
  const std::string& Contents() const { return out_; }

 private:
  std::string out_;
};

std::string_view FlavourWord(std::uint8_t flavour) {
  switch (flavour) {
    case kNormal: return "Normal";
    case kDirect: return "Direct";
    case kCrash: return "Crash";
    case kImm: return "Imm";
    default: return "Hold";
  }
}

std::string PosterLine(const PostRequest& r) {
  return r.Area + ", " + r.From + ", " + r.Orig.ToText() + ", " + r.To + ", " + r.Dest.ToText() + ", " +
         r.Subject + ", " + SingleQuoted(r.Script);
}

std::string FinderAreaValue(const PostRequest& r) {
  return r.Area + ", " + r.From + ", " + r.Orig.ToText() + ", " + SingleQuoted(r.Script);
}

std::string LinkLine(const Link& link) {
  std::string line = link.Address.ToText() + ", " + SingleQuoted(link.Password) + ", ";
  line += FlavourWord(link.Flavour);
  static constexpr std::pair<LinkFlag, std::string_view> kFlagWords[] = {
      {kNotify, "Notify"}, {kAutoCreate, "AutoCreate"}, {kAutoLink, "AutoLink"}, {kPause, "Pause"}};
  for (const auto& [flag, word] : kFlagWords)
    if (link.Has(flag)) {
      line += ", ";
      line += word;
    }
  return line;
}

std::string AvailLine(const AvailEntry& entry) {
  std::string line = entry.Address.ToText() + ", " + SingleQuoted(entry.FileName);
  if (entry.Inactive) line += ", Inactive";
  return line;
}

std::string Layout(const Config& c) {
  LayoutWriter w;
  w.Section("System");
  w.Number("FileNameApi", c.FileNameApi);

  w.Section("Files.Bbs");
  w.Number("Formatting", c.Formatting);
  w.Bool("WrapSingle", c.WrapSingle);
  w.Bool("UseAloneCmt", c.UseAloneCmt);
  w.Bool("Sorted", c.Sorted);
  w.Bool("UseDLC", c.UseDLC);
  w.Bool("AlignDLC", c.AlignDLC);
  w.Bool("ReadOnly", c.ReadOnly);
  w.Number("BAK_Level", c.BAK_Level);
  w.Bool("DropMissing", c.DropMissing);
  w.Bool("TouchNew", c.TouchNew);
  w.Bool("KeepOldCmt", c.KeepOldCmt);
  w.Number("NewFilesAge", c.NewFilesAge);
  w.Number("BestCount", c.BestCount);
  w.Number("CD_Timeout", c.CD_Timeout);

  w.Section("FileList");
  w.Bool("ScanNewFiles", c.ScanNewFiles);
  w.Bool("BuildAllList", c.BuildAllList);
  w.Bool("BuildNewList", c.BuildNewList);
  w.Bool("BuildNewRep", c.BuildNewRep);
  w.Bool("BuildBestArea", c.BuildBestArea);
  w.Text("FileAreaCtl", c.FileAreaCtl);
  w.Text("AllFilesList", c.AllFilesList);
  w.Text("NewFilesList", c.NewFilesList);
  w.Text("FreqDirList", c.FreqDirList);
  w.Text("MagicFiles", c.MagicFiles);
  w.Text("AllFilesScript", c.AllFilesScript);
  w.Text("NewFilesScript", c.NewFilesScript);

  w.Items("DIZ", c.DIZ);
  w.Items("Viewer", c.Viewer);
  w.Items("Archive", c.Archive);
  w.Items("Fetch", c.Fetch);
  w.Items("DefComment", c.DefComment);
  w.Items("Exclude", c.Exclude);
  w.Items("Forget", c.Forget);
  w.Items("BadStrings", c.BadStrings);

  w.Section("FTN");
  w.Keyword("PrimaryAddr", c.PrimaryAddr.ToText());
  w.Keyword("RobotAddr", c.RobotAddr.ToText());
  w.Number("UTC", c.UTC);
  w.Text("Inbound", c.Inbound);
  w.Text("Outbound", c.Outbound);
  w.Text("Netmail", c.Netmail);
  w.Text("PktPassword", c.PktPassword);

  if (!c.Posters.empty()) {
    w.Section("Poster");
    for (const PostRequest& r : c.Posters) w.Line(PosterLine(r));
  }
  if (!c.FinderRobots.empty() || !c.FinderAreas.empty()) {
    w.Section("Finder");
    for (const std::string& robot : c.FinderRobots) w.Keyword("Robot", robot);
    for (const PostRequest& r : c.FinderAreas) w.Keyword("Area", FinderAreaValue(r));
  }

  w.Section("FileEcho");
  w.Text("OutTicPath", c.OutTicPath);
  w.Text("BadTicPath", c.BadTicPath);
  w.Text("AutoCreate", c.AutoCreate);
  w.Text("Passthrough", c.Passthrough);
  w.Text("HatchPw", c.HatchPw);
  w.Text("AreaFixHelp", c.AreaFixHelp);
  for (const std::string& robot : c.Robots) w.Keyword("Robot", robot);

  if (!c.Links.empty()) {
    w.Section("Links");
    for (const Link& link : c.Links) w.Line(LinkLine(link));
  }
  if (!c.Avail.empty()) {
    w.Section("Avail");
    for (const AvailEntry& entry : c.Avail) w.Line(AvailLine(entry));
  }
  return w.Contents();
}

}  // namespace

void Config::Save(std::string_view path) {
  LogLine(GetText(760), 3);
  platform::ReplaceFileContents(path, Layout(*this));
  Modified = false;
}

}  // namespace arbolet
