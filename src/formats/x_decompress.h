#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The compressed encodings after their 16-byte header: a 32-bit total size,
// then blocks of a 16-bit uncompressed size, a 16-bit compressed size that
// counts the "CK" marker, the marker and raw deflate data whose dictionary is
// everything inflated before it, as far back as deflate reaches (32 KiB),
// however small the blocks. Returns the decoded body (without a header);
// refuses with FormatFault.
std::vector<std::uint8_t> inflateXBody(std::span<const std::uint8_t> compressed);
