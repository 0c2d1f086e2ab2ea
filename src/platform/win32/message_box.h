#pragma once

// Shows text with a caption and an OK button and waits until it is closed.
// Without a display it prints both on stderr and returns at once.
void showMessageBox(const char* text, const char* caption);
