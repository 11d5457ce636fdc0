#include "melodex/file_extension.h"

namespace arbolet::melodex {

std::string_view Extension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {};
  const std::string_view extension = name.substr(dot);
  // Separators of both worlds count: names may come from DOS-minded configurations.
  if (extension.find_first_of(":\\/") != std::string_view::npos) return {};
  return extension;
}

}  // namespace arbolet::melodex
