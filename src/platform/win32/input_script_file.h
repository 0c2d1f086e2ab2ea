#pragma once

#include <string>

#include "formats/input_script.h"

// The input script in the file at exactly this path. A file that cannot be
// read, a folder among them, is reported as line 0 with a reason that starts
// with the path.
bool loadInputScript(const std::string& path, InputScript& out, ScriptError& error);
