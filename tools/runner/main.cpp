#include "runner.h"

int main(int argc, char** argv) {
    return runKeelar(std::vector<std::string>(argv + 1, argv + argc));
}
