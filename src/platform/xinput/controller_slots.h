#pragma once

// Internal to the platform layer: hot-plug from SDL's device events. The first
// two connected controllers take slots 0 and 1; a slot keeps its controller
// until it is removed, then goes to the earliest one still waiting.
void controllerAdded(int deviceIndex);
void controllerRemoved(int instanceId);
