#include "diff/Messages.h"

#include "platform/FatalExit.h"
#include "platform/TextOut.h"

#ifndef VARDELK_VERSION
#error "VARDELK_VERSION names the version of the build"
#endif

namespace vardelk {

namespace {

[[noreturn]] void Trouble(const std::string& line) {
  ErrorConsole() << line.c_str() << "\n";
  ErrorConsole().Flush();
  ExitProcess(kTroubleStatus);
}

}  // namespace

void WriteHelp() {
  const std::string formats = FormatList();
  Console() << "usage: vardelk-diff [OPTIONS] FILE1 FILE2\n"
               "Compares two netlists by the pins their nets connect, and their component\n"
               "entries (parts) by reference and value, and reports the differences.\n"
               "\n"
               "  --format-1 F  read file 1 as format F: "
            << formats.c_str()
            << "\n"
               "  --format-2 F  the same for file 2; without them a name ending in .alt\n"
               "                or .wrl tells the format, else the file's first bytes do\n"
               "  --json        the report as one JSON object\n"
               "  --names       list renamed nets too (the same pins, another name)\n"
               "  --no-parts    leave the component entries out\n"
               "  --quiet       no report, only the exit status\n"
               "  --help        this text\n"
               "  --version     the version\n"
               "\n"
               "Exit status: 0 the same, 1 different, 2 trouble (a wrong command line, a\n"
               "file that cannot be read or holds no nets, a limit, no memory).\n";
}

void WriteVersion() { Console() << "vardelk-diff " << VARDELK_VERSION << "\n"; }

void UsageError(const std::string& problem) {
  Trouble(" error " + problem +
          "\n usage: vardelk-diff [OPTIONS] FILE1 FILE2 (vardelk-diff --help lists them)");
}

void ReadFailure(const std::string& path, const netlist& list) {
  ErrorConsole() << " error read file " << path.c_str() << "\n";
  const char* why = ReadFaultText(list.fault);
  if (why != nullptr) ErrorConsole() << why;
  ErrorConsole().Flush();
  ExitProcess(kTroubleStatus);
}

void NoNets(const std::string& path, NetlistFormat format) {
  Trouble(" " + path + ": no nets found (not a netlist of format " + FormatName(format) + "?)");
}

void PathTooLong(const std::string& name) {
  Trouble(" error path longer than 65534 characters: " + name);
}

void StandardOutputFailed() {
  ErrorConsole() << " error write standard output\n";
  ErrorConsole().Flush();
}

}  // namespace vardelk
