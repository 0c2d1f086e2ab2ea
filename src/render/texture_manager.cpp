#include "render/texture_manager.h"

#include <algorithm>

#include "platform/d3d9/device.h"
#include "platform/files/file_names.h"
#include "platform/files/report.h"

TextureEntry::TextureEntry() = default;
TextureEntry::~TextureEntry() = default;

TextureManager::TextureManager() = default;
TextureManager::~TextureManager() = default;

TextureManager& TextureManager::instance() {
    static TextureManager manager;
    return manager;
}

TextureEntry* TextureManager::find(const std::string& name) {
    const std::string key = lowerCased(name);
    for (const auto& entry : textures_) {
        if (entry->name == key) {
            return entry.get();
        }
    }
    return nullptr;
}

bool TextureManager::load(const std::string& name) {
    if (device_ == nullptr) {
        return false;
    }
    if (find(name) != nullptr) {
        return true;
    }
    if (loadNew(name)) {
        return true;
    }
    // Remembered by load too, so that a texture preloaded in vain is not
    // tried, and reported, once more by get.
    rememberFailure(lowerCased(name));
    return false;
}

bool TextureManager::loadNew(const std::string& name) {
    if (!isInsideGameFolder(name)) {
        reportFault(name, "texture name leaves the game folder");
        return false;
    }
    auto entry = std::make_unique<TextureEntry>();
    entry->name = lowerCased(name);
    // The file is opened under the name as given; only the key is lower-cased.
    if (createTextureFromFile(*device_, directory_ + name, entry->texture) != deviceOk) {
        return false;
    }
    textures_.push_back(std::move(entry));
    return true;
}

void TextureManager::rememberFailure(const std::string& key) {
    if (std::find(failedNames_.begin(), failedNames_.end(), key) == failedNames_.end()) {
        failedNames_.push_back(key);
    }
}

Texture* TextureManager::get(const std::string& name) {
    if (TextureEntry* entry = find(name)) {
        return entry->texture.get();
    }
    const std::string key = lowerCased(name);
    if (std::find(failedNames_.begin(), failedNames_.end(), key) != failedNames_.end()) {
        return nullptr;
    }
    if (load(name)) {
        return find(name)->texture.get();
    }
    rememberFailure(key);
    return nullptr;
}

void TextureManager::releaseAll() {
    textures_.clear();
}
