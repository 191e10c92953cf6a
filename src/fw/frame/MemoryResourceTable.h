#pragma once
// The root frame's resources held in memory, by name in byte order. The
// player holds none; a host that embeds data (a test's frame) adds it.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "dravel/fw/frame/MemoryResource.h"

namespace dravel::fw::frame {

class MemoryResourceTable {
public:
    // Replaces an entry of the same name; the bytes must outlive the entry.
    void add(std::string name, MemoryResource resource) { entries_[std::move(name)] = resource; }
    // Exact, byte-for-byte names; a null name finds nothing.
    std::optional<MemoryResource> find(const char* name) const
    {
        if (name == nullptr) return std::nullopt;
        const auto found = entries_.find(std::string_view(name));
        if (found == entries_.end()) return std::nullopt;
        return found->second;
    }

private:
    std::map<std::string, MemoryResource, std::less<>> entries_;
};

} // namespace dravel::fw::frame
