/*
 * Narrows a view of the stored field twice, then has CleanField build the name.
 */
#include "melodex/module_name.h"

#include "melodex/clean_field.h"

namespace arbolet::melodex {

std::string ModuleName(std::string_view stored) {
  stored = stored.substr(0, kModuleNameSize);
  // Without a NUL, find gives npos and the view stays whole.
  stored = stored.substr(0, stored.find('\0'));
  return CleanField(stored);
}

}  // namespace arbolet::melodex
