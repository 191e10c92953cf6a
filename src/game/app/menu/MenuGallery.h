#pragma once
// The gallery's entry page: a column of eight buttons, one a sub-gallery.
// The page shows the buttons the progress (or a debug switch) opens, closes
// them up from the top, keeps the decided button's "select" marker while
// its sub-gallery runs and plays the focus sound. It opens nothing itself:
// the hosting frame (the title or the gallery scene) reads the decided
// flag word and opens the page the button names.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "game/app/menu/MenuBase.h"
#include "game/app/menu/MenuFocusView.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"

namespace tvn::gui {
class IGuiElement;
}

namespace mirel::app::menu {

// The flag word's values: 0x1 the cursor reached a button (no page), then
// one a sub-gallery in button order.
enum GalleryRequest : std::uint32_t {
    kGalleryRequestCursor = 0x1,
    kGalleryRequestPicture = 0x2,
    kGalleryRequestMovie = 0x4,
    kGalleryRequestMusic = 0x8,
    kGalleryRequestFlowchart = 0x10,
    kGalleryRequestTalvek = 0x20,
    kGalleryRequestWeapon = 0x40,
    kGalleryRequestEndingList = 0x80,
    kGalleryRequestLibrary = 0x100,
};

class MenuGallery : public MenuBase, public tvn::gui::IGuiButtonBehavior, public tvn::gui::IGuiAnimationBehavior {
public:
    // A back release counts only this soon after its press.
    static constexpr float kGuardSeconds = kInputGuardSeconds;

    MenuGallery() : MenuBase("gallery") {}
    ~MenuGallery() override;

    void onLoaded() override;
    void onSetup() override;
    void onTerm() override;
    void setLocalizedTextures(bool on) override;

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonSignal(tvn::gui::GuiNode* button, const orlet::OlQID& signal);
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    // The view's focus-change handler.
    void onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next);

    // Hides the decided button's "select" marker and forgets the button.
    void clearSelect();
    // Focuses "btn_" + name and shows its "select" marker (the hosts coming
    // back from a scene started from the flowchart or the ending list).
    void focusButton(const std::string& name);
    void setInputEnabled(bool enabled);

    // --- what the host reads ------------------------------------------------
    std::uint32_t selectFlags() const { return selectflags_; }
    void clearSelectFlags() { selectflags_ = 0; }
    // Raised by a decision; the host clears it every update.
    bool decided() const { return decided_; }
    void clearDecided() { decided_ = false; }
    tvn::gui::GuiNode* selectNode() const { return selectnode_; }
    // Seconds since the last press on the page; the host keeps it.
    float guardTime = 0.0f;

private:
    tvn::gui::GuiNode* menuRoot() const;
    void showMarkers(tvn::gui::GuiNode* under, const char* marker, bool shown);
    void layOutButtons(tvn::gui::GuiNode& root);
    void attachView();
    void setBehaviors(bool on);

    std::uint32_t selectflags_ = 0;
    tvn::gui::GuiNode* selectnode_ = nullptr;
    bool decided_ = false;
    bool mutefocussound_ = false;
    std::vector<std::pair<float, float>> menuposlist_;
    MenuFocusView view_;
    bool behaviorsOn_ = false;
};

} // namespace mirel::app::menu
