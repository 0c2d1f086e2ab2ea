#pragma once

#include "image.h"

// The window icon's picture at a size: an anchor.
Image iconPicture(int size);
