// Entry point: hands the command line to the start-up code.
#include <string>

#include "core/startup.h"
#include "platform/process.h"
#include "platform/window.h"

int main(int argc, char** argv) {
  plat::proc::InstallQuitSignalHandlers();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(commandLine, plat::win::kSwShowNormal);
}
