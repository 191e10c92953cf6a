#include "tvn/gui/GuiFontManager.h"

#include "../manager/GuiFrameSteps.h"
#include "../manager/GuiTeardownLog.h"

namespace tvn::gui {

GuiFontManager::GuiFontManager(bool hashLongNames, std::int32_t workerCount)
    : creator_(std::make_unique<GuiFontCreator>(workerCount))
{
    creator_->setHashLongNames(hashLongNames);
}

GuiFontManager::~GuiFontManager()
{
    noteTeardown("GuiFontManager");
}

void GuiFontManager::setHashLongNames(bool hash)
{
    if (creator_) {
        creator_->setHashLongNames(hash);
    }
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
    return creator_->createFont(font, subFont, text, pixelSize, outline, dropShadow, blur, wrapWidth, alignment,
                                fixedPitch, wrap, unusedFlag, useConfiguredLineSpacing, flags, outlineMiddle,
                                outlineBack);
}

void GuiFontManager::startWorkers()
{
    if (creator_) {
        creator_->initialize();
    }
}

void GuiFontManager::stopWorkers()
{
    if (creator_) {
        creator_->terminate();
    }
}

void GuiFontManager::unloadAllFonts()
{
    ++unloadAllCalls_;
    if (creator_) {
        creator_->unloadAllFonts();
    }
}

void GuiFontManager::loadFontConfig(const std::string& rootPath, std::int32_t languageIndex)
{
    if (creator_) {
        creator_->loadFontConfig(rootPath, languageIndex, fileCheck_, false);
    }
}

void GuiFontManager::loadFontConfigByName(const std::string& fileName, std::int32_t languageIndex)
{
    if (creator_) {
        creator_->loadFontConfig(fileName, languageIndex, fileCheck_, true);
    }
}

void GuiFontManager::loadProhibitedFile(const std::string& rootPath)
{
    if (creator_) {
        creator_->loadProhibitedFile(rootPath);
    }
}

void GuiFontManager::update(float seconds)
{
    noteFrameStep("font.update");
    if (creator_) {
        creator_->update(seconds);
    }
}

} // namespace tvn::gui
