#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "bitmap_font.h"
#include "sea_picture.h"
#include "texture_catalogue.h"

namespace {

constexpr int screenWidth = 800;
constexpr int screenHeight = 600;

const TextStyle titleStyle{0, {255, 210, 80, 255}, {70, 30, 5, 255}, 3.0f};
const TextStyle itemStyle{0, {240, 232, 205, 255}, {35, 22, 10, 255}, 2.0f};
const TextStyle chosenStyle{0, {255, 235, 60, 255}, {180, 30, 10, 255}, 3.0f};

// Text alone on a clear picture the size of its quad, at most `pixel` large.
Image label(const std::string& text, int width, int height, TextStyle style, float pixel) {
    Image image(width, height);
    style.pixel = std::min(pixel, fittingPixel(text, width, height, style.outlineWidth));
    drawTextCentred(image, width / 2.0f, height / 2.0f, text, style);
    return image;
}

// Items share one letter size, that of the longest text on the common 160-pixel quads.
const float itemPixel = fittingPixel("1280 X 1024", 160, 38, chosenStyle.outlineWidth);

void addItem(TextureList& out, const std::string& file, const std::string& text, int width,
             int height) {
    out.push_back({"Textures/" + file + ".dds", label(text, width, height, itemStyle, itemPixel)});
    out.push_back(
        {"Textures/" + file + "b.dds", label(text, width, height, chosenStyle, itemPixel)});
}

void writeLines(Image& image, float top, float lineHeight, float pixel,
                const std::vector<std::string>& lines, Colour fill) {
    const TextStyle style{pixel, fill, {20, 15, 10, 255}, 2.0f};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        drawTextCentred(image, screenWidth / 2.0f, top + i * lineHeight, lines[i], style);
    }
}

// The dark panel above the title band that the tables of controls are on.
void drawPanel(Image& image) {
    image.fillRect(30, 22, screenWidth - 30, 342, {10, 20, 40, 215});
}

// A table of two columns on the panel.
void writeTable(Image& image, const std::vector<std::vector<std::string>>& rows,
                const std::vector<float>& columns) {
    drawPanel(image);
    const float pixel = 2.0f;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const Colour fill = r == 0 ? Colour{255, 210, 80, 255} : Colour{240, 240, 235, 255};
        const TextStyle style{pixel, fill, {10, 10, 20, 255}, 1.5f};
        for (std::size_t c = 0; c < rows[r].size() && c < columns.size(); ++c) {
            drawText(image, columns[c], 36.0f + r * 30.0f, rows[r][c], style);
        }
    }
}

Image titleBackground() {
    Image image = seaPicture(screenWidth, screenHeight, 1);
    const TextStyle big{16.0f, {255, 200, 60, 255}, {90, 20, 5, 255}, 6.0f};
    drawTextCentred(image, screenWidth / 2.0f + 6, 136, "KEELAR",
                    {16.0f, {0, 0, 0, 110}, {0, 0, 0, 90}, 6.0f});
    drawTextCentred(image, screenWidth / 2.0f, 130, "KEELAR", big);
    drawTextCentred(image, screenWidth / 2.0f, 232, "NAVAL ACTION FOR TWO CAPTAINS",
                    {3.0f, {250, 245, 230, 255}, {20, 30, 60, 255}, 2.0f});
    drawShipFromAbove(image, 110, 470, 150, {200, 40, 30, 255});
    drawShipFromAbove(image, 690, 470, 150, {40, 70, 200, 255});
    return image;
}

Image startBackground() {
    Image image = seaPicture(screenWidth, screenHeight, 2);
    writeLines(image, 70, 44, 4.0f, {"TWO SHIPS, ONE SEA", "BOTH CAPTAINS MUST BE READY"},
               {255, 230, 150, 255});
    return image;
}

