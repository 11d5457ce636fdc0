#pragma once
// Setting a TIC aside as bad: it goes to the bad-TIC directory, and one line
// with the time, its name and the reason goes to bad_tic.log there, where
// the sysop looks for TICs that were not imported. The file the TIC names
// stays where it is.

#include <string_view>

namespace arbolet {

// Moves the TIC file `tic_path` into `bad_tic_directory`. A TIC of that name
// already there is kept: this one then takes the first free name
// "<stem>.<n><extension>" ("0014a3f0.1.tic"). Appends to bad_tic.log the
// date-time text of now, the name the TIC has there, and the reason, with
// CR LF (the file is created when missing; a failed append is logged with
// catalogue text 1123 at warning level). When the move fails (also when
// the directory is not configured), catalogue text 1054 with the path aimed
// at goes to the error report and nothing is appended.
//
// Raises, in every case, Error with catalogue text 1055 formatted with the
// TIC's name and the reason.
[[noreturn]] void RejectTic(std::string_view tic_path, std::string_view bad_tic_directory, std::string_view reason);

}  // namespace arbolet
