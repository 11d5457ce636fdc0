#pragma once
// Which describer a music file gets is decided by its name alone.

#include <string_view>

namespace arbolet::melodex {

// The part of `name` from its last '.', or "" when there is no dot or a
// directory separator ('\', '/') or a drive colon follows the last one.
std::string_view Extension(std::string_view name);

}  // namespace arbolet::melodex