Image creditsBackground() {
    Image image = seaPicture(screenWidth, screenHeight, 3);
    image.fillRect(60, 30, screenWidth - 60, 330, {10, 20, 40, 160});
    writeLines(image, 60, 42, 4.0f, {"KEELAR"}, {255, 210, 80, 255});
    writeLines(image, 120, 30, 2.0f,
               {"MADE BY THE KEELAR CREW", "CODE, SHIPS, ISLANDS AND PICTURES",
                "BUILT FROM SCRATCH FOR THIS VOYAGE", "", "THANKS FOR SAILING WITH US!"},
               {240, 240, 235, 255});
    writeLines(image, 560, 30, 2.0f, {"ESCAPE GOES BACK"}, {240, 240, 235, 255});
    return image;
}

// The keys themselves are the game's to write: they follow the players' choices.
Image keyboardControls() {
    Image image = seaPicture(screenWidth, screenHeight, 4);
    drawPanel(image);
    writeLines(image, 470, 34, 2.0f,
               {"ENTER SHOWS THE GAME PAD", "ESCAPE GOES BACK", "` OPENS THE CONSOLE"},
               {240, 240, 235, 255});
    return image;
}

Image keysBackground() {
    Image image = seaPicture(screenWidth, screenHeight, 6);
    drawPanel(image);
    writeLines(image, 480, 34, 2.0f, {"ARROWS CHOOSE, ENTER CHANGES THE KEY", "ESCAPE GOES BACK"},
               {240, 240, 235, 255});
    return image;
}

void drawPad(Image& image, float cx, float cy) {
    image.fillEllipse(cx - 90, cy + 10, 60, 50, {60, 60, 70, 255});
    image.fillEllipse(cx + 90, cy + 10, 60, 50, {60, 60, 70, 255});
    image.fillRect(static_cast<int>(cx - 90), static_cast<int>(cy - 40), static_cast<int>(cx + 90),
                   static_cast<int>(cy + 40), {60, 60, 70, 255});
    image.fillEllipse(cx - 100, cy - 5, 20, 20, {30, 30, 35, 255});  // left stick
    const struct {
        float dx, dy;
        Colour c;
        const char* name;
    } buttons[] = {{0, 28, {60, 180, 60, 255}, "A"},
                   {28, 0, {200, 50, 50, 255}, "B"},
                   {-28, 0, {50, 90, 210, 255}, "X"},
                   {0, -28, {220, 190, 40, 255}, "Y"}};
    for (const auto& b : buttons) {
        image.fillEllipse(cx + 100 + b.dx, cy - 5 + b.dy, 13, 13, b.c);
        drawTextCentred(image, cx + 100 + b.dx, cy - 5 + b.dy, b.name,
                        {2.0f, {255, 255, 255, 255}, {0, 0, 0, 255}, 1.0f});
    }
    image.fillEllipse(cx, cy - 15, 10, 7, {200, 200, 200, 255});
    drawTextCentred(image, cx, cy + 12, "START",
                    {1.5f, {255, 255, 255, 255}, {0, 0, 0, 255}, 1.0f});
}

Image padControls() {
    Image image = seaPicture(screenWidth, screenHeight, 5);
    writeTable(image,
               {{"ACTION", "EITHER PAD"},
                {"THRUST", "LEFT TRIGGER"},
                {"TURN", "LEFT STICK LEFT / RIGHT"},
                {"STARBOARD GUNS", "X"},
                {"PORT GUNS", "B"},
                {"SPECIAL WEAPON", "A"},
                {"BOOST AND RAM", "Y"},
                {"END THE GAME", "START"},
                {"PAUSE", "BACK"},
                {"MENU", "STICK, A CHOOSES, B BACK"}},
               {50, 330});
    drawPad(image, screenWidth / 2.0f, 520);
    return image;
}

