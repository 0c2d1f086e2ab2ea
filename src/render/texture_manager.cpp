#include "render/texture_manager.h"

#include <algorithm>
#include <set>

#include "platform/d3d9/device.h"
#include "platform/d3d9/texture_decode.h"
#include "platform/files/file_names.h"
#include "platform/files/file_reader.h"
#include "platform/files/report.h"
#include "render/parallel_for.h"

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
    add(std::move(entry));
    return true;
}

void TextureManager::add(std::unique_ptr<TextureEntry> entry) {
    textures_.push_back(std::move(entry));
    resolved_.forget();
}

void TextureManager::preload(const std::vector<std::string>& names) {
    if (device_ == nullptr) {
        return;
    }
    struct Pending {
        std::string name;
        FileContents contents;
        DecodedTexture decoded;
    };
    std::vector<Pending> pending;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        const std::string key = lowerCased(name);
        if (find(key) != nullptr || !seen.insert(key).second ||
            std::find(failedNames_.begin(), failedNames_.end(), key) != failedNames_.end()) {
            continue;
        }
        if (!isInsideGameFolder(name)) {
            load(name);
            continue;
        }
        // The file layer stays on this thread; only the decoding goes to others.
        FileContents contents = readGameFile(directory_ + name, FileKind::Texture);
        pending.push_back({name, std::move(contents), {}});
    }
    parallelFor(pending.size(), [&pending](std::size_t i) {
        if (pending[i].contents.ok()) {
            pending[i].decoded = decodeTextureFile(pending[i].contents.bytes);
        }
    });
    for (Pending& p : pending) {
        auto entry = std::make_unique<TextureEntry>();
        entry->name = lowerCased(p.name);
        if (!p.contents.ok()) {
            reportFault(p.contents.path, p.contents.reason);
        } else if (uploadDecodedTexture(*device_, p.contents.path, p.decoded, entry->texture) ==
                   deviceOk) {
            add(std::move(entry));
            continue;
        }
        rememberFailure(lowerCased(p.name));
    }
}

void TextureManager::rememberFailure(const std::string& key) {
    if (std::find(failedNames_.begin(), failedNames_.end(), key) == failedNames_.end()) {
        failedNames_.push_back(key);
    }
}

Texture* TextureManager::get(std::string_view name) {
    Texture* texture = nullptr;
    if (!resolved_.lookUp(name, texture)) {
        texture = getUnresolved(std::string(name));
        resolved_.remember(name, texture);
    }
    return texture;
}

Texture* TextureManager::getUnresolved(const std::string& name) {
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
    resolved_.forget();
}
