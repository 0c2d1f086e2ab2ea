#include "formats/x_reader.h"

#include <vector>

#include "formats/format_fault.h"
#include "formats/x_builder.h"
#include "formats/x_decompress.h"
#include "formats/x_syntax.h"
#include "formats/x_tokens.h"

namespace {

constexpr std::size_t headerSize = 16;

XFile read(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < headerSize) {
        refuseFormat("file is shorter than its header");
    }
    if (bytes.size() - headerSize > maxXBodySize) {
        refuseFormat("file is too large for a model");
    }
    const std::string_view header(reinterpret_cast<const char*>(bytes.data()), headerSize);
    if (header.substr(0, 4) != "xof ") {
        refuseFormat("not a mesh file (no \"xof \" signature)");
    }
    const std::string_view format = header.substr(8, 4);
    const std::string_view floatSize = header.substr(12, 4);
    if (floatSize != "0032" && floatSize != "0064") {
        refuseFormat("unknown float size \"" + std::string(floatSize) + "\"");
    }
    const bool text = format == "txt " || format == "tzip";
    const bool compressed = format == "tzip" || format == "bzip";
    if (!text && !compressed && format != "bin ") {
        refuseFormat("unknown encoding \"" + std::string(format) + "\"");
    }
    std::vector<std::uint8_t> inflated;
    std::span<const std::uint8_t> body = bytes.subspan(headerSize);
    if (compressed) {
        inflated = inflateXBody(body);
        body = inflated;
    }
    const XTokenStream tokens =
        text ? tokenizeXText({reinterpret_cast<const char*>(body.data()), body.size()})
             : tokenizeXBinary(body, floatSize == "0064", headerSize);
    return buildXFile(parseXObjects(tokens), tokens.unit);
}

}  // namespace

bool readXFile(std::span<const std::uint8_t> bytes, XFile& out, std::string& error) {
    return refusalOf([&] { out = read(bytes); }, error);
}
