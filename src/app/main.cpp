#include "app/application.h"
#include "app/program_objects.h"

// The game's entry point. It takes no arguments: the display mode is chosen in
// the menu and all data comes from the working directory.
int main() {
    constructProgramObjects();
    Application application;
    application.run();
    const int exitCode = application.exitCode();
    application.shutdown();
    return exitCode;
}
