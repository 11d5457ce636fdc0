#pragma once
// What a file-search request asks for: the subject of the request, read as
// file-name masks and quoted phrases, and the test of one file entry
// against them. The subject comes from anyone on the network; reading it
// never fails, and the test takes time in proportion to the terms' length
// times the entry's, whatever they hold.

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace arbolet {

struct FileEntry;

struct FinderTerms {
  // In the order of the subject, each once: masks without regard to letter
  // case, phrases byte for byte.
  std::vector<std::string> Masks;
  std::vector<std::string> Phrases;

  bool Empty() const { return Masks.empty() && Phrases.empty(); }
};

// Reads the subject left to right: blanks separate terms; a term that
// begins with a double quote runs to the next double quote (or to the end
// of the subject) and is a phrase without its quotes; any other term runs
// to the next blank and is a mask. Empty terms are dropped, and so are
// terms that repeat one before them.
FinderTerms ParseFinderSubject(std::string_view subject);

// The test of file entries against a request's terms: a file entry matches
// when its file name matches a mask (the wildcard match) or one of its
// description lines holds a phrase (case-sensitive). Comment entries never
// match. Masks without wildcards are looked up by name, and a mask made of
// stars alone matches every file without a look at the name.
class FinderMatcher {
 public:
  explicit FinderMatcher(const FinderTerms& terms);

  bool Matches(const FileEntry& entry) const;

 private:
  bool every_file_ = false;
  std::unordered_set<std::string> names_;  // upper-cased masks without wildcards
  std::vector<std::string> patterns_;      // masks with wildcards
  std::vector<std::string> phrases_;
};

}  // namespace arbolet
