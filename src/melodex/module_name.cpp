#include "melodex/module_name.h"

#include "melodex/trim.h"

namespace arbolet::melodex {

std::string ModuleName(std::string_view stored) {
  stored = stored.substr(0, kModuleNameSize);
  stored = stored.substr(0, stored.find('\0'));
  return std::string(TrimUpToBlank(stored));
}

}  // namespace arbolet::melodex
