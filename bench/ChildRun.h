#pragma once

#include <string>
#include <vector>

namespace vardelk::bench {

// What one run of a program gave.
struct RunResult {
  bool exited = false;  // ended by exit(), not by a signal
  int status = -1;      // its exit status, or the signal that ended it
  double wallMs = 0;    // from before the fork to the end of the wait
  double maxRssMb = 0;  // the child's peak resident memory
};

// Runs `program` with `args` in directory `dir`, its standard output going to
// the file `output` (created or truncated), and waits for it. The peak memory
// is the child's own, so the caller should be small when it forks: the kernel
// counts what the child held before its exec.
RunResult RunProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::string& dir, const std::string& output);

}  // namespace vardelk::bench
