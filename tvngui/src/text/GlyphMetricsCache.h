#pragma once
// The glyph metrics one face has given, kept with that face so that a text
// measured again, or a whole text after its pieces, does not load and hint
// every glyph anew. Read and filled only by whoever holds the face.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace tvn::gui {

class GlyphMetricsCache {
public:
    // Everything the face's answer depends on besides the face itself.
    struct Key {
        char32_t character = 0;
        std::int32_t pixelSize = 0;
        std::int32_t loadFlags = 0;
        // The request's face style bits (bold among them).
        std::uint32_t styleFlags = 0;
        // Italic from the style or a code.
        bool italic = false;

        bool operator==(const Key&) const = default;
    };
    struct Metrics {
        // False when the face has no such glyph or could not load it.
        bool found = false;
        // Advance, top bearing and height in 26.6 units.
        std::int32_t advance = 0;
        std::int32_t bearingY = 0;
        std::int32_t height = 0;
        // The ink's right edge in pixels, once someone asked for it.
        std::optional<std::int32_t> inkRight;
    };

    // Null when the glyph was not measured with this key yet.
    const Metrics* find(const Key& key) const;
    // Stores (or replaces) the answer for `key`. A full cache starts over,
    // so a game's many sizes and characters cannot grow it without bound.
    const Metrics& store(const Key& key, const Metrics& metrics);
    std::size_t size() const { return entries_.size(); }

    static constexpr std::size_t kCapacity = 8192;

private:
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    std::unordered_map<Key, Metrics, KeyHash> entries_;
};

} // namespace tvn::gui
