#pragma once
// The staff roll of an ending: one layout whose "menu_root" nodes carry the
// roll's animation. The menu holds the animation paused from set-up until
// the ending frame resumes it, and notes when it has passed its "end" label.
// Each subclass only names its layout, "endroll0" to "endroll5".
#include <cstdint>
#include <string>

#include "game/app/menu/MenuBase.h"
#include "orlet/OlQID.h"
#include "tvn/gui/IGuiAnimationBehavior.h"

namespace mirel::app::menu {

class MenuEndRole : public MenuBase, public tvn::gui::IGuiAnimationBehavior {
public:
    ~MenuEndRole() override;

    // The layout name id, made on the first call and kept.
    const orlet::OlQID& layoutId();

    // Each time the layout opens: listens to the timelines of its
    // "menu_root" nodes and pauses the roll.
    void onSetup() override;
    // The layout closed: stops listening; the roll counts as not finished.
    void onTerm() override;

    void pauseRoll();
    void resumeRoll();
    // The roll's animation has passed its "end" label.
    bool isRollFinished() const { return rollFinished_; }

    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationMessage(tvn::gui::IGuiNode* node, const orlet::OlQID& messageType, const char* text) override;

protected:
    explicit MenuEndRole(const char* layoutName);

private:
    void setRollPaused(bool paused);
    void setListening(bool listening);

    orlet::OlQID layoutId_;
    bool rollFinished_ = false;
    bool listening_ = false;
};

// One class a roll, as the ending frame holds them by value.
class MenuEndRole0 final : public MenuEndRole {
public:
    MenuEndRole0() : MenuEndRole("endroll0") {}
};
class MenuEndRole1 final : public MenuEndRole {
public:
    MenuEndRole1() : MenuEndRole("endroll1") {}
};
class MenuEndRole2 final : public MenuEndRole {
public:
    MenuEndRole2() : MenuEndRole("endroll2") {}
};
class MenuEndRole3 final : public MenuEndRole {
public:
    MenuEndRole3() : MenuEndRole("endroll3") {}
};
class MenuEndRole4 final : public MenuEndRole {
public:
    MenuEndRole4() : MenuEndRole("endroll4") {}
};
class MenuEndRole5 final : public MenuEndRole {
public:
    MenuEndRole5() : MenuEndRole("endroll5") {}
};

} // namespace mirel::app::menu
