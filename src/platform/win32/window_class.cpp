#include "platform/win32/window_class.h"

#include <cstdio>
#include <map>

namespace {

// The size the window system shows in a title bar and task switcher.
constexpr int iconSize = 32;

std::map<std::string, WindowClass>& classes() {
    static std::map<std::string, WindowClass> registered;
    return registered;
}

std::shared_ptr<const IconImage> readIcon(const std::string& path) {
    if (path.empty()) {
        return nullptr;
    }
    auto icon = std::make_shared<IconImage>();
    std::string error;
    if (!loadIcon(path, iconSize, *icon, error)) {
        std::fprintf(stderr, "%s: %s; keeping the default icon\n", path.c_str(), error.c_str());
        return nullptr;
    }
    return icon;
}

}  // namespace

bool registerWindowClass(const std::string& name, WindowProcedure procedure,
                         const std::string& iconPath) {
    if (procedure == nullptr || classes().contains(name)) {
        return false;
    }
    classes()[name] = WindowClass{procedure, readIcon(iconPath)};
    return true;
}

bool unregisterWindowClass(const std::string& name) {
    return classes().erase(name) == 1;
}

const WindowClass* findWindowClass(const std::string& name) {
    const auto found = classes().find(name);
    return found == classes().end() ? nullptr : &found->second;
}
