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

void GuiFontManager::update(float /*seconds*/)
{
    noteFrameStep("font.update");
}

} // namespace tvn::gui
