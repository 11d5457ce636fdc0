#pragma once
// The attribute bits of a message. Bits 0 to 15 are the attribute word of
// packed and stored message headers; bits 16 to 25 exist only as words of the
// FLAGS kludge. Each bit has a three-letter name for that kludge, matched
// without regard to letter case.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace arbolet {

enum MessageAttribute : std::uint32_t {
  kAttributePrivate = 1u << 0,        // PVT
  kAttributeCrash = 1u << 1,          // CRA
  kAttributeReceived = 1u << 2,       // RCV
  kAttributeSent = 1u << 3,           // SNT
  kAttributeFileAttached = 1u << 4,   // FIL
  kAttributeInTransit = 1u << 5,      // TRS
  kAttributeOrphan = 1u << 6,         // ORP
  kAttributeKillSent = 1u << 7,       // K/S
  kAttributeLocal = 1u << 8,          // LOC
  kAttributeHold = 1u << 9,           // HLD
  kAttributeUnused = 1u << 10,        // UNU
  kAttributeFileRequest = 1u << 11,   // FRQ
  kAttributeReceiptRequest = 1u << 12,  // RRQ
  kAttributeIsReceipt = 1u << 13,     // RRC
  kAttributeAuditRequest = 1u << 14,  // ARQ
  kAttributeUpdateRequest = 1u << 15,  // URQ
  kAttributeArchiveSent = 1u << 16,   // A/S
  kAttributeDirect = 1u << 17,        // DIR
  kAttributeZoneGate = 1u << 18,      // ZON
  kAttributeHubRouting = 1u << 19,    // HUB
  kAttributeImmediate = 1u << 20,     // IMM
  kAttributeXma = 1u << 21,           // XMA
  kAttributeTruncateSent = 1u << 22,  // TFS
  kAttributeLocked = 1u << 23,        // LOK
  kAttributeConfirm = 1u << 24,       // CFM
  kAttributeForcePickup = 1u << 25,   // FPU
};

inline constexpr std::size_t kAttributeCount = 26;
inline constexpr std::array<std::string_view, kAttributeCount> kAttributeNames = {
    "PVT", "CRA", "RCV", "SNT", "FIL", "TRS", "ORP", "K/S", "LOC", "HLD", "UNU", "FRQ", "RRQ",
    "RRC", "ARQ", "URQ", "A/S", "DIR", "ZON", "HUB", "IMM", "XMA", "TFS", "LOK", "CFM", "FPU"};

// The bits of the 16-bit attribute word of the headers.
inline constexpr std::uint32_t kHeaderAttributes = 0xFFFF;
// Echomail keeps only these: LOC in the header word, LOK in FLAGS.
inline constexpr std::uint32_t kEchomailMask = kAttributeLocal | kAttributeLocked;

// The bit of an attribute name in any letter case, or nothing.
std::optional<std::uint32_t> AttributeBit(std::string_view name);

// Names of the set bits, in ascending bit order, separated by single blanks.
std::string AttributeNames(std::uint32_t attributes);

}  // namespace arbolet
