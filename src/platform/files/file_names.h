#pragma once

#include <string>
#include <string_view>

// Names in the game's data files are matched without regard to case.
std::string lowerCased(std::string_view name);

// Names from data files stay inside the game's folders: false for an absolute
// name or one with a ".." component. Either slash separates components, since
// the data was written with backslashes. An empty name stays inside.
bool isInsideGameFolder(std::string_view name);
