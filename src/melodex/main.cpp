// melodex <music_file> [<description_file>]: describes one music file.

#include <string>
#include <vector>

#include "melodex/melodex.h"
#include "melodex/melodex_system.h"

// Passes the converted command line and the real system to RunMelodex, whose 0 or 1 becomes the
// exit code.
int main(int argc, char** argv) {
  const std::vector<std::string> arguments = arbolet::melodex::SystemArguments(argc, argv);
  const auto host = arbolet::melodex::MakeRealSystem();
  return arbolet::melodex::RunMelodex(arguments, *host);
}
