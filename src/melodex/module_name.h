#pragma once
// The names that tracker modules store in their headers.
//   XM:  bytes 0..16 "Extended Module: ", bytes 17..36 the module name.
//   MOD: bytes 0..19 the song title; bytes 1080..1083 "M.K." for the
//        four-channel format, which is the only one the tool takes.
// Both names are 20 bytes, ended by a NUL when shorter.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace arbolet::melodex {

inline constexpr std::size_t kModuleNameSize = 20;
inline constexpr std::string_view kXmSignature = "Extended Module: ";
inline constexpr std::uint64_t kModSignatureOffset = 1080;
inline constexpr std::string_view kModSignature = "M.K.";

// The stored name up to its first NUL (at most kModuleNameSize bytes), its
// control bytes read as blanks, trimmed of blanks; otherwise written as
// stored.
std::string ModuleName(std::string_view stored);

}  // namespace arbolet::melodex
