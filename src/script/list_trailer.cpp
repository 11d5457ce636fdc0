/*
 * Builds the trailer box as seven CP866 strings. The frame and the first two letter rows are laid
 * out to kWidth, the third letter row is put together by hand around the date, and the version is
 * written over part of the bottom border.
 */
#include "script/list_trailer.h"

#include "shell/text_helpers.h"
#include "shell/version.h"
#include "text/cp866_literal.h"

namespace arbolet {

namespace {

// "Arbolet" three rows high: seven letters of three columns and a blank.
constexpr std::string_view kLetters[3] = {
    "▄▀▄ █▀▄ █▀▄ ▄▀▄ █   █▀▀ ▀█▀ "_oem,
    "█▀█ ██▀ █▀▄ █ █ █   █▀   █  "_oem,
    "▀ ▀ ▀ ▀ ▀▀  ▀▀▀ ▀▀▀ ▀▀▀  ▀  "_oem,
};

// Counted in bytes, which are columns in CP866; the 71 line characters of the borders follow from
// it.
constexpr std::size_t kWidth = 76;

std::string Row(std::string_view letters, const std::string& text) {
  std::string row = "   " + std::string("│"_oem) + std::string(letters) + "   " + text;
  const std::string close = std::string(" ║"_oem);
  // The first credit line has 38 characters: 35 before it and 2 for the border make 75, so one
  // blank is added. A longer text is not cut and would push the border out.
  if (row.size() + close.size() < kWidth) row.append(kWidth - row.size() - close.size(), ' ');
  return row + close;
}

}  // namespace

std::vector<std::string> ListTrailer(const std::string& date_text) {
  std::string bottom = "   " + std::string("╘"_oem) + CharString("═"_oem[0], 71) + std::string("╝"_oem);
  const std::string version = "[Version " + std::string(kVersion) + "]";
  // Overwrites exactly as many line characters as the version text has, so the border keeps its
  // width.
  bottom.replace(18, version.size(), version);
  std::string third = "   " + std::string("│"_oem) + std::string(kLetters[2]) + "   ";
  // This row is not padded: it is 76 columns wide only with a date of nine characters (35 + 15 + 9
  // + 17).
  third += std::string("░░░░░▒▒▒▒▒▓▓▓▓ "_oem) + date_text + std::string(" ▓▓▓▓▒▒▒▒▒░░░░░ ║"_oem);
  return {
      "",
      "   " + std::string("┌"_oem) + CharString("─"_oem[0], 71) + std::string("╖"_oem),
      Row(kLetters[0], "Created by Arbolet file-list generator"),
      Row(kLetters[1], std::string("Свободная программа для узлов FidoNet"_oem)),
      third,
      bottom,
      "",
  };
}

}  // namespace arbolet
