/*
 * Finds the file behind a texture name by forming candidate names and trying them in a fixed order
 * of preference. Both searches walk scales, variants and extensions through the same helpers,
 * largest scale first. One reads the file whole into the probe; the other only asks whether it
 * exists, and tries the language suffix as well. The localised name is formed on its own from a
 * given path, without asking whether such a file exists.
 */
#include "TextureFileProbe.h"

#include <array>
#include <string_view>

#include "TexturePath.h"
#include "../base/GuiLocale.h"

namespace tvn::gui {
namespace {

// The order is a preference: the first match ends a search, so reordering changes which file is
// used when several formats lie side by side.
constexpr std::array<std::string_view, 3> kExtensions = {".avif", ".webp", ".png"};
// The whole-file buffers of texture files are aligned for the decoders.
constexpr std::size_t kTextureFileAlignment = 16;
// The language suffix and extension of a localised name ("_%s%s") fit in 32
// bytes.
constexpr std::size_t kMaxLocalisedSuffix = 31;

// The variant file before the plain one; a variant of 0 or below is tried
// alone.
struct VariantList {
    std::array<std::int32_t, 2> values;
    std::size_t count;
};

VariantList variantList(std::int32_t variant)
{
    // Variant 3 gives the list 3, 0 with count 2. Variant 0 gives count 1, so the plain name is
    // not tried twice.
    return {{variant, 0}, variant > 0 ? std::size_t{2} : std::size_t{1}};
}

std::string_view textureStemOf(std::string_view name)
{
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// stem + suffix + "@v<g>" (g not 0) + "@<scale>x" (scale not 1) + extension;
// false when that exceeds the path limit.
bool formTextureCandidate(std::string& out, std::string_view stem, std::string_view suffix, std::int32_t variant,
                          std::int32_t scale, std::string_view extension)
{
    const std::string variantPart = variant != 0 ? "@v" + std::to_string(variant) : std::string();
    const std::string scalePart = scale != 1 ? "@" + std::to_string(scale) + "x" : std::string();
    return joinTexturePath(out, {stem, suffix, variantPart, scalePart, extension});
}

} // namespace

bool probeTextureFile(TextureFileProbe& probe, const std::string& name, const TextureNameContext& context)
{
    // The probe may be reused, so the results of an earlier search are dropped before anything can
    // return false.
    probe.buffer.reset();
    probe.path.clear();
    probe.scale = 1;
    probe.variant = 0;
    if (name.size() > kMaxTexturePath) {
        probe.stem.clear();
        return false;
    }
    probe.stem = textureStemOf(name);
    const VariantList variants = variantList(context.variant);
    std::string candidate;
    // Level 4 visits 4, 2 and 1; halving 1 gives 0 and ends the loop. A level of 0 or below tries
    // nothing.
    for (std::int32_t scale = context.level; scale > 0; scale /= 2) {
        for (std::size_t v = 0; v < variants.count; ++v) {
            for (const std::string_view extension : kExtensions) {
                if (!formTextureCandidate(candidate, probe.stem, {}, variants.values[v], scale, extension)) {
                    // An over-long candidate is skipped rather than ending the search, since a
                    // later one without the variant or scale part may still fit.
                    continue;
                }
                probe.path = candidate;
                // The read itself is the test for existence, so a file that is there but cannot be
                // read gives way to the next candidate.
                probe.buffer = GuiFileAccess::readWholeFile(candidate.c_str(), kTextureFileAlignment);
                if (probe.buffer) {
                    probe.scale = scale;
                    probe.variant = variants.values[v];
                    return true;
                }
            }
        }
    }
    return false;
}

std::string localisedTextureName(const std::string& path, const TextureNameContext& context)
{
    if (context.languageIndex == 0 || path.size() > kMaxTexturePath) {
        return {};
    }
    const std::string_view whole(path);
    std::string_view stem = textureStemOf(whole);
    const std::string_view extension = whole.substr(stem.size());
    const std::string defaultSuffix = "_" + context.defaultCode;
    // The size test comes first because the subtraction would wrap for a stem shorter than the
    // suffix. With default code "jp" and language code "en", "title_jp.png" and "title.png" both
    // become "title_en.png".
    if (stem.size() >= defaultSuffix.size() && stem.substr(stem.size() - defaultSuffix.size()) == defaultSuffix) {
        stem.remove_suffix(defaultSuffix.size());
    }
    const std::string suffix =
        "_" + std::string(GuiLocale::getLanguageCode(context.languageIndex)) + std::string(extension);
    // A longer suffix would be cut into another file's name.
    std::string localised;
    // The limit covers the underscore, the language code and the extension together.
    if (suffix.size() > kMaxLocalisedSuffix || !joinTexturePath(localised, {stem, suffix})) {
        return {};
    }
    return localised;
}

BestTextureFile findBestFile(const std::string& key, const TextureNameContext& context)
{
    const std::string_view stem = textureStemOf(key);
    if (stem.size() > kMaxTexturePath) {
        return {};
    }
    const std::string languageSuffix =
        context.languageIndex != 0 ? "_" + std::string(GuiLocale::getLanguageCode(context.languageIndex)) : "";
    // These views point into languageSuffix, which has to outlive the loops. For language index 0
    // both entries are empty, so only the first is used.
    const std::array<std::string_view, 2> suffixes = {languageSuffix, {}};
    const std::size_t suffixCount = languageSuffix.empty() ? 1 : 2;
    const VariantList variants = variantList(context.variant);
    std::string candidate;
    for (std::int32_t scale = context.level; scale > 0; scale /= 2) {
        for (std::size_t s = 0; s < suffixCount; ++s) {
            for (std::size_t v = 0; v < variants.count; ++v) {
                for (const std::string_view extension : kExtensions) {
                    if (formTextureCandidate(candidate, stem, suffixes[s], variants.values[v], scale, extension) &&
                        GuiFileAccess::exists(candidate.c_str())) {
                        return {candidate, scale, variants.values[v]};
                    }
                }
            }
        }
    }
    return {};
}

} // namespace tvn::gui
