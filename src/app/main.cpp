/*
 * Records the executable's path and sets the locale before RunArbolet does the work.
 */
#include "app/program_run.h"
#include "platform/code_page.h"
#include "platform/environment.h"

int main(int argc, char** argv) {
  arbolet::platform::SetExecutablePath(argv[0]);
  arbolet::platform::InitLocale();
  return arbolet::RunArbolet(argc, argv);
}
