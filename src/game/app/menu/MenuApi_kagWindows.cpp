// The KAG runtime's face onto the game's windows: the scenario and the tags
// open, poll and close their selects and dialogs through MenuApi.
#include "game/app/krkrz/module/KagWindows.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuObject.h"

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

} // namespace
} // namespace mirel::app::menu

namespace mirel::app::krkrz {

KagWindows& KagWindows::installed()
{
    static menu::MenuWindows windows;
    return windows;
}

} // namespace mirel::app::krkrz
