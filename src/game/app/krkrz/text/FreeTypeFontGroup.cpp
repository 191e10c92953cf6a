/*
 * Shares font objects between the slots of a group, so that asking again for the same file, screen
 * size and pixel size finds the held font instead of making another. The container makes a group
 * on the first request for its label and returns that one from then on. Fonts enter a group
 * through getFont and are read back by slot through font, which makes nothing.
 */
#include "game/app/krkrz/text/FreeTypeFontGroup.h"

#include <utility>

#include "game/app/krkrz/text/FreeTypeFont.h"
#include "game/app/krkrz/compile/KAGService.h"

namespace mirel::app::krkrz {
namespace {

bool validFontSlot(std::int32_t slot)
{
    return slot >= 0 && slot < FreeTypeFontGroup::kSlotCount;
}

} // namespace

FreeTypeFontGroup::FreeTypeFontGroup(std::string label) : label_(std::move(label)) {}

std::shared_ptr<FreeTypeFont> FreeTypeFontGroup::getFont(const std::string& fileName, std::int32_t screenWidth,
                                                         std::int32_t screenHeight, std::int32_t pixelSize,
                                                         std::int32_t slot)
{
    if (!validFontSlot(slot)) {
        return nullptr;
    }
    for (const std::shared_ptr<FreeTypeFont>& held : slots_) {
        if (held != nullptr && held->fileName() == fileName && held->screenWidth() == screenWidth &&
            held->screenHeight() == screenHeight && held->pixelSize() == pixelSize) {
            const std::shared_ptr<FreeTypeFont> reused = held;
            slots_[static_cast<std::size_t>(slot)] = reused;
            return reused;
        }
    }
    auto made = std::make_shared<FreeTypeFont>(KAGService::instance().fontCreator(), fileName, screenWidth,
                                               screenHeight, pixelSize);
    // The new font is made before the slot lets go of its old one. When both use the same file,
    // the old one is then not the last font of its id, and the file stays registered.
    slots_[static_cast<std::size_t>(slot)] = made;
    return made;
}

std::shared_ptr<FreeTypeFont> FreeTypeFontGroup::font(std::int32_t slot) const
{
    return validFontSlot(slot) ? slots_[static_cast<std::size_t>(slot)] : nullptr;
}

std::shared_ptr<FreeTypeFontGroup> FreeTypeFontGroupContainer::group(const std::string& label)
{
    std::shared_ptr<FreeTypeFontGroup>& entry = groups_[label];
    if (entry == nullptr) {
        entry = std::make_shared<FreeTypeFontGroup>(label);
    }
    return entry;
}

} // namespace mirel::app::krkrz
