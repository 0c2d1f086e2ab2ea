#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/resolved_names.h"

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
    // Loads each name not loaded and not failed yet as load would, decoding
    // the files on worker threads; failures are remembered as by load.
    void preload(const std::vector<std::string>& names);
    // Loads on demand; null for a name that failed. A spelling asked for
    // before is found without allocating.
    Texture* get(std::string_view name);
    // Keeps the failed names.
    void releaseAll();
    // Moves on whenever a texture comes or goes: textures held since an
    // earlier generation are to be fetched again.
    std::uint64_t generation() const { return resolved_.generation(); }

    ~TextureManager();

  private:
    TextureManager();
    bool loadNew(const std::string& name);
    void add(std::unique_ptr<TextureEntry> entry);
    Texture* getUnresolved(const std::string& name);
    void rememberFailure(const std::string& key);

    std::string directory_;
    Device* device_ = nullptr;
    std::vector<std::unique_ptr<TextureEntry>> textures_;
    std::vector<std::string> failedNames_;
    ResolvedNames<Texture> resolved_;
};
