// melodex <music_file> [<description_file>]: describes one music file.

#include <string>
#include <vector>

#include "melodex/melodex.h"
#include "melodex/melodex_system.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const auto host = arbolet::melodex::MakeRealSystem();
  return arbolet::melodex::RunMelodex(arguments, *host);
}
