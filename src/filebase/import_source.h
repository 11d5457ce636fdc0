#pragma once
// The files an import reads (an echo control file, a database and its
// index) are read whole before anything is imported, so that one that
// cannot be read stops the import before it has changed anything.

#include <string>
#include <string_view>

namespace arbolet {

// The whole file. Raises Error with catalogue text 402 (the path) when it
// cannot be read.
std::string ReadImportSource(std::string_view path);

}  // namespace arbolet
