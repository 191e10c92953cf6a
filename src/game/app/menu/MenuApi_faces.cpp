// The faces lower rooms ask of the game's menus: the KAG runtime's windows
// (the scenario and the tags open, poll and close their selects and dialogs
// through MenuApi) and the views' menu sound and modal check.
#include "game/app/krkrz/module/KagWindows.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/view/MenuCalls.h"

namespace mirel::app::menu {
namespace {

class MenuWindows final : public krkrz::KagWindows {
public:
    std::int32_t openSelect(const krkrz::SelectDescription& description) override
    {
        return MenuApi::openSelect(description);
    }
    std::int32_t openOkDialogText(const std::string& messageKey) override
    {
        return MenuApi::openOkDialogText(messageKey);
    }
    std::int32_t getResult(std::int32_t id) const override { return MenuApi::getResult(id); }
    void requestClose(std::int32_t id) override { MenuApi::requestClose(id); }
    bool isOpen(std::int32_t id) const override { return MenuApi::findObject(id) != nullptr; }
    bool isShown(std::int32_t id) const override
    {
        const MenuObject* window = MenuApi::findObject(id);
        return window != nullptr && window->isShown();
    }
    const krkrz::SelectDescription* selectDescription(std::int32_t id) const override
    {
        const MenuObject* window = MenuApi::findObject(id);
        return window != nullptr ? window->selectDescription() : nullptr;
    }
};

class MenuCallsOfViews final : public view::MenuCalls {
public:
    void playSe(std::int32_t index) override { MenuSoundPlayer::instance().playSe(index); }
    bool isModalOpen() const override { return MenuApi::isModalOpen(); }
};

} // namespace
} // namespace mirel::app::menu

namespace mirel::app::krkrz {

KagWindows& KagWindows::installed()
{
    static menu::MenuWindows windows;
    return windows;
}

} // namespace mirel::app::krkrz

namespace mirel::app::view {

MenuCalls& MenuCalls::installed()
{
    static menu::MenuCallsOfViews calls;
    return calls;
}

} // namespace mirel::app::view
