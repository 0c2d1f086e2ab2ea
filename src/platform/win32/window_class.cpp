#include "platform/win32/window_class.h"

#include <map>

#include "platform/files/file_reader.h"
#include "platform/files/report.h"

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
    const FileContents file = readGameFile(path, FileKind::Icon);
    auto icon = std::make_shared<IconImage>();
    std::string error;
    if (!file.ok()) {
        error = file.reason;
    } else if (decodeIcon(file.bytes, iconSize, *icon, error)) {
        return icon;
    }
    reportFault(file.path, "keeping the default icon", error);
    return nullptr;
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
