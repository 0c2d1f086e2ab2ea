#pragma once

// Where a picture goes in a window of another size: as large as it fits,
// its shape kept and centred, the rest of the window left for bars.
struct Letterbox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Letterbox&) const = default;
};

Letterbox letterbox(int pictureWidth, int pictureHeight, int windowWidth, int windowHeight);
