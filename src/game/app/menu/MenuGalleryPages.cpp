#include "game/app/menu/MenuGalleryPages.h"

#include "game/app/menu/MenuListWorkers.h"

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

bool MenuGalleryPage::onInputEnd(std::int32_t count, std::int32_t type)
{
    return count > 0 && onInput(type == kInputBack);
}

void MenuGalleryLibrary::onLoaded()
{
    startWorker([this] { listworkers::prepareLibraryList(*this, this); });
}

} // namespace mirel::app::menu
