/*
 * Translates between echo states and their words, in both directions, through one table.
 */
#include "config/file_echo.h"

#include "text/case_table.h"

namespace arbolet {

namespace {

// Indexed by the value of EchoState, so the order must follow the enum: kAlive is 1 and gives
// "Alive".
constexpr std::string_view kStateNames[] = {"Awaiting", "Alive", "Down"};

}  // namespace

std::string_view EchoStateName(EchoState state) {
  return kStateNames[static_cast<std::size_t>(state)];
}

std::optional<EchoState> EchoStateNamed(std::string_view word) {
  for (std::size_t i = 0; i < std::size(kStateNames); ++i)
    if (SameText(word, kStateNames[i])) return static_cast<EchoState>(i);
  return std::nullopt;
}

}  // namespace arbolet
