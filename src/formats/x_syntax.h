#pragma once

#include <string_view>
#include <vector>

#include "formats/x_tokens.h"

// A data object as the grammar gives it, before any template's meaning is
// applied. Template declarations are checked for shape and dropped: the reader
// knows the standard templates and skips objects of any other.
struct XObject {
    std::string_view type;
    std::string_view name;
    std::uint32_t where = 0;
    // A reference "{ name }" has no type and the referenced name.
    bool isReference = false;
    // Numbers and strings in file order.
    std::vector<XToken> values;
    // Nested objects and references in file order.
    std::vector<XObject> children;
};

// The top-level objects; refuses with FormatFault.
std::vector<XObject> parseXObjects(const XTokenStream& stream);
