#pragma once
// Which file stands behind a texture name: the name at the resolution level
// and below (halving to 1), with the texture variant and then without, in the
// extension order ".avif", ".webp", ".png"; and the localised form of a name.
#include <cstdint>
#include <memory>
#include <string>

#include "../file/GuiFileAccess.h"

namespace tvn::gui {

// The result of looking for a texture file.
struct TextureFileProbe {
    // The stem the candidates were formed from.
    std::string stem;
    // The file read whole, or null when no candidate opened.
    std::unique_ptr<GuiFileBuffer> buffer;
    // The file found, or the last candidate tried.
    std::string path;
    std::int32_t scale = 1;
    std::int32_t variant = 0;
};

// The name-forming values of a manager, read once per probe.
struct TextureNameContext {
    std::int32_t level = 1;   // resolution level: 1, 2 or 4
    std::int32_t variant = 0; // texture variant number
    std::int32_t languageIndex = 0;
    std::string defaultCode = "jp";
};

// Tries the candidates of `name` (cut at its last '.') in order and keeps the
// first that reads whole (16-byte aligned). False when none does (or the name
// is longer than 511 bytes).
bool probeTextureFile(TextureFileProbe& probe, const std::string& name, const TextureNameContext& context);

// The localised form of `path`: the stem less a trailing "_" + default code,
// then "_" + the language code + the extension. Empty for language index 0
// or when the result would exceed 511 bytes.
std::string localisedTextureName(const std::string& path, const TextureNameContext& context);

struct BestTextureFile {
    std::string path; // empty when nothing exists
    std::int32_t scale = 1;
    std::int32_t variant = 0;
};

// For reloads: the first existing candidate of `key` with the language suffix
// and then without it at each scale (no default-code cut), so a larger plain
// file wins over a smaller localised one.
BestTextureFile findBestFile(const std::string& key, const TextureNameContext& context);

} // namespace tvn::gui
