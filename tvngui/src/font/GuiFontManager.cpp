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

void GuiFontManager::createFont(std::shared_ptr<GuiFont>& result, const GuiFontRequest& request)
{
    if (!creator_) {
        result.reset();
        return;
    }
    creator_->createFont(result, request);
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
