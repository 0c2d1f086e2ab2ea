#include "offscreen_device.h"

#include <cstdio>
#include <cstdlib>

#include "platform/win32/messages.h"
#include "platform/win32/window.h"

Device& offscreenDevice() {
    static Device* device = [] {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        registerWindowClass("FuzzDevice", defaultWindowProcedure, "");
        WindowDesc desc;
        desc.className = "FuzzDevice";
        desc.title = "fuzz";
        desc.width = 64;
        desc.height = 64;
        const WindowHandle window = createWindow(desc, nullptr);
        PresentParameters parameters;
        parameters.backBufferWidth = 64;
        parameters.backBufferHeight = 64;
        parameters.enableAutoDepthStencil = true;
        parameters.autoDepthStencilFormat = Format::D24S8;
        parameters.presentOnRetrace = false;
        std::unique_ptr<Device> made;
        if (window == nullptr || createDevice(window, parameters, made) != deviceOk) {
            std::fprintf(stderr, "fuzz: no device on the offscreen driver\n");
            std::abort();
        }
        return made.release();
    }();
    return *device;
}
