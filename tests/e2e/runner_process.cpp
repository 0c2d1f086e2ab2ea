#include "runner_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#if !defined(KEELAR_RUN_PATH) || !defined(KEELAR_LSAN_SUPPRESSIONS)
#error "the tests' build adds KEELAR_RUN_PATH and KEELAR_LSAN_SUPPRESSIONS to this target"
#endif

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

std::vector<std::string> ProcessResult::errLines() const {
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

ChildProgram::ChildProgram(const std::string& program, const std::vector<std::string>& args,
                           const std::string& cwd, const EnvironmentChanges& environment) {
    static int started = 0;
    const std::filesystem::path outputs =
        std::filesystem::temp_directory_path() /
        ("keelar-run-" + std::to_string(getpid()) + "-" + std::to_string(++started));
    outPath_ = outputs.string() + ".out";
    errPath_ = outputs.string() + ".err";

    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) {
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);

    child_ = fork();
    if (child_ == 0) {
        const int out = open(outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int err = open(errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0 || chdir(cwd.c_str()) != 0) {
            _exit(126);
        }
        // The program's own leak check needs the system libraries' suppressions
        // however this test was started.
        setenv("LSAN_OPTIONS", "suppressions=" KEELAR_LSAN_SUPPRESSIONS ":print_suppressions=0", 0);
        for (const auto& [name, value] : environment) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
        alarm(childTimeLimitSeconds);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
}

ChildProgram::~ChildProgram() {
    if (child_ > 0) {
        finish();
    }
}

ProcessResult ChildProgram::finish() {
    ProcessResult result;
    if (child_ < 0) {
        result.err = "fork failed";
        return result;
    }
    int status = 0;
    waitpid(child_, &status, 0);
    child_ = -1;
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.out = slurp(outPath_);
    result.err = slurp(errPath_);
    std::remove(outPath_.c_str());
    std::remove(errPath_.c_str());
    return result;
}

std::string ChildProgram::outputSoFar() const {
    return slurp(outPath_);
}

void ChildProgram::kill() {
    sendSignal(SIGKILL);
}

bool ChildProgram::waitUntilItCatches(const std::vector<int>& signals) const {
    std::uint64_t wanted = 0;
    for (const int signal : signals) {
        wanted |= std::uint64_t(1) << (signal - 1);
    }
    // The kernel lists the signals a process catches; an ended one catches none.
    const std::string status = "/proc/" + std::to_string(child_) + "/status";
    for (;;) {
        std::ifstream in(status);
        std::string line;
        std::uint64_t caught = 0;
        bool alive = false;
        while (std::getline(in, line)) {
            if (line.starts_with("State:")) {
                alive = line.find("zombie") == std::string::npos;
            } else if (line.starts_with("SigCgt:")) {
                caught = std::stoull(line.substr(7), nullptr, 16);
            }
        }
        if (!alive) {
            return false;
        }
        if ((caught & wanted) == wanted) {
            return true;
        }
        usleep(10'000);
    }
}

void ChildProgram::sendSignal(int signal) const {
    if (child_ > 0) {
        ::kill(child_, signal);
    }
}

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& args,
                         const std::string& cwd, const EnvironmentChanges& environment) {
    return ChildProgram(program, args, cwd, environment).finish();
}

std::unique_ptr<ChildProgram> startRunner(const std::vector<std::string>& args,
                                          const std::string& cwd) {
    return std::make_unique<ChildProgram>(KEELAR_RUN_PATH, args, cwd);
}

ProcessResult runRunner(const std::vector<std::string>& args, const std::string& cwd) {
    return startRunner(args, cwd)->finish();
}
