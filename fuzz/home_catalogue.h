// The fuzz targets whose code reports through the catalogue read it from the
// program directory that ARBOLET_HOME names (scripts/fuzz.sh sets it).

#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/catalogue.h"

namespace arbolet::fuzz {

inline void OpenHomeCatalogue() {
  const char* home = std::getenv("ARBOLET_HOME");
  if (!home) {
    std::fprintf(stderr, "ARBOLET_HOME must name a directory holding arbolet.Res\n");
    std::exit(2);
  }
  OpenCatalogue(std::string(home) + "/arbolet.Res");
}

}  // namespace arbolet::fuzz
