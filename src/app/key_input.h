#pragma once

// True while the key with this virtual-key code is held at the moment of the
// call; only the low 8 bits of the code count.
bool isKeyDown(int virtualKey);
