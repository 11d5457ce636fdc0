// Fuzzes the finder's reading of a request's subject and its test of file
// entries. The input is the subject (and, after a zero byte, a file name
// and a description line). The terms read must be what the subject says:
// masks without blanks and phrases without double quotes, none empty, none
// twice, each a piece of the subject; written back as a subject of their
// own (masks, then quoted phrases) they read the same. The matcher, with its
// name index and its shortcut for masks of stars alone, must answer as the
// plain rule does: a mask that matches the name, or a phrase that a
// description line holds. On the way nothing may read or write out of
// bounds, and no input may take time beyond its length times the names'.
//
// Built with ARBOLET_FUZZ and run by scripts/fuzz.sh.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "config/file_entry.h"
#include "robots/finder_terms.h"
#include "shell/wildcard.h"
#include "text/case_table.h"

namespace {

using namespace arbolet;

void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "%s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

bool PlainRule(const FinderTerms& terms, const FileEntry& entry) {
  if (entry.IsComment()) return false;
  for (const std::string& mask : terms.Masks)
    if (MatchWildcard(mask, entry.FileName)) return true;
  for (const std::string& phrase : terms.Phrases)
    if (entry.ContainsText(phrase)) return true;
  return false;
}

void CheckTerms(std::string_view subject, const FinderTerms& terms) {
  std::set<std::string> masks, phrases;
  for (const std::string& mask : terms.Masks) {
    if (mask.empty()) Fail("an empty mask", subject);
    if (mask.find(' ') != std::string::npos) Fail("a mask with a blank", mask);
    if (mask[0] == '"') Fail("a mask that begins with a quote", mask);
    if (subject.find(mask) == std::string_view::npos) Fail("a mask that is no piece of the subject", mask);
    if (!masks.insert(ToUpper(mask)).second) Fail("a mask twice", mask);
  }
  for (const std::string& phrase : terms.Phrases) {
    if (phrase.empty()) Fail("an empty phrase", subject);
    if (phrase.find('"') != std::string::npos) Fail("a phrase with a quote", phrase);
    if (subject.find(phrase) == std::string_view::npos)
      Fail("a phrase that is no piece of the subject", phrase);
    if (!phrases.insert(phrase).second) Fail("a phrase twice", phrase);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string_view subject = input.substr(0, zero);
  const FinderTerms terms = ParseFinderSubject(subject);
  CheckTerms(subject, terms);

  std::string again;
  for (const std::string& mask : terms.Masks) again += mask + " ";
  for (const std::string& phrase : terms.Phrases) again += "\"" + phrase + "\" ";
  const FinderTerms reread = ParseFinderSubject(again);
  if (reread.Masks != terms.Masks || reread.Phrases != terms.Phrases)
    Fail("the terms read back differ", again);

  // Names to test: what follows the zero byte, the subject's own pieces,
  // and a few of every kind.
  std::vector<FileEntry> entries(6);
  if (zero != std::string_view::npos) {
    const std::string_view rest = input.substr(zero + 1);
    const std::size_t next = rest.find('\0');
    entries[0].FileName = std::string(rest.substr(0, next).substr(0, 255));
    if (next != std::string_view::npos) entries[0].Lines.emplace_back(rest.substr(next + 1).substr(0, 255));
  }
  entries[1].FileName = std::string(subject.substr(0, 255));
  entries[1].Lines.emplace_back(subject.substr(0, 255));
  entries[2].FileName = "DOOM.ZIP";
  entries[2].Lines = {"Doom shareware", "sound blaster"};
  entries[3].FileName = "a";
  entries[4].FileName = "";  // a comment
  entries[4].Lines = {std::string(subject.substr(0, 255))};
  entries[5].FileName = std::string(300, 'x');
  const FinderMatcher matcher(terms);
  for (const FileEntry& entry : entries)
    if (matcher.Matches(entry) != PlainRule(terms, entry))
      Fail("the matcher and the plain rule differ", entry.FileName);
  return 0;
}
