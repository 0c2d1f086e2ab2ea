#pragma once

#include <vector>

#include "image.h"

// The window icon's picture at a size: an anchor.
Image iconPicture(int size);

// The window icon's pictures, one for each size it holds, largest first.
std::vector<Image> windowIconPictures();
