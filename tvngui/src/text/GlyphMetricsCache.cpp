/*
 * Looks up measured glyphs in a hash map and empties the whole map when a new key meets a full
 * one, so no order of use is tracked.
 */
#include "GlyphMetricsCache.h"

namespace tvn::gui {

std::size_t GlyphMetricsCache::KeyHash::operator()(const Key& key) const
{
    // Characters and sizes vary most; load flags and style rarely do.
    std::uint64_t packed = static_cast<std::uint64_t>(key.character);
    packed = packed * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(key.pixelSize);
    packed = packed * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint32_t>(key.loadFlags);
    packed = packed * 0x9E3779B97F4A7C15ull ^ key.styleFlags;
    packed = packed * 0x9E3779B97F4A7C15ull ^ (key.italic ? 1u : 0u);
    return static_cast<std::size_t>(packed ^ (packed >> 29));
}

const GlyphMetricsCache::Metrics* GlyphMetricsCache::find(const Key& key) const
{
    const auto found = entries_.find(key);
    return found != entries_.end() ? &found->second : nullptr;
}

const GlyphMetricsCache::Metrics& GlyphMetricsCache::store(const Key& key, const Metrics& metrics)
{
    // Replacing a key already held adds no entry, so it clears nothing even at capacity. Clearing
    // ends the life of each pointer or reference handed out earlier.
    if (entries_.size() >= kCapacity && entries_.find(key) == entries_.end()) {
        entries_.clear();
    }
    Metrics& stored = entries_[key];
    stored = metrics;
    return stored;
}

} // namespace tvn::gui
