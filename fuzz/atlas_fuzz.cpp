// Reads arbitrary bytes as an atlas description through an in-memory file
// access, under every folder form, at full and at half size, and checks what
// a stored atlas must hold: no more sprites than it declared, every sprite
// found by its own hash, the half-size numbers the full ones shifted right by
// one. Then looks sprites up by name, localised and plain, and unloads all.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "GuiInputAccess.h"
#include "../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiServices.h"
#include "../tvngui/src/texture/GuiTextureManager.h"

namespace {

using tvn::gui::GuiAtlasInfo;
using tvn::gui::GuiAtlasSprite;

constexpr const char* kFolders[] = {nullptr, "f/", "../g/", "../../g/", "../../../g/"};

void checkAtlas(const GuiAtlasInfo& atlas)
{
    const auto& sprites = atlas.getSprites();
    if (atlas.getCount() < 0 ? !sprites.empty() : sprites.size() > static_cast<std::size_t>(atlas.getCount())) {
        std::abort();
    }
    for (const GuiAtlasSprite& sprite : sprites) {
        const GuiAtlasSprite* found = atlas.findSprite(sprite.nameHash);
        if (found == nullptr || found->nameHash != sprite.nameHash) {
            std::abort();
        }
    }
}

void checkHalf(const GuiAtlasInfo& full, const GuiAtlasInfo& half)
{
    const auto& a = full.getSprites();
    const auto& b = half.getSprites();
    if (a.size() != b.size() || full.getCount() != half.getCount()) {
        std::abort();
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (b[i].nameHash != a[i].nameHash || b[i].x != (a[i].x >> 1) || b[i].y != (a[i].y >> 1) ||
            b[i].width != (a[i].width >> 1) || b[i].height != (a[i].height >> 1)) {
            std::abort();
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GuiInputAccess input(data, size);
    tvn::gui::GuiFileAccess::install(&input);
    {
        // One manager for every input (its two loader threads make a new one
        // per input costly); each input leaves it without atlases.
        static tvn::gui::GuiManager manager;
        manager.setRootPath("/fuzz/a/b/root", "");
        tvn::gui::GuiTextureManager& textures = *manager.getTextureManager();
        const GuiAtlasInfo* first[2] = {nullptr, nullptr};
        int index = 0;
        for (const bool halfSize : {false, true}) {
            textures.setHalfSize(halfSize);
            for (const char* folder : kFolders) {
                const std::string name = "d" + std::to_string(index++) + ".xml";
                const GuiAtlasInfo* atlas = textures.loadAtlasInfo(folder, name.c_str(), "i.png", false);
                // The same bytes stand behind every form: all load or none.
                if ((atlas == nullptr) != (textures.getAtlasCount() == 0)) {
                    std::abort();
                }
                if (atlas != nullptr) {
                    checkAtlas(*atlas);
                    const GuiAtlasInfo*& firstOfSize = first[halfSize ? 1 : 0];
                    if (firstOfSize == nullptr) {
                        firstOfSize = atlas;
                    }
                }
            }
        }
        if (first[0] != nullptr && first[1] != nullptr) {
            checkHalf(*first[0], *first[1]);
        }
        for (const std::int32_t language : {0, 2}) {
            manager.setLanguageIndex(language);
            for (const char* name : {"a.png", "./a.png", "/a.png", "a_jp.png", "", "a"}) {
                std::string imagePath;
                if (textures.findTexture(&imagePath, name) != nullptr && imagePath.empty()) {
                    std::abort();
                }
            }
        }
        for (int i = 0; i < index; ++i) {
            textures.unloadAtlasInfo(("d" + std::to_string(i) + ".xml").c_str());
        }
        if (textures.getAtlasCount() != 0) {
            std::abort();
        }
    }
    tvn::gui::GuiFileAccess::install(nullptr);
    return 0;
}
