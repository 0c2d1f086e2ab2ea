#include "formats/x_decompress.h"

#include <zlib.h>

#include <algorithm>
#include <string>

#include "formats/format_fault.h"
#include "formats/x_tokens.h"

namespace {

constexpr std::size_t headerSize = 16;
// Deflate refers back at most this far, across as many blocks as that takes.
constexpr std::size_t windowSize = std::size_t(1) << MAX_WBITS;

std::uint16_t u16(std::span<const std::uint8_t> s, std::size_t at) {
    return static_cast<std::uint16_t>(s[at] | (s[at + 1] << 8));
}

void inflateBlock(std::span<const std::uint8_t> deflated, std::span<const std::uint8_t> dictionary,
                  std::uint8_t* out, std::size_t outSize, std::size_t blockAt) {
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) {
        refuseFormat("cannot start the decompressor");
    }
    int result = Z_OK;
    if (!dictionary.empty()) {
        result = inflateSetDictionary(&z, dictionary.data(), static_cast<uInt>(dictionary.size()));
    }
    if (result == Z_OK) {
        z.next_in = const_cast<Bytef*>(deflated.data());
        z.avail_in = static_cast<uInt>(deflated.size());
        z.next_out = out;
        z.avail_out = static_cast<uInt>(outSize);
        result = inflate(&z, Z_FINISH);
    }
    const std::size_t produced = outSize - z.avail_out;
    inflateEnd(&z);
    if (result != Z_STREAM_END || produced != outSize) {
        refuseFormat("corrupt compressed block at byte " + std::to_string(blockAt));
    }
}

}  // namespace

std::vector<std::uint8_t> inflateXBody(std::span<const std::uint8_t> in) {
    if (in.size() < 4) {
        refuseFormat("compressed file ends before its size");
    }
    const std::uint32_t total = in[0] | (in[1] << 8) | (in[2] << 16) | (std::uint32_t(in[3]) << 24);
    std::vector<std::uint8_t> body;
    std::size_t pos = 4;
    while (pos < in.size()) {
        const std::size_t blockAt = headerSize + pos;
        if (in.size() - pos < 6) {
            refuseFormat("file ends inside a block header at byte " + std::to_string(blockAt));
        }
        const std::size_t plainSize = u16(in, pos);
        const std::size_t packedSize = u16(in, pos + 2);
        if (packedSize < 2 || in.size() - pos - 4 < packedSize) {
            refuseFormat("compressed block overruns the file at byte " + std::to_string(blockAt));
        }
        if (in[pos + 4] != 'C' || in[pos + 5] != 'K') {
            refuseFormat("compressed block without its marker at byte " + std::to_string(blockAt));
        }
        if (body.size() + plainSize > maxXBodySize) {
            refuseFormat("decompressed size is absurd");
        }
        const std::size_t start = body.size();
        body.resize(start + plainSize);
        const std::size_t reach = std::min(start, windowSize);
        const std::span<const std::uint8_t> dictionary(body.data() + start - reach, reach);
        inflateBlock(in.subspan(pos + 6, packedSize - 2), dictionary, body.data() + start,
                     plainSize, blockAt);
        pos += 4 + packedSize;
    }
    // Writers disagree on whether the total counts the header.
    if (total != body.size() && total != body.size() + headerSize) {
        refuseFormat("compressed file says " + std::to_string(total) + " bytes, blocks hold " +
                     std::to_string(body.size()));
    }
    return body;
}
