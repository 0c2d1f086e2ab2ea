#include "formats/x_vertex_data.h"

#include <bit>
#include <cmath>
#include <vector>

#include "formats/x_values.h"

namespace {

enum class Meaning { Skip, Normal, TextureCoords, Colour };

enum class Encoding { Floats, Argb, Halves, Other };

// One field of every vertex, in words.
struct Field {
    Meaning meaning;
    Encoding encoding;
    int words;
    int values;  // floats or halves it holds
};

struct Streams {
    std::vector<XVector> normals;
    std::vector<std::array<float, 2>> textureCoords;
    std::vector<XColor> colours;
};

float wordAsFloat(XValues& v, std::uint32_t word) {
    const float value = std::bit_cast<float>(word);
    if (!std::isfinite(value)) {
        v.fail("vertex data holds a value that is not a finite number");
    }
    return value;
}

float halfAsFloat(XValues& v, std::uint16_t half) {
    const int exponent = (half >> 10) & 0x1F;
    const int mantissa = half & 0x3FF;
    if (exponent == 31) {
        v.fail("vertex data holds a value that is not a finite number");
    }
    const float magnitude = exponent == 0 ? std::ldexp(float(mantissa), -24)
                                          : std::ldexp(float(mantissa | 0x400), exponent - 25);
    return (half & 0x8000) ? -magnitude : magnitude;
}

// Reads `vertices` vertices of the fields from the words that follow.
Streams readVertices(XValues& v, const std::vector<Field>& fields, std::uint32_t vertices) {
    int stride = 0;
    for (const Field& f : fields) {
        stride += f.words;
    }
    const std::uint32_t words = v.count("word count", 1);
    if (std::uint64_t(stride) * vertices != words) {
        v.fail(std::to_string(words) + " words for " + std::to_string(vertices) + " vertices of " +
               std::to_string(stride));
    }
    Streams s;
    for (std::uint32_t i = 0; i < vertices; ++i) {
        for (const Field& f : fields) {
            std::array<std::uint32_t, 4> raw{};
            for (int w = 0; w < f.words; ++w) {
                raw[w] = v.whole("vertex data");
            }
            std::array<float, 4> value{};
            if (f.encoding == Encoding::Floats) {
                for (int k = 0; k < f.values; ++k) {
                    value[k] = wordAsFloat(v, raw[k]);
                }
            } else if (f.encoding == Encoding::Halves) {
                for (int k = 0; k < f.values; ++k) {
                    value[k] = halfAsFloat(v, std::uint16_t(raw[k / 2] >> (16 * (k % 2))));
                }
            }
            switch (f.meaning) {
                case Meaning::Normal:
                    s.normals.push_back({value[0], value[1], value[2]});
                    break;
                case Meaning::TextureCoords:
                    s.textureCoords.push_back({value[0], value[1]});
                    break;
                case Meaning::Colour:
                    s.colours.push_back({float((raw[0] >> 16) & 0xFF) / 255.0f,
                                         float((raw[0] >> 8) & 0xFF) / 255.0f,
                                         float(raw[0] & 0xFF) / 255.0f,
                                         float(raw[0] >> 24) / 255.0f});
                    break;
                case Meaning::Skip:
                    break;
            }
        }
    }
    v.end();
    return s;
}

void apply(Streams&& s, XMesh& m) {
    if (m.normals.empty() && !s.normals.empty()) {
        m.normals = std::move(s.normals);
        m.normalFaces = m.faces;
    }
    if (m.textureCoords.empty() && !s.textureCoords.empty()) {
        m.textureCoords = std::move(s.textureCoords);
    }
    if (m.vertexColors.empty() && !s.colours.empty()) {
        m.vertexColors = std::move(s.colours);
    }
}

// Declaration types by number: words, encoding and values.
Field declField(XValues& v, std::uint32_t type) {
    static constexpr Field types[] = {
        {Meaning::Skip, Encoding::Floats, 1, 1},  // float1
        {Meaning::Skip, Encoding::Floats, 2, 2},  // float2
        {Meaning::Skip, Encoding::Floats, 3, 3},  // float3
        {Meaning::Skip, Encoding::Floats, 4, 4},  // float4
        {Meaning::Skip, Encoding::Argb, 1, 0},    // 32-bit colour
        {Meaning::Skip, Encoding::Other, 1, 0},   // four bytes
        {Meaning::Skip, Encoding::Other, 1, 0},   // two shorts
        {Meaning::Skip, Encoding::Other, 2, 0},   // four shorts
        {Meaning::Skip, Encoding::Other, 1, 0},   // four normalised bytes
        {Meaning::Skip, Encoding::Other, 1, 0},   // two normalised shorts
        {Meaning::Skip, Encoding::Other, 2, 0},   // four normalised shorts
        {Meaning::Skip, Encoding::Other, 1, 0},   // two unsigned normalised shorts
        {Meaning::Skip, Encoding::Other, 2, 0},   // four unsigned normalised shorts
        {Meaning::Skip, Encoding::Other, 1, 0},   // 10:10:10 unsigned
        {Meaning::Skip, Encoding::Other, 1, 0},   // 10:10:10 normalised
        {Meaning::Skip, Encoding::Halves, 1, 2},  // two halves
        {Meaning::Skip, Encoding::Halves, 2, 4},  // four halves
    };
    if (type >= std::size(types)) {
        v.fail("unknown vertex element type " + std::to_string(type));
    }
    return types[type];
}

constexpr std::uint32_t usageNormal = 3;
constexpr std::uint32_t usageTextureCoords = 5;
constexpr std::uint32_t usageColour = 10;

}  // namespace

