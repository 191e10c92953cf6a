/*
 * Keeps the texture byte total equal to the sum of the sizes held per name, through re-uploads and
 * deletions.
 */
#include "game/app/krkrz/Renderer/GlObjectTally.h"

namespace mirel::app::krkrz {

void GlObjectTally::textureDeleted(std::uint32_t texture)
{
    if (texture == 0) {
        return;
    }
    drop(counts_.textures);
    // A texture never sized has no entry, so only the count falls.
    if (const auto found = textureBytes_.find(texture); found != textureBytes_.end()) {
        counts_.textureBytes -= found->second;
        textureBytes_.erase(found);
    }
}

void GlObjectTally::textureSized(std::uint32_t texture, std::int32_t width, std::int32_t height)
{
    if (texture == 0 || width <= 0 || height <= 0) {
        return;
    }
    const std::uint64_t bytes = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) * 4;
    std::uint64_t& held = textureBytes_[texture];
    // A new name holds 0; a lone 4x4 texture re-uploaded as 2x2 gives 64 - 64 + 16 = 16.
    counts_.textureBytes = counts_.textureBytes - held + bytes;
    held = bytes;
}

} // namespace mirel::app::krkrz
