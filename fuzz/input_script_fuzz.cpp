#include <cstddef>
#include <cstdint>
#include <string_view>

#include "formats/input_script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    InputScript script;
    ScriptError error;
    parseInputScript(std::string_view(reinterpret_cast<const char*>(data), size), script, error);
    return 0;
}
