#pragma once

#include <string>
#include <vector>

#include "image.h"

// The game's icon, an anchor, as shapes on a 32-unit grid: the one drawing
// behind the window icon's pictures, the icon theme's sizes and its scalable
// picture.
struct IconShape {
    enum class Kind { Ring, Line, Polygon };
    Kind kind;
    Colour colour;
    // A ring: centre x and y, radius, thickness; a line (with round ends): its
    // ends' x and y, thickness; a polygon (even-odd): its corners' x, y pairs.
    std::vector<float> numbers;
};

std::vector<IconShape> iconShapes();

// The icon drawn at size by size pixels.
Image iconPicture(int size);

// The window icon's pictures, one for each size it holds, largest first.
std::vector<Image> windowIconPictures();

// The sizes of the icon theme's pictures, 16 to 512 pixels a side.
const std::vector<int>& themeIconSizes();

// The same shapes as an SVG picture, for the theme's scalable icon.
std::string iconSvg();
