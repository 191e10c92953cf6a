// GuiManager: name ids, and the operations that hand their arguments on to a
// sub-manager or keep a host setting.
#include <cstring>
#include <string_view>

#include "tvn/gui/GuiCursor.h"
#include "../font/GuiFontManager.h"
#include "GuiScreenLog.h"
#include "GuiManager_local.h"
#include "../menu/GuiMenuLoader.h"
#include "tvn/gui/GuiNames.h"
#include "../texture/GuiTextureManager.h"
#include "../gut/GutDocument.h"

namespace tvn::gui {
namespace {

// Layer names are copied into a 512-byte buffer before their extension is cut.
constexpr std::size_t kMaxLayerNameLength = 511;

} // namespace

// The id depends on the current hashLongNames setting, so an id of a long name kept from before a
// change of setHashLongNames may not equal a new one.
orlet::OlQID GuiManager::makeQID(const char* name) const
{
    return tvn::gui::makeQID(name, settings_.hashLongNames);
}

orlet::OlQID GuiManager::makeLayerQID(const char* fileName) const
{
    if (fileName == nullptr) {
        return {};
    }
    // strnlen stops at 511 characters, so a longer name is cut before the extension is looked for:
    // of 520 characters ending in ".gut" the first 511 remain and the ending is already gone. The
    // std::string gives the stripped name its own terminator, which makeQID needs.
    const std::string name(gutStripExtension({fileName, ::strnlen(fileName, kMaxLayerNameLength)}));
    return makeQID(name.c_str());
}

void GuiManager::setHashLongNames(bool hash)
{
    // The setting changes first, then the font manager and the label table are told, so that their
    // labels follow the same rule as the ids made by makeQID from now on. The font manager may be
    // absent here; the label table may not.
    settings_.hashLongNames = hash;
    if (fontManager_) {
        fontManager_->setHashLabels(hash);
    }
    labelTable_->rebuild(hash);
}

bool GuiManager::loadFont(const orlet::OlQID& label, const char* path)
{
    // Either the font manager or its creator can be missing; both cases end as a plain false, the
    // same answer as a failed load.
    GuiFontCreator* creator = fontManager_ ? fontManager_->getCreator() : nullptr;
    return creator != nullptr && creator->loadFont(label, path);
}

bool GuiManager::loadFontFromMemory(const orlet::OlQID& label, const void* data, std::size_t size,
                                    const char* sourceName)
{
    GuiFontCreator* creator = fontManager_ ? fontManager_->getCreator() : nullptr;
    return creator != nullptr && creator->loadFontFromMemory(label, data, size, sourceName);
}

void GuiManager::unloadFont(const orlet::OlQID& label)
{
    if (GuiFontCreator* creator = fontManager_ ? fontManager_->getCreator() : nullptr) {
        creator->unloadFont(label);
    }
}

void GuiManager::createFont(orlet::dw::OlRefPtr<GuiFontSprite>& result, const char* text, const char* fontName,
                            std::int32_t size, std::int32_t outline)
{
    // Cleared before anything else, so that a call without a font creator leaves the caller with
    // null and not with the sprite of an earlier text.
    result.reset();
    if (!fontManager_ || fontManager_->getCreator() == nullptr) {
        return;
    }
    // One string drawn at once: no sub font, no effect beyond the outline, no
    // wrapping, aligned left.
    result = fontManager_->createFont(orlet::OlQID(fontName != nullptr ? fontName : ""), orlet::OlQID(),
                                      text != nullptr ? text : "", size, outline, 0, 0, 0, 0, false, false, false,
                                      false, textflag::kSynchronous, 0, 0);
}

void GuiManager::clearLayoutCache()
{
    menuLoader_->clearDocuments();
}

void GuiManager::snapshotTextures()
{
    textureManager_->snapshotTextures();
}

void GuiManager::clearTextureSnapshot()
{
    textureManager_->clearSnapshot();
}

void GuiManager::clearLog()
{
    if (local_->screenLog_) {
        local_->screenLog_->clear();
    }
}

void GuiManager::setCursor(std::shared_ptr<GuiCursor> cursor)
{
    cursor_ = std::move(cursor);
    // Tested on cursor_, because the move above has emptied the parameter. Passing null removes
    // the cursor and clears the flag that setFocusCursorFlag checks.
    settings_.hasCursor = cursor_ != nullptr;
}

void GuiManager::setLongPressTime(float seconds)
{
    labelTable_->setLongPressTime(seconds);
}

void GuiManager::setQIDList(const std::vector<std::string>& names)
{
    // Never hashed: a long name is cut (with the id's warning).
    nameList_.clear();
    for (const std::string& name : names) {
        // Built straight from the characters, bypassing makeQID and its hash setting. The order
        // and any duplicates of names are kept, so an index into the old list is valid in the new
        // one only if the caller kept the order.
        nameList_.emplace_back(name.c_str());
    }
}

void GuiManager::setComponentOption(bool flag, float value)
{
    settings_.componentOption = flag;
    settings_.componentOptionValue = value;
}

} // namespace tvn::gui
