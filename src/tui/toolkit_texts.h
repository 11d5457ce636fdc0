#pragma once
// The words the toolkit itself shows: titles of message boxes, the common
// buttons, the file and directory dialogs, the help window. The application
// gives them in its own language; the defaults are for tests.

#include <string>

namespace arbolet::tui {

struct ToolkitTexts {
  std::string warning = "Warning";
  std::string error = "Error";
  std::string information = "Information";
  std::string confirmation = "Confirm";
  std::string yes = "~Y~es";
  std::string no = "~N~o";
  std::string ok = "O~K~";
  std::string cancel = "Cancel";
  std::string empty_list = "<empty>";

  std::string file_name = "~N~ame";
  std::string files = "~F~iles";
  std::string open = "~O~pen";
  std::string replace = "~R~eplace";
  std::string clear = "~C~lear";
  std::string no_such_file = "No such file: %s";
  std::string invalid_directory = "Invalid directory: %s";

  std::string change_directory_title = "Change Directory";
  std::string directory_name = "Directory ~n~ame";
  std::string directory_tree = "Directory ~t~ree";
  std::string change_directory = "~C~hdir";
  std::string revert = "~R~evert";

  std::string help_title = "Help";
  std::string no_help = "No help is available for this context.";
};

}  // namespace arbolet::tui
