#pragma once
// The GL objects one backend has made and not yet deleted, by kind, with
// the bytes its textures' level 0 hold: what a memory probe reads to tell a
// picture or a mesh that outlived its holder from one still in use.
#include <cstdint>
#include <unordered_map>

namespace mirel::app::krkrz {

class GlObjectTally {
public:
    struct Counts {
        std::uint64_t textures = 0;
        std::uint64_t textureBytes = 0;
        std::uint64_t buffers = 0;
        std::uint64_t framebuffers = 0;
        std::uint64_t programs = 0;
    };

    void textureMade() { ++counts_.textures; }
    void textureDeleted(std::uint32_t texture);
    // A level-0 upload of `width` x `height` RGBA pixels into `texture`.
    void textureSized(std::uint32_t texture, std::int32_t width, std::int32_t height);
    void bufferMade() { ++counts_.buffers; }
    void bufferDeleted() { drop(counts_.buffers); }
    void framebufferMade() { ++counts_.framebuffers; }
    void framebufferDeleted() { drop(counts_.framebuffers); }
    void programMade() { ++counts_.programs; }
    void programDeleted() { drop(counts_.programs); }

    const Counts& counts() const { return counts_; }

private:
    // Deleting name 0 or a name twice is allowed in GL and counts nothing.
    static void drop(std::uint64_t& count)
    {
        if (count > 0) {
            --count;
        }
    }

    Counts counts_;
    std::unordered_map<std::uint32_t, std::uint64_t> textureBytes_;
};

} // namespace mirel::app::krkrz
