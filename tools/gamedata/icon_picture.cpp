#include "icon_picture.h"

#include <cstdio>
#include <utility>

namespace {

constexpr float grid = 32.0f;

std::string svgColour(Colour c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", c.r, c.g, c.b);
    return text;
}

std::string svgNumber(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string svgShape(const IconShape& shape) {
    const std::vector<float>& n = shape.numbers;
    const std::string colour = svgColour(shape.colour);
    switch (shape.kind) {
        case IconShape::Kind::Ring:
            return "<circle cx=\"" + svgNumber(n[0]) + "\" cy=\"" + svgNumber(n[1]) + "\" r=\"" +
                   svgNumber(n[2]) + "\" fill=\"none\" stroke=\"" + colour + "\" stroke-width=\"" +
                   svgNumber(n[3]) + "\"/>";
        case IconShape::Kind::Line:
            return "<line x1=\"" + svgNumber(n[0]) + "\" y1=\"" + svgNumber(n[1]) + "\" x2=\"" +
                   svgNumber(n[2]) + "\" y2=\"" + svgNumber(n[3]) + "\" stroke=\"" + colour +
                   "\" stroke-width=\"" + svgNumber(n[4]) + "\" stroke-linecap=\"round\"/>";
        case IconShape::Kind::Polygon: {
            std::string points;
            for (std::size_t i = 0; i + 1 < n.size(); i += 2) {
                points += (i == 0 ? "" : " ") + svgNumber(n[i]) + "," + svgNumber(n[i + 1]);
            }
            return "<polygon points=\"" + points + "\" fill=\"" + colour +
                   "\" fill-rule=\"evenodd\"/>";
        }
    }
    return {};
}

}  // namespace

std::vector<IconShape> iconShapes() {
    using Kind = IconShape::Kind;
    const Colour navy{20, 40, 90, 255};
    const Colour rim{250, 210, 90, 255};
    std::vector<IconShape> shapes;
    // A gold rim first, the navy anchor over it.
    for (const auto& [c, grow] : {std::pair{rim, 1.6f}, std::pair{navy, 0.0f}}) {
        shapes.push_back({Kind::Ring, c, {16, 5.5f, 3.2f, 2.0f + grow}});
        shapes.push_back({Kind::Line, c, {16, 8, 16, 28, 3.0f + grow}});
        shapes.push_back({Kind::Line, c, {9, 12, 23, 12, 2.5f + grow}});
        shapes.push_back({Kind::Line, c, {16, 28, 5, 20, 2.5f + grow}});
        shapes.push_back({Kind::Line, c, {16, 28, 27, 20, 2.5f + grow}});
        shapes.push_back({Kind::Polygon, c, {3, 17, 8, 19, 5, 22}});
        shapes.push_back({Kind::Polygon, c, {29, 17, 24, 19, 27, 22}});
    }
    return shapes;
}

Image iconPicture(int size) {
    Image image(size, size);
    const float s = size / grid;
    for (const IconShape& shape : iconShapes()) {
        std::vector<float> n = shape.numbers;
        for (float& value : n) {
            value *= s;
        }
        switch (shape.kind) {
            case IconShape::Kind::Ring:
                image.ring(n[0], n[1], n[2], n[3], shape.colour);
                break;
            case IconShape::Kind::Line:
                image.line(n[0], n[1], n[2], n[3], n[4], shape.colour);
                break;
            case IconShape::Kind::Polygon:
                image.fillPolygon(n, shape.colour);
                break;
        }
    }
    return image;
}

std::vector<Image> windowIconPictures() {
    return {iconPicture(32), iconPicture(16)};
}

const std::vector<int>& themeIconSizes() {
    static const std::vector<int> sizes = {16, 22, 24, 32, 48, 64, 128, 256, 512};
    return sizes;
}

std::string iconSvg() {
    const std::string side = svgNumber(grid);
    std::string svg =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
        side + "\" height=\"" + side + "\" viewBox=\"0 0 " + side + " " + side + "\">\n";
    for (const IconShape& shape : iconShapes()) {
        svg += "  " + svgShape(shape) + "\n";
    }
    return svg + "</svg>\n";
}
