/*
 * Passes font calls on to the single creator made in the constructor, checking before each use
 * that it exists. The three ways to load a configuration meet in loadConfig, which adds the stored
 * callback and tells them apart by two flags. Calls that return something have a fixed answer for
 * a missing creator.
 */
#include "GuiFontManager.h"

#include <new>

#include "../base/GuiFrameSteps.h"
#include "../base/GuiTeardownLog.h"

namespace tvn::gui {

// The nothrow form gives null when the memory for the creator cannot be had; an exception thrown
// by the creator's own constructor would still leave this one.
GuiFontManager::GuiFontManager(bool hashLabels, std::int32_t workerCount)
    : workerCount_(workerCount), creator_(new (std::nothrow) GuiFontCreator(workerCount))
{
    // A manager without a creator keeps working: every forward does nothing.
    setHashLabels(hashLabels);
}

GuiFontManager::~GuiFontManager()
{
    // The body runs before the members are destroyed, so this note comes ahead of the creator's
    // teardown.
    noteTeardown("GuiFontManager");
}

orlet::dw::OlRefPtr<GuiFontSprite> GuiFontManager::createFont(
    const orlet::OlQID& font, const orlet::OlQID& subFont, const std::string& text, std::int32_t pixelSize,
    std::int32_t outline, std::int32_t dropShadow, std::int32_t blur, std::int32_t wrapWidth, std::int32_t alignment,
    bool fixedPitch, bool wrap, bool unusedFlag, bool useConfiguredLineSpacing, std::uint32_t flags,
    std::int32_t outlineMiddle, std::int32_t outlineBack)
{
    if (!creator_) {
        return {};
    }
    // The order must match the creator's parameters exactly: six std::int32_t and then four bool
    // values stand side by side, so a swapped pair would still compile.
    return creator_->createFont(font, subFont, text, pixelSize, outline, dropShadow, blur, wrapWidth, alignment,
                                fixedPitch, wrap, unusedFlag, useConfiguredLineSpacing, flags, outlineMiddle,
                                outlineBack);
}

float GuiFontManager::getTextHeight(const orlet::OlQID& label, std::int32_t pixelSize, const std::string& text) const
{
    return creator_ ? creator_->getTextHeight(label, pixelSize, text) : kNoCreatorTextHeight;
}

void GuiFontManager::loadFontConfig(const std::string& rootPath, std::int32_t languageIndex)
{
    // The flags are byName and reload: false, false here; false, true for a reload; true, false
    // for a named file.
    loadConfig(rootPath, languageIndex, false, false);
}

void GuiFontManager::reloadFontConfig(const std::string& rootPath, std::int32_t languageIndex)
{
    loadConfig(rootPath, languageIndex, false, true);
}

void GuiFontManager::loadFontConfigByName(const std::string& fileName, std::int32_t languageIndex)
{
    loadConfig(fileName, languageIndex, true, false);
}

void GuiFontManager::loadConfig(const std::string& path, std::int32_t languageIndex, bool byName, bool reload)
{
    if (!creator_) {
        return;
    }
    // The copy keeps the running function alive: if the callback replaces fontConfigCallback_, the
    // stored object is overwritten during the call, but this one is not.
    const FontConfigCallback callback = fontConfigCallback_;
    creator_->loadFontConfig(path, languageIndex, callback, byName, reload);
}

void GuiFontManager::initialize()
{
    if (creator_) {
        creator_->initialize();
    }
}

void GuiFontManager::terminate()
{
    if (creator_) {
        // The creator is terminated, not destroyed, so getCreator keeps returning it and later
        // calls are still forwarded.
        creator_->terminate();
    }
}

void GuiFontManager::unloadAllFonts()
{
    if (creator_) {
        creator_->unloadAllFonts();
    }
}

void GuiFontManager::loadProhibitedFile(const std::string& rootPath)
{
    if (creator_) {
        creator_->loadProhibitedFile(rootPath);
    }
}

void GuiFontManager::setLineSpacing(float factor)
{
    if (creator_) {
        creator_->setLineSpacing(factor);
    }
}

// The constructor calls this too, so creator_ must be set before it runs.
void GuiFontManager::setHashLabels(bool hash)
{
    if (creator_) {
        creator_->setHashLongNames(hash);
    }
}

void GuiFontManager::update(float seconds)
{
    // Noted ahead of the check, so the step appears even without a creator.
    noteFrameStep("font.update");
    if (creator_) {
        creator_->update(seconds);
    }
}

} // namespace tvn::gui
