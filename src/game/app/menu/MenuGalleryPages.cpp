#include "game/app/menu/MenuGalleryPages.h"

namespace mirel::app::menu {

void MenuGalleryPage::terminate()
{
    onTerm();
    closeRequest = false;
    releaseLayout();
}

void MenuFlowchart::terminate()
{
    sceneDecided = false;
    MenuGalleryPage::terminate();
}

bool MenuGalleryPage::onInput(bool back)
{
    ++inputs;
    return closeOnBack(back);
}

bool MenuGalleryPage::onInputEnd(std::int32_t count, std::int32_t type)
{
    return count > 0 && onInput(type == kInputBack);
}

bool MenuFlowchart::moveMouseToFocus(float delta)
{
    wheelTotal += delta;
    return delta != 0.0f;
}

} // namespace mirel::app::menu
