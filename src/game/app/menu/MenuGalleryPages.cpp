/*
 * Answers back input for the gallery pages, plays their shared focus sound and ends a showing. A
 * release enters through onInputEnd and goes to onInput, or a page calls takeDetailBack when a
 * detail can lie over its list. Either way the result is left in closeRequest until terminate
 * clears it.
 */
#include "game/app/menu/MenuGalleryPages.h"

#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/UiSounds.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiElement.h"

namespace mirel::app::menu {

void MenuGalleryPage::terminate()
{
    // onTerm runs while the layout is still held, because a page looks up nodes there;
    // releaseLayout therefore comes last.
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

void MenuGalleryPage::takeCancelAsBack()
{
    if (cancelTriggered()) {
        onInputBegin();
        onInputEnd(1, kInputBack);
    }
}

bool MenuGalleryPage::focusMovedTo(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next, bool& muted,
                                   const char* name)
{
    if (!muted && previous != nullptr && next != nullptr && previous != next) {
        MenuSoundPlayer::instance().playSe(uisound::kFocus);
    }
    // Cleared even when no sound was due, so one mute covers one focus move.
    muted = false;
    tvn::gui::GuiNode* node = next != nullptr ? next->getNode() : nullptr;
    return node != nullptr && node->getName() == orlet::OlQID(name);
}

bool MenuGalleryPage::onInputEnd(std::int32_t count, std::int32_t type)
{
    return count > 0 && onInput(type == kInputBack);
}

} // namespace mirel::app::menu
