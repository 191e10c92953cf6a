#include "game/app/menu/MenuBase.h"

#include <utility>

namespace mirel::app::menu {

MenuBase::MenuBase(std::string layoutName) : layoutName_(std::move(layoutName)) {}

MenuBase::~MenuBase() = default;

void MenuBase::attachLayout(tvn::gui::GuiMenu* layout)
{
    if (layout_ == nullptr) {
        layout_ = layout;
    }
}

void MenuBase::releaseLayout()
{
    layout_ = nullptr;
    open_ = false;
    closing_ = false;
}

} // namespace mirel::app::menu
