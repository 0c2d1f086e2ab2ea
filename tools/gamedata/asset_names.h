#pragma once

#include <string>
#include <vector>

// The names the game asks for, as its code and its stages write them.
// Model names are file names under "Models/"; texture names are paths as the
// game opens them, relative to its folder.
struct AssetNames {
    std::vector<std::string> models;
    std::vector<std::string> textures;
    std::string icon;
    std::string video;
    std::string waveBank;
    std::string soundBank;
    std::string globalSettings;  // optional
};

const AssetNames& requiredAssets();

// The vegetation model the stage loader pairs with an island model.
std::string vegetationName(const std::string& islandModel);

// The file a model name opens: the model manager lower-cases it.
std::string modelPath(const std::string& name);

std::string lowerCase(std::string s);

// Pictures named ".jpg" are JPEG files; the others are DDS.
bool isJpegName(const std::string& path);