// Drawn on the bottom corners, where the title's quad overlaps the inner 80
// columns; the panel keeps clear of them so the title shows.
Image playerPicture(int player, bool ready) {
    Image image(320, 300);
    const Colour sails = player == 1 ? Colour{200, 40, 30, 255} : Colour{40, 70, 200, 255};
    const int left = player == 1 ? 8 : 88;
    const int right = left + 224;
    const float cx = (left + right) / 2.0f;
    image.fillRect(left, 10, right, 290,
                   ready ? Colour{255, 220, 80, 230} : Colour{20, 25, 40, 200});
    image.fillRect(left + 6, 16, right - 6, 284, {15, 35, 70, 220});
    drawShipFromAbove(image, cx, 150, 150, sails);
    const std::string name = "PLAYER " + std::to_string(player);
    const TextStyle plain{3.5f, {255, 255, 255, 255}, {0, 0, 0, 255}, 2.0f};
    drawTextCentred(image, cx, 40, name, plain);
    // Until then the game writes which key gets the player ready.
    if (ready) {
        TextStyle style{0, {120, 255, 90, 255}, {10, 60, 0, 255}, 3.0f};
        style.pixel =
            std::min(5.0f, fittingPixel("READY!", right - left - 16.0f, 40, style.outlineWidth));
        drawTextCentred(image, cx, 255, "READY!", style);
    }
    return image;
}

}  // namespace

void addMenuTextures(TextureList& out) {
    out.push_back({"Textures/menu_back.jpg", titleBackground()});
    out.push_back({"Textures/menu2_back.jpg", startBackground()});
    out.push_back({"Textures/credits_back.jpg", creditsBackground()});
    out.push_back({"Textures/control_back.jpg", keyboardControls()});
    out.push_back({"Textures/xboxcontrol_back.jpg", padControls()});
    out.push_back({"Textures/keys_back.jpg", keysBackground()});

    const std::pair<const char*, const char*> titles[] = {{"main_menu_tit", "MAIN MENU"},
                                                          {"start_game_tit", "START GAME"},
                                                          {"options_tit", "OPTIONS"},
                                                          {"credits_tit", "CREDITS"},
                                                          {"quit_tit", "QUIT?"},
                                                          {"controls_tit", "CONTROLS"},
                                                          {"resolution_tit", "RESOLUTION"},
                                                          {"videomode_tit", "VIDEO MODE"},
                                                          {"sound_tit", "SOUND"},
                                                          {"keys_tit", "KEYS"}};
    for (const auto& [file, text] : titles) {
        out.push_back(
            {std::string("Textures/") + file + ".dds", label(text, 320, 75, titleStyle, 100.0f)});
    }

    // Each item is sized to the quad it is drawn on.
    addItem(out, "start_game", "START GAME", 160, 38);
    addItem(out, "options", "OPTIONS", 160, 38);
    addItem(out, "credits", "CREDITS", 160, 38);
    addItem(out, "quit", "QUIT", 80, 37);
    addItem(out, "view_controls", "CONTROLS", 160, 38);
    addItem(out, "screenres", "SCREEN RESOLUTION", 319, 38);
    addItem(out, "video_mode", "VIDEO MODE", 160, 38);
    addItem(out, "yes", "YES", 80, 38);
    addItem(out, "no", "NO", 80, 38);
    addItem(out, "800x600", "800 X 600", 160, 38);
    addItem(out, "1024x768", "1024 X 768", 160, 38);
    addItem(out, "1280x960", "1280 X 960", 160, 38);
    addItem(out, "1280x1024", "1280 X 1024", 160, 38);
    addItem(out, "fullscreen", "FULL SCREEN", 160, 38);
    addItem(out, "windowed", "WINDOWED", 160, 38);
    addItem(out, "sound", "SOUND", 160, 38);
    addItem(out, "keys", "KEYS", 160, 37);
    addItem(out, "music", "MUSIC", 160, 38);
    addItem(out, "effects", "EFFECTS", 160, 38);

    for (int player : {1, 2}) {
        const std::string base = "Textures/player" + std::to_string(player);
        out.push_back({base + ".dds", playerPicture(player, false)});
        out.push_back({base + "ready.dds", playerPicture(player, true)});
    }
}
