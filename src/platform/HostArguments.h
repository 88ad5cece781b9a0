#pragma once

namespace vardelk {

// The command-line arguments as UTF-8 texts. POSIX hands them over as they
// came; on Windows they are taken from the wide command line, so names outside
// the ANSI code page survive. The result lives as long as the process and
// *argc is set to its count.
char** HostArguments(int* argc, char** argv);

}  // namespace vardelk