void readDeclData(const XObject& object, const char* unit, XMesh& mesh) {
    XValues v(object, unit);
    const std::uint32_t elements = v.count("element count", 4);
    std::vector<Field> fields;
    bool seen[3] = {false, false, false};
    for (std::uint32_t i = 0; i < elements; ++i) {
        Field f = declField(v, v.whole("element type"));
        v.whole("element method");
        const std::uint32_t usage = v.whole("element usage");
        const std::uint32_t usageIndex = v.whole("element usage index");
        const bool first = usageIndex == 0;
        if (first && usage == usageNormal && f.encoding != Encoding::Other && f.values >= 3 &&
            !seen[0]) {
            f.meaning = Meaning::Normal;
            seen[0] = true;
        } else if (first && usage == usageTextureCoords && f.encoding != Encoding::Other &&
                   f.encoding != Encoding::Argb && f.values >= 2 && !seen[1]) {
            f.meaning = Meaning::TextureCoords;
            seen[1] = true;
        } else if (first && usage == usageColour && f.encoding == Encoding::Argb && !seen[2]) {
            f.meaning = Meaning::Colour;
            seen[2] = true;
        }
        fields.push_back(f);
    }
    apply(readVertices(v, fields, std::uint32_t(mesh.positions.size())), mesh);
}

void readFvfData(const XObject& object, const char* unit, XMesh& mesh) {
    constexpr std::uint32_t positionMask = 0x400E;
    constexpr std::uint32_t positionXyz = 0x2;
    constexpr std::uint32_t normal = 0x10;
    constexpr std::uint32_t pointSize = 0x20;
    constexpr std::uint32_t diffuse = 0x40;
    constexpr std::uint32_t specular = 0x80;
    XValues v(object, unit);
    const std::uint32_t code = v.whole("vertex format");
    // The data holds all but the position, which the mesh has already.
    const std::uint32_t position = code & positionMask;
    if (position != 0 && position != positionXyz) {
        v.fail("vertex format " + std::to_string(code) + " has blend weights or another position");
    }
    std::vector<Field> fields;
    if (code & normal) {
        fields.push_back({Meaning::Normal, Encoding::Floats, 3, 3});
    }
    if (code & pointSize) {
        fields.push_back({Meaning::Skip, Encoding::Floats, 1, 1});
    }
    if (code & diffuse) {
        fields.push_back({Meaning::Colour, Encoding::Argb, 1, 0});
    }
    if (code & specular) {
        fields.push_back({Meaning::Skip, Encoding::Argb, 1, 0});
    }
    const int sets = int((code >> 8) & 0xF);
    if (sets > 8) {
        v.fail("vertex format " + std::to_string(code) + " has " + std::to_string(sets) +
               " texture coordinate sets");
    }
    for (int i = 0; i < sets; ++i) {
        // Per set: 0 two floats, 1 three, 2 four, 3 one.
        static constexpr int sizes[4] = {2, 3, 4, 1};
        const int floats = sizes[(code >> (16 + 2 * i)) & 3];
        const Meaning meaning = i == 0 && floats >= 2 ? Meaning::TextureCoords : Meaning::Skip;
        fields.push_back({meaning, Encoding::Floats, floats, floats});
    }
    apply(readVertices(v, fields, std::uint32_t(mesh.positions.size())), mesh);
}
