#pragma once

#include "image.h"

// A painted sea under a sky, the backdrop of the menu screens.
Image seaPicture(int width, int height, unsigned seed);

// A ship seen from above, bow up, centred on (cx, cy), `length` pixels long.
void drawShipFromAbove(Image& image, float cx, float cy, float length, Colour sails);
