/*
 * Splits a request's subject into masks and phrases in one pass, then tests file entries against
 * them. The matcher's constructor sorts the masks by cost into a flag, a set of names and a list
 * of patterns, so Matches can try the cheap tests first and search descriptions last.
 */
#include "robots/finder_terms.h"

#include "config/file_entry.h"
#include "shell/wildcard.h"
#include "text/case_table.h"

namespace arbolet {

FinderTerms ParseFinderSubject(std::string_view subject) {
  FinderTerms terms;
  // The terms seen, masks upper-cased, each with its kind's mark.
  std::unordered_set<std::string> seen;
  const auto add = [&](std::vector<std::string>& list, std::string_view term, char kind) {
    // The mark keeps kinds apart: "*.zip" quoted and unquoted gives the keys p*.zip and m*.ZIP, so
    // both stay.
    std::string key = kind + (kind == 'm' ? ToUpper(term) : std::string(term));
    if (seen.insert(std::move(key)).second) list.emplace_back(term);
  };
  std::size_t position = 0;
  while (position < subject.size()) {
    if (subject[position] == ' ') {
      ++position;
      continue;
    }
    if (subject[position] == '"') {
      const std::size_t start = position + 1;
      std::size_t end = subject.find('"', start);
      if (end == std::string_view::npos) end = subject.size();
      if (end > start) add(terms.Phrases, subject.substr(start, end - start), 'p');
      // Without a closing quote this is one past the size, which also ends the loop.
      position = end + 1;
      continue;
    }
    std::size_t end = subject.find(' ', position);
    if (end == std::string_view::npos) end = subject.size();
    add(terms.Masks, subject.substr(position, end - position), 'm');
    position = end;
  }
  return terms;
}

FinderMatcher::FinderMatcher(const FinderTerms& terms) : phrases_(terms.Phrases) {
  for (const std::string& mask : terms.Masks) {
    if (mask.find_first_not_of('*') == std::string::npos) {
      every_file_ = true;
    } else if (mask.find_first_of("*?") == std::string::npos) {
      names_.insert(ToUpper(mask));
    } else {
      patterns_.push_back(mask);
    }
  }
}

bool FinderMatcher::Matches(const FileEntry& entry) const {
  // This must precede the every-file test, or "*" would match comments.
  if (entry.IsComment()) return false;
  if (every_file_) return true;
  if (!names_.empty() && names_.count(ToUpper(entry.FileName))) return true;
  for (const std::string& pattern : patterns_)
    if (MatchWildcard(pattern, entry.FileName)) return true;
  for (const std::string& phrase : phrases_)
    if (entry.ContainsText(phrase)) return true;
  return false;
}

}  // namespace arbolet
