// arbolet_help_compiler SOURCE OUTPUT: compiles a help source (CP866 text)
// into the binary help file. Prints "SOURCE:LINE: reason" and exits with 1
// on a fault of the source, so that the build stops there.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tui/help_file.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SOURCE OUTPUT\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "%s: cannot be read\n", argv[1]);
    return 1;
  }
  const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::string bytes;
  try {
    bytes = arbolet::tui::HelpFile::Compile(source).Serialize();
  } catch (const arbolet::tui::HelpSourceError& e) {
    std::fprintf(stderr, "%s:%d: %s\n", argv[1], e.Line(), e.Text().c_str());
    return 1;
  }
  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out << bytes;
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
    return 1;
  }
  return 0;
}
