/*
 * Folds a..z to A..Z on both sides and compares byte by byte; sizes are compared first because
 * std::equal would otherwise read past a shorter `b`.
 */
#include "melodex/ascii_case.h"

#include <algorithm>

namespace arbolet::melodex {

namespace {

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return AsciiUpper(x) == AsciiUpper(y);
         });
}

}  // namespace arbolet::melodex
