#pragma once

#include <sys/types.h>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct ProcessResult {
    // The exit code, or 128 + the signal that ended the process.
    int exitCode = -1;
    std::string out;
    std::string err;

    std::vector<std::string> errLines() const;
};

// A program that hangs is killed after this long, so a broken run fails the
// test well before the test runner's own timeout; a sound one takes seconds,
// ten at most under the sanitizers on a busy machine.
inline constexpr unsigned childTimeLimitSeconds = 60;

// Variables the child sees set to a value, or unset where there is none.
using EnvironmentChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// A program started in the folder cwd with args; several may run at once.
class ChildProgram {
  public:
    ChildProgram(const std::string& program, const std::vector<std::string>& args,
                 const std::string& cwd, const EnvironmentChanges& environment = {});
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;
    ~ChildProgram();

    // Waits for the program to end; call once.
    ProcessResult finish();
    // What it has written to standard output so far.
    std::string outputSoFar() const;
    // Ends it at once, as a crash or a pulled plug would.
    void kill();
    // Waits until the program catches every one of signals, or has ended;
    // true in the first case.
    bool waitUntilItCatches(const std::vector<int>& signals) const;
    void sendSignal(int signal) const;

  private:
    pid_t child_ = -1;
    std::string outPath_;
    std::string errPath_;
};

// Runs a program to its end: ChildProgram(program, args, cwd).finish().
ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd, const EnvironmentChanges& environment = {});
// The keelar-run built next to this test, started or run to its end.
std::unique_ptr<ChildProgram> startRunner(const std::vector<std::string>& args,
                                          const std::string& cwd);
ProcessResult runRunner(const std::vector<std::string>& args, const std::string& cwd);
