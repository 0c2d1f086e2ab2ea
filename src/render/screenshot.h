#pragma once

#include <string>

class Device;

// Writes the device's back buffer as the window shows it (opaque) to a PNG
// file; false, with one line on stderr, when there is no window to read or
// the file cannot be written.
bool writeScreenshot(Device* device, const std::string& path);
