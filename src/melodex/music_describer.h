#pragma once
// The three describers, one per music format. Each reads the music file,
// then writes its description to the named description file or, when none
// is named, to standard output, in CP866 with CR LF line ends. Each throws
// Failure with the text the user reads; nothing is written before the music
// file has proved to be of its format.

#include <optional>
#include <string>
#include <string_view>

#include "melodex/melodex_system.h"

namespace arbolet::melodex {

// Where a description goes: a file name, or nothing for standard output.
using DescriptionName = std::optional<std::string>;

using Describer = void (*)(MelodexSystem& system, const std::string& musicName,
                           const DescriptionName& descriptionName);

void DescribeMp3(MelodexSystem& system, const std::string& musicName,
                 const DescriptionName& descriptionName);
void DescribeXm(MelodexSystem& system, const std::string& musicName,
                const DescriptionName& descriptionName);
void DescribeMod(MelodexSystem& system, const std::string& musicName,
                 const DescriptionName& descriptionName);

// The describer of a file with this extension (".MP3", ".XM", ".MOD" in any
// letter case), or null.
Describer DescriberFor(std::string_view extension);

}  // namespace arbolet::melodex
