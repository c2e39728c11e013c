#pragma once
// ProgramRun: runs a program (the game itself, for tests of its command line and its files) with
// arguments and standard input, and gives back its exit status and what it printed. A run that
// outlives its limit is killed and says so: a hang fails the test instead of holding it up.

#include <chrono>
#include <string>
#include <vector>

namespace hunt::testing {

struct ProgramResult {
    /// The exit code, or -1 when a signal ended it (`signal` says which).
    int code = -1;
    int signal = 0;
    /// Killed at the limit.
    bool timedOut = false;
    std::string out;
    std::string err;
};

/// `environment` holds NAME=VALUE entries that replace or add to this process's environment.
ProgramResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& input = "",
                         std::chrono::milliseconds limit = std::chrono::seconds(120),
                         const std::vector<std::string>& environment = {});

}  // namespace hunt::testing
