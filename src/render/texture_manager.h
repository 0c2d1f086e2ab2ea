#pragma once

#include <memory>
#include <string>
#include <vector>

class Device;
class Texture;

struct TextureEntry {
    std::string name;  // lower-cased; the cache key
    std::unique_ptr<Texture> texture;

    TextureEntry();
    ~TextureEntry();
};

// The one cache of textures, keyed by lower-cased file name. Names that failed
// are remembered and never tried again by get.
class TextureManager {
  public:
    static TextureManager& instance();

    void setDevice(Device* device) { device_ = device; }
    void setDirectory(const std::string& directory) { directory_ = directory; }

    TextureEntry* find(const std::string& name);
    // Whether the texture is present afterwards; ignores the failed names, but
    // adds to them when the file fails.
    bool load(const std::string& name);
    // Loads on demand; null for a name that failed.
    Texture* get(const std::string& name);
    // Keeps the failed names.
    void releaseAll();

    ~TextureManager();

  private:
    TextureManager();
    bool loadNew(const std::string& name);
    void rememberFailure(const std::string& key);

    std::string directory_;
    Device* device_ = nullptr;
    std::vector<std::unique_ptr<TextureEntry>> textures_;
    std::vector<std::string> failedNames_;
};
