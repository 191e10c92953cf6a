#include "game/app/menu/MenuGalleryPages.h"

#include "game/app/media/MediaManager.h"
#include "game/app/menu/MenuListWorkers.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiElement.h"

namespace mirel::app::menu {

void MenuGalleryPage::terminate()
{
    onTerm();
    closeRequest = false;
    releaseLayout();
}

bool MenuGalleryPage::onInput(bool back)
{
    ++inputs;
    return closeOnBack(back);
}

bool MenuGalleryPage::takeDetailBack(std::int32_t count, std::int32_t type, bool detailOpen,
                                     const std::function<void()>& closeDetail)
{
    if (count <= 0 || type != kInputBack || guardTime >= kInputGuardSeconds) {
        return false;
    }
    if (detailOpen) {
        closeDetail();
    } else if (closeRequest) {
        return true;
    } else {
        closeRequest = true;
    }
    MenuSoundPlayer::instance().playSe(uisound::kCancel);
    return true;
}

bool MenuGalleryPage::focusMovedTo(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next, bool& muted,
                                   const char* name)
{
    if (!muted && previous != nullptr && next != nullptr && previous != next) {
        MenuSoundPlayer::instance().playSe(uisound::kFocus);
    }
    muted = false;
    tvn::gui::GuiNode* node = next != nullptr ? next->getNode() : nullptr;
    return node != nullptr && node->getName() == orlet::OlQID(name);
}

bool MenuGalleryPage::onInputEnd(std::int32_t count, std::int32_t type)
{
    return count > 0 && onInput(type == kInputBack);
}

std::function<void(float)> MenuGalleryMovie::movieStopper(media::MediaManager& media, bool close)
{
    return [&media, close](float) {
        media.stopMovie();
        if (close) {
            media.closeMovie();
        }
    };
}

void MenuGalleryMovie::stopMovie(media::MediaManager& media, float fadeSeconds)
{
    if (fadeSeconds <= 0.0f) {
        movieStopper(media, true)(media.level());
        return;
    }
    if (!media.isFading()) {
        media.startFade(fadeSeconds, movieStopper(media, true));
    }
}

void MenuGalleryMusic::onLoaded()
{
    startWorker([this] { listworkers::prepareMusicLists(*this, this); });
}

} // namespace mirel::app::menu
