#pragma once

#include <string>

#include "image.h"

// A built-in 5 by 7 pixel font (capitals, digits and a few signs; small letters
// print as capitals) drawn at any size with an optional outline.
struct TextStyle {
    float pixel = 3.0f;  // size of one font pixel in picture pixels
    Colour fill{255, 255, 255, 255};
    Colour outline{0, 0, 0, 255};
    float outlineWidth = 0.0f;
};

float textWidth(const std::string& text, float pixel);
float textHeight(float pixel);

// Draws text with its top-left corner at (x, y).
void drawText(Image& image, float x, float y, const std::string& text, const TextStyle& style);

// Draws text centred on (cx, cy).
void drawTextCentred(Image& image, float cx, float cy, const std::string& text,
                     const TextStyle& style);

// How many characters drawn so far had no glyph (spaces aside); they print as
// gaps, so the generator treats any as a fault.
int missingGlyphCount();

// The largest font pixel at which the text and its outline fit in width by height.
float fittingPixel(const std::string& text, float width, float height, float outlineWidth);
