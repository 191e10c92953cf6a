#include "game/app/menu/MenuBase.h"

#include <cstddef>
#include <utility>

#include "dravel/fw/input/Input.h"
#include "game/app/input/GameKeyMap.h"

namespace mirel::app::menu {

MenuBase::MenuBase(std::string layoutName) : layoutName_(std::move(layoutName)) {}

MenuBase::~MenuBase() = default;

void MenuBase::attachLayout(tvn::gui::GuiMenu* layout)
{
    if (layout_ == nullptr) {
        layout_ = layout;
    }
}

void MenuBase::closeOnCancel()
{
    const dravel::fw::input::Input* input = dravel::fw::input::Input::getInstance();
    const int action = input::GameKeyMap::currentCancelAction();
    if (input != nullptr && static_cast<std::size_t>(action) < input->actionTable().size() &&
        input->isActionTrigger(action) != 0) {
        closeRequest = true;
    }
}

void MenuBase::releaseLayout()
{
    layout_ = nullptr;
    open_ = false;
    closing_ = false;
}

} // namespace mirel::app::menu
