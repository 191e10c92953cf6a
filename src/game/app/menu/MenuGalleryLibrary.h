#pragma once
// The gallery's library page: the glossary entries of LIBRARY_DATA as a list
// of title pictures (each item as tall as its picture) and, for the decided
// entry, its text in a scroll view that takes the focus only when the text
// is longer than the view. The list's items are made on the menu's worker
// (MenuListWorkers.h) and filled at set-up.
#include <cstdint>
#include <utility>

#include "game/app/menu/MenuFocusView.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiListComponent.h"

namespace tvn::gui {
class GuiNode;
class IGuiElement;
} // namespace tvn::gui

namespace mirel::app::menu {

class MenuGalleryLibrary : public MenuGalleryPage,
                           public tvn::gui::IGuiButtonBehavior,
                           public tvn::gui::IGuiListBehavior,
                           public tvn::gui::IGuiAnimationBehavior {
public:
    // The title picture of an entry number and its pattern index: 1 to 53
    // in "libtxt01", 54 and above in "libtxt02".
    static std::pair<const char*, std::int32_t> titlePicture(std::int32_t id);

    MenuGalleryLibrary() : MenuGalleryPage("library") {}
    ~MenuGalleryLibrary() override;

    void onLoaded() override;
    void onSetup() override;
    void onTerm() override;
    void setLocalizedTextures(bool on) override;
    // The back key reaches the page as onInput; the per-update cancel check
    // would close the page past an open detail.
    void closeOnCancel() override {}

    // A key release (`pressed` presses of `key`): a quick back closes an
    // open detail first, else asks the page to close.
    bool onInput(std::int32_t pressed, std::int32_t key);
    bool onInput(bool back) override { return onInput(1, back ? kInputBack : kInputAny); }

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonSignal(const orlet::OlQID& signal);
    void onItemCreated(tvn::gui::ListItemComponentNode* item) override;
    void onItemClicked(tvn::gui::ListItemComponentNode* item) override;
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    void onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next);

    // The row position whose detail is open; -1 while closed.
    std::int32_t selectIndex() const { return selectindex_; }
    bool infoFocused() const { return infofocused_; }

private:
    void fillList();
    void fillItem(tvn::gui::GuiNode& item, std::int32_t number);
    void openDetail();
    void setDetailText(tvn::gui::GuiNode& info, const char* text);
    void closeDetail();
    tvn::gui::GuiNode* itemNode(std::int32_t index);
    void setBehaviors(bool on);
    void setInputEnabled(bool enabled);

    tvn::gui::GuiNode* rootnode_ = nullptr;
    tvn::gui::IGuiListComponent* list_ = nullptr;
    bool mutefocussound_ = false;
    bool infofocused_ = false;
    std::int32_t selectindex_ = -1;
    MenuFocusView view_;
    bool behaviorsOn_ = false;
};

} // namespace mirel::app::menu
