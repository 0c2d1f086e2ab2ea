#pragma once

#include <string>
#include <vector>

struct ProcessResult {
    // The exit code, or 128 + the signal that ended the process.
    int exitCode = -1;
    std::string out;
    std::string err;

    std::vector<std::string> errLines() const;
};

// Runs a program in the folder cwd with args. One that hangs is killed after
// a minute and a half.
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd);
// Runs the keelar-run built next to this test.
ProcessResult runRunner(const std::vector<std::string>& args, const std::string& cwd);
