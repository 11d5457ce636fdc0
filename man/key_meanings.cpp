/*
 * Holds the prose of the manual page as two constant tables of rows, one for the main
 * configuration and one for the area control file, and hands each out as a span. The page
 * generator looks a row up by its section and key, an empty key standing for the section itself,
 * so the order of rows does not affect the page. A key the program lists without a row here, a row
 * it never asks for, and two rows with the same section and key each end the generator with an
 * error. The texts are roff already and are printed unescaped, so a literal backslash or hyphen
 * must be escaped here, and none may begin with a full stop or an apostrophe.
 */
#include "key_meanings.h"

namespace arbolet::manual {

namespace {

// Sections in the order the program writes them; a section's own text
// first, then its keys.
constexpr KeyMeaning kMain[] = {
    {"System", "", "How the scanner names the files it finds."},
    {"System", "FileNameApi",
     "Which name of a file becomes the name listed in its description list. "
     "This system gives files no short (8.3) aliases, so every value lists the file under its own name; "
     "with \\fB0\\fR a name that the scanner adds is written in capitals."},

    {"Files.Bbs", "", "How the description lists (\\fIfiles.bbs\\fR) of the file areas are read and written."},
    {"Files.Bbs", "Formatting",
     "The layout of a written description list: \\fB0\\fR the name padded to 13 columns and continuation "
     "lines indented by blanks; \\fB1\\fR the same, with continuation lines that begin with \\(lq>\\(rq; "
     "\\fB2\\fR the name (in double quotes when it holds a blank), one blank and the description, "
     "continuation lines with \\(lq>\\(rq."},
    {"Files.Bbs", "AllfixMode",
     "An older spelling of \\fBFormatting\\fR: \\fBYes\\fR reads as \\fBFormatting 1\\fR, \\fBNo\\fR as "
     "\\fBFormatting 0\\fR."},
    {"Files.Bbs", "WrapSingle", "Kept and written back for other programs; this program does not act on it."},
    {"Files.Bbs", "UseAloneCmt",
     "Lines of a description list that belong to no file are kept as comments in their place. An area's "
     "\\fBAloneCmt\\fR overrides it."},
    {"Files.Bbs", "Sorted",
     "Description lists are kept sorted by file name. An area's \\fBSorted\\fR overrides it."},
    {"Files.Bbs", "UseDLC", "Download counters (\\(lq[012]\\(rq) are written in front of the descriptions."},
    {"Files.Bbs", "AlignDLC", "Continuation lines are indented past the download counter."},
    {"Files.Bbs", "ReadOnly",
     "Description lists are never rewritten. The option \\fB\\-READONLY\\fR sets it for one run."},
    {"Files.Bbs", "BAK_Level",
     "How many backups of a rewritten description list are kept (\\fI.BA1\\fR, \\fI.BA2\\fR, ...); "
     "\\fB0\\fR keeps none."},
    {"Files.Bbs", "DropMissing", "Entries whose file is gone from the area are removed."},
    {"Files.Bbs", "TouchNew", "A file new in an area gets the time of the scan, in its entry and on disk."},
    {"Files.Bbs", "KeepOldCmt", "A file that was replaced keeps its old description instead of being described anew."},
    {"Files.Bbs", "NewFilesAge", "How many days a file counts as new, for the new-files list and reports."},
    {"Files.Bbs", "BestCount", "How many files the best-files area holds (the most downloaded ones)."},
    {"Files.Bbs", "CD_Timeout", "Kept for the setup dialog; no run acts on it."},

    {"FileList", "", "What a \\fBGEN\\fR run builds, and the files it reads and writes."},
    {"FileList", "ScanNewFiles",
     "Files found in the area directories are added to the description lists. An area's \\fBScan\\fR "
     "overrides it; the option \\fB\\-NOSCAN\\fR turns it off for one run."},
    {"FileList", "BuildAllList", "The all-files list is written."},
    {"FileList", "BuildNewList", "The new-files list is written."},
    {"FileList", "BuildNewRep",
     "New-file reports are posted, one per \\fB[Poster]\\fR line. The option \\fB\\-NOREP\\fR turns it off "
     "for one run."},
    {"FileList", "BuildBestArea",
     "Together with \\fBBuildAllList\\fR or \\fBWebFilesList\\fR, a best-files area of the most "
     "downloaded files is added to the all-files list and its web page."},
    {"FileList", "FileAreaCtl",
     "The area control file (its keys are listed under \\fBAREA CONTROL FILE\\fR below)."},
    {"FileList", "AllFilesList", "The all-files list that the all-files script writes."},
    {"FileList", "NewFilesList", "The new-files list that the new-files script writes."},
    {"FileList", "FreqDirList",
     "The list of area directories for the mailer's file requests, written by every \\fBGEN\\fR run; empty: "
     "none is written."},
    {"FileList", "MagicFiles",
     "The list of magic names for file requests (\\(lqNAME path\\(rq lines) that the program reads and "
     "keeps up to date."},
    {"FileList", "AllFilesScript", "The script of the all-files list."},
    {"FileList", "NewFilesScript", "The script of the new-files list."},
    {"FileList", "WebFilesList",
     "The all-files list once more, as one web page, written by every \\fBGEN\\fR run right after the "
     "all-files list and from the same areas; empty: no page. Name the page in the web server's document "
     "root (\\fI/var/www/html/files/index.html\\fR): the page replaces the old one through a new file in "
     "the same directory, which the program must be able to write in. The page is HTML in CP866 and says so "
     "(\\fB<meta charset=\"IBM866\">\\fR, which browsers read), so no byte is converted. A page that "
     "cannot be written is an error of the run; the new-files list and the reports are still made."},
    {"FileList", "WebFilesScript",
     "The script of the web page; empty: \\fIAllFiles.Html.Scr\\fR of the program directory. The name of "
     "the node that the page shows is set in its first lines."},
    {"FileList", "NewRepScript",
     "Accepted and ignored: the script of a report is named in its \\fB[Poster]\\fR line."},
    {"FileList", "FinderScript",
     "Accepted and ignored: the script of a finder answer is named in its \\fBArea\\fR line of "
     "\\fB[Finder]\\fR."},

    {"DIZ", "",
     "Names of the description files inside archives, as wildcard patterns in any letter case; the first "
     "one found describes the archive."},
    {"Viewer", "",
     "The program that shows a file in the interactive file browser, chosen by the file's name: wildcard "
     "masks separated by \\(lq,\\(rq or \\(lq;\\(rq, a blank, and the command."},
    {"Archive", "",
     "The archivers that unpack a description file from an archive, chosen by the archive's name: masks, "
     "a blank, and the command. The program adds the archive and the name to unpack as arguments of "
     "their own."},
    {"Fetch", "",
     "The description tools for files that are no archives, chosen by the file's name: masks, a blank, and "
     "the command. The program adds the file and the description file to write as arguments of their own; "
     "\\fBmelodex\\fR(1) is such a tool."},
    {"DefComment", "",
     "The description a file gets when nothing else describes it, chosen by the file's name: masks, a "
     "blank, and the text."},
    {"Exclude", "",
     "Files of the area directories that are never listed, as wildcard patterns."},
    {"Forget", "", "Files that never appear in the new-files list and the reports, as wildcard patterns."},
    {"BadStrings", "",
     "Texts that no description line may hold: a line that contains one (in these very letters) is left "
     "out. The section is kept sorted, each text once."},

    {"FTN", "", "The node's addresses and the directories it shares with the mailer and the tosser."},
    {"FTN", "PrimaryAddr",
     "The node's address (\\fIzone:net/node.point\\fR). Addresses read after it may leave out what equals it."},
    {"FTN", "RobotAddr", "The address that the robots' messages come from."},
    {"FTN", "UTC", "The node's offset from universal time, in hours, for the times in \\fI.tic\\fR files."},
    {"FTN", "Inbound",
     "The mailer's inbound: where \\fI.tic\\fR files and packets arrive, and where the program puts the "
     "packets it posts for the tosser."},
    {"FTN", "Outbound",
     "The mailer's outbound (binkley style, as \\fBbinkd\\fR(8) reads it): flow files for the links. Other "
     "zones are in its siblings \\fIoutbound.zzz\\fR."},
    {"FTN", "Netmail", "The netmail folder of \\fI*.msg\\fR files that the area manager reads and answers in."},
    {"FTN", "PktPassword", "The password of the packets the program posts; empty: none."},

    {"Poster", "",
     "One new-file report per line: the area tag (or \\fBNetmail\\fR), the sender's name, the sender's "
     "address, the addressee's name, the addressee's address, the subject, and, in quotes, the script that "
     "writes the body (\\(oqNewRep.Scr\\(cq when left out), separated by commas."},

    {"Finder", "", "The finder, which answers file-search requests (the mode \\fBFIND\\fR)."},
    {"Finder", "Robot",
     "A name (wildcard pattern) that file-search requests are addressed to; the line may be repeated."},
    {"Finder", "Area",
     "An area the finder serves: the area tag (or \\fBNetmail\\fR), the name and the address the answers "
     "come from, and, in quotes, the answer's script (\\(oqFinder.Scr\\(cq when left out). The line may be "
     "repeated."},

    {"FileEcho", "", "The file echoes: the tosser (\\fBTIC\\fR), the hatch and the area manager (\\fBAFIX\\fR)."},
    {"FileEcho", "OutTicPath", "Where the \\fI.tic\\fR files for the links are written."},
    {"FileEcho", "BadTicPath",
     "Where refused \\fI.tic\\fR files are moved; \\fIbad_tic.log\\fR there says why."},
    {"FileEcho", "AutoCreate",
     "The directory under which the areas of automatically created file echoes are made."},
    {"FileEcho", "Passthrough",
     "The directory that holds the files of echoes without an area until the mailer has sent them."},
    {"FileEcho", "HatchPw",
     "The password of the node's own \\fI.tic\\fR files (hatched files). Change it."},
    {"FileEcho", "AreaFixHelp", "The file of the help text that the area manager sends for \\fB%Help\\fR."},
    {"FileEcho", "Robot",
     "A name (wildcard pattern) that area-manager requests are addressed to; the line may be repeated."},

    {"Links", "",
     "The node's links, one per line: the address, the password in quotes (for \\fI.tic\\fR files and "
     "area-manager requests), then words for the flavour of the flow files (\\fBHold\\fR, \\fBNormal\\fR, "
     "\\fBDirect\\fR, \\fBCrash\\fR, \\fBImm\\fR; \\fBHold\\fR when none) and flags: \\fBAutoLink\\fR (a link "
     "that sends an echo becomes its uplink), \\fBAutoCreate\\fR (an unknown echo it sends is created), "
     "\\fBNotify\\fR (it gets the notices of new echoes and uplinks), \\fBPause\\fR (nothing is sent to it)."},
    {"Avail", "",
     "The uplinks' lists of the echoes they offer, for requests the area manager passes on: the address, "
     "the list file in quotes (one echo tag at the start of each line), and \\fBInactive\\fR to leave the "
     "entry out."},
};

// The optional fourth string completes the sentence "Without the line, ... .", so it starts in
// lower case and has no full stop of its own: for Group the page reads "Without the line, the area
// is in no group." AreaKeys() prefers it to the value that a freshly made record shows. A key
// without it, such as State, gets "A new echo has ..." with the value taken from that record; if
// the record does not show the key either, the generator throws. So a new row needs the fourth
// string whenever a new record leaves its line out. On a row with an empty key the string is not
// read.
constexpr KeyMeaning kArea[] = {
    {"FileArea", "", "A file area: directories of files that one description list describes."},
    {"FileArea", "Name", "The area's name, in quotes; unique in the file.", "the name is empty (and a second area without one is refused)"},
    {"FileArea", "DLPath",
     "A directory of the area; it must exist. The line may be repeated; the first directory receives the "
     "files of the area's echoes.",
     "the area has no directory"},
    {"FileArea", "FileList",
     "The area's description list; its directory must exist.", "the area has no description list"},
    {"FileArea", "FList_Format",
     "The kind of list: \\fBFilesBBS\\fR or \\fBCD-List\\fR. Both are read and written alike."},
    {"FileArea", "Copy_Local", "Kept for other programs; no run acts on it."},
    {"FileArea", "ULPath", "The upload directory; kept for other programs.", "there is none"},
    {"FileArea", "Scan_NewFiles", "Kept for other programs; the area's \\fBScan\\fR is what the scanner follows."},
    {"FileArea", "DL_Security", "Download security level; kept for the bulletin-board system."},
    {"FileArea", "UL_Security", "Upload security level; kept for the bulletin-board system."},
    {"FileArea", "List_Security", "Listing security level; kept for the bulletin-board system."},
    {"FileArea", "Show_Security", "Showing security level; kept for the bulletin-board system."},
    {"FileArea", "Group", "The area's group, for the totals of the lists.", "the area is in no group"},
    {"FileArea", "VolumeLabel", "A volume label, in quotes; kept for the editors.", "there is none"},
    {"FileArea", "Scan",
     "\\fBYes\\fR or \\fBNo\\fR: whether new files are added to this area's list.",
     "the main configuration's \\fBScanNewFiles\\fR decides"},
    {"FileArea", "Sorted", "\\fBYes\\fR or \\fBNo\\fR: whether this area's list is kept sorted.",
     "the main configuration's \\fBSorted\\fR decides"},
    {"FileArea", "AloneCmt", "\\fBYes\\fR or \\fBNo\\fR: whether lines of no file are kept as comments.",
     "the main configuration's \\fBUseAloneCmt\\fR decides"},
    {"FileArea", "LastScan",
     "When the area was last scanned, as an FTN date in quotes (\\(oq06 Mar 24  21:05:00\\(cq); a file "
     "changed since then is described anew and announced again.",
     "the area was never scanned"},

    {"FileEcho", "",
     "A file echo: a tag under which files travel between the node and its links. The header is written "
     "behind \\(lq;#\\(rq, as its keys are."},
    {"FileEcho", "EchoTag", "The echo's tag, in quotes; unique in the file.", "the tag is empty (and a second echo without one is refused)"},
    {"FileEcho", "Area",
     "The name of the area, in quotes, that receives the echo's files.",
     "the echo is a passthrough echo, whose files wait in \\fBPassthrough\\fR"},
    {"FileEcho", "State",
     "\\fBAwaiting\\fR (no file has come yet), \\fBAlive\\fR or \\fBDown\\fR."},
    {"FileEcho", "Paranoia",
     "Words: \\fBIgnoreReplaces\\fR (the \\(lqReplaces\\(rq line of a \\fI.tic\\fR is ignored), \\fBUseCRC\\fR "
     "(the file's CRC-32 must match the \\fI.tic\\fR), \\fBKeepDupes\\fR (a file that is there already with "
     "the same CRC-32 is refused into \\fBBadTicPath\\fR instead of being deleted).",
     "none of the three applies"},
    {"FileEcho", "Uplink",
     "Addresses, separated by blanks, that the echo is received from; the line may be repeated. "
     "Addresses of no configured link are dropped.",
     "the echo has no uplink"},
    {"FileEcho", "Downlink",
     "Addresses, separated by blanks, that the echo's files are sent to; the line may be repeated. "
     "Addresses of no configured link are dropped.",
     "the echo has no downlink"},
    {"FileEcho", "Hook",
     "Masks, a blank and a command, in quotes; the line may be repeated. For a file that arrives in the "
     "echo, the first hook whose mask matches its name runs, with the file's path, its name and its "
     "extension as arguments.",
     "no hook runs"},
};

}  // namespace

// The span views the constant array itself, and its length follows the array, so adding a row
// needs no count elsewhere. Meanings keeps pointers to the rows while the page is built, which
// works because the array lives as long as the program; a table built inside this function would
// leave them dangling. MainKeys() asks for the empty-key row of every section in the configuration
// table, then for one row per key where the section consists of keywords. In a section of items it
// prints the section's row alone, so a keyed row added there would stay unused and make
// CheckAllUsed() throw.
std::span<const KeyMeaning> MainConfigMeanings() { return kMain; }
// Kept apart from the main table because both have a section FileEcho: rows are identified as
// "[FileEcho]" or "[FileEcho] Uplink", so in one joined table the two section rows would collide
// and the Meanings constructor would throw. Page() therefore builds one Meanings for each span and
// checks each for unused rows. The section names here must equal the record headers without their
// first and last character, as RecordName() cuts them, or AreaKeys() finds no meaning.
std::span<const KeyMeaning> AreaControlMeanings() { return kArea; }

}  // namespace arbolet::manual
