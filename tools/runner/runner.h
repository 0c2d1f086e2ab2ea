#pragma once

#include <string>
#include <vector>

// keelar-run's whole job: args excludes the program name. Returns the exit
// code: 0 after a clean run, 1 when the run or an output failed, 2 for a
// command line it cannot use.
int runKeelar(const std::vector<std::string>& args);
