#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// The spellings a cache was asked for, each with what it resolved to (null
// for a name that failed), so that a name asked for every frame is found
// without lower-casing it into a new string or scanning the cache. Looking up
// allocates nothing; only a spelling seen for the first time is stored.
template <class Resource>
class ResolvedNames {
  public:
    // False for a spelling not resolved since the last forget.
    bool lookUp(std::string_view spelling, Resource*& resource) const {
        const auto it = resolved_.find(spelling);
        if (it == resolved_.end()) {
            return false;
        }
        resource = it->second;
        return true;
    }
    void remember(std::string_view spelling, Resource* resource) {
        resolved_.insert_or_assign(std::string(spelling), resource);
    }
    // Whenever the cache changes: a resource that came or went may change
    // what any spelling resolves to.
    void forget() {
        resolved_.clear();
        ++generation_;
    }
    // Moves on at every forget, so pointers kept elsewhere know when to
    // resolve again.
    std::uint64_t generation() const { return generation_; }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::unordered_map<std::string, Resource*, Hash, std::equal_to<>> resolved_;
    std::uint64_t generation_ = 0;
};
