#include "platform/win32/window_class.h"

#include <map>

namespace {

std::map<std::string, WindowClass>& classes() {
    static std::map<std::string, WindowClass> registered;
    return registered;
}

}  // namespace

bool registerWindowClass(const std::string& name, WindowProcedure procedure,
                         const std::string& /*iconPath*/) {
    if (procedure == nullptr || classes().contains(name)) {
        return false;
    }
    classes()[name] = WindowClass{procedure};
    return true;
}

bool unregisterWindowClass(const std::string& name) {
    return classes().erase(name) == 1;
}

const WindowClass* findWindowClass(const std::string& name) {
    const auto found = classes().find(name);
    return found == classes().end() ? nullptr : &found->second;
}
