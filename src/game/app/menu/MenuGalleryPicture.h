#pragma once
// The picture gallery: a tab a category of event pictures, a thumbnail list
// per tab whose entries load one at a time, a variant list for a picture
// with several versions, and the full-screen viewer that crops, zooms,
// scrolls and pages through the open versions of the category.
//
// Sections: MenuGalleryPicture.cpp (set-up, tabs, lists, tear-down),
// MenuGalleryPicture_slot.cpp (a picture slot's load life cycle),
// MenuGalleryPicture_viewer.cpp (the viewer's steps and its input).
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/app/menu/MenuFocusView.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "game/app/menu/PictureCatalog.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiButtonSetComponent.h"
#include "tvn/gui/IGuiCollisionBehavior.h"
#include "tvn/gui/IGuiListComponent.h"
#include "tvn/gui/IGuiTabComponent.h"

namespace tvn::gui {
class GuiNode;
class IGuiElement;
class IGuiScrollviewComponent;
} // namespace tvn::gui
namespace mirel::app::loader {
struct FileImage;
}

namespace mirel::app::menu {

class MenuGalleryPicture : public MenuGalleryPage,
                           public tvn::gui::IGuiButtonBehavior,
                           public tvn::gui::IGuiButtonSetBehavior,
                           public tvn::gui::IGuiTabBehavior,
                           public tvn::gui::IGuiListBehavior,
                           public tvn::gui::IGuiAnimationBehavior,
                           public tvn::gui::IGuiCollisionBehavior {
public:
    // One picture slot: a thumbnail, a variant entry or the viewer's picture.
    class TexInfo : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
    public:
        static constexpr std::int32_t kIdle = 0;
        static constexpr std::int32_t kToRequest = 1;
        static constexpr std::int32_t kLoading = 2;
        static constexpr std::int32_t kReleasing = 3;

        TexInfo() = default;
        virtual ~TexInfo();

        // At most one transition of the load state.
        void step();
        // Gives everything back at once.
        void clear();
        // "20_pic_01a" while loading, else "05_nodata_00a", on every
        // "img_thumbnail" of the entry.
        void setPlaceholder(bool loading);
        void applyThumbnail();

        std::shared_ptr<loader::FileImage> image;
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
        std::int32_t ldhandle = 0;
        std::unique_ptr<std::uint8_t[]> pixels;
        std::int32_t width = 0;
        std::int32_t height = 0;
        std::int32_t state = kIdle;
        bool request = false;
        std::int32_t id = 0;
        tvn::gui::GuiNode* element = nullptr;
        bool full = false;
        // The loader finished the request without a picture: the slot shows
        // "no data" and asks no more.
        bool failed = false;
    };

    static constexpr float kSignalSeconds = 3.0f;

    MenuGalleryPicture();
    ~MenuGalleryPicture() override;

    void onLoaded() override;
    void onSetup() override;
    void onTerm() override;
    void setLocalizedTextures(bool on) override;
    // The cancel key on the lists is the back button (the variant list
    // closes first, then the page); the viewer reads its own keys.
    void closeOnCancel() override;

    // The per-frame step machine.
    void update(float dt) override;

    // --- host input ---------------------------------------------------------------
    // A touch press: restarts the tap timer and, while the viewer shows,
    // keeps the press point; true when the press was taken.
    bool onTouchPress(std::int32_t x, std::int32_t y);
    // A release (kind 2 decide, 8 back); true when taken.
    bool onTouch(std::int32_t x, std::int32_t y, std::int32_t count, std::int32_t kind);
    bool onTouchMoveAll(const std::int32_t* xs, const std::int32_t* ys, std::int32_t count);

    // --- behaviours -----------------------------------------------------------------
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonSignal(const orlet::OlQID& signal);
    void onButtonSetChanged(tvn::gui::IGuiNode* set, std::int32_t oldIndex, std::int32_t newIndex) override;
    void onItemCreated(tvn::gui::ListItemComponentNode* item) override;
    void onItemClicked(tvn::gui::ListItemComponentNode* item) override;
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}
    void onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next);

    // --- what the host and the checks read ----------------------------------------
    std::int32_t step() const { return step_; }
    std::int32_t showId() const { return showid_; }
    std::int32_t selectIndex() const { return selectindex_; }
    std::int32_t sabunIndex() const { return sabunindex_; }
    std::int32_t category() const { return category_; }
    const std::vector<std::int32_t>& categoryList() const { return categorylist_; }
    // The first tab the last set-up chose.
    std::int32_t firstTab() const { return firsttab_; }
    // The slots of the current page and of the variant list (null while
    // closed), and the viewer's picture.
    const TexInfo* pageSlot(std::int32_t index) const;
    std::int32_t pageSlotCount() const;
    const TexInfo* variantSlot(std::int32_t index) const;
    const TexInfo* fullInfo() const { return fullinfo_; }
    bool viewerShown() const { return fullview_ != nullptr; }
    bool inputLocked() const { return inputlocked_; }
    float signalTime() const { return signaltime_; }

    // Viewer operations (MenuGalleryPicture_viewer.cpp).
    void showFullView();
    void buildFullTexture();
    void hideFullView();
    void selectPictureInList(std::int32_t id);

private:
    struct SlotArray {
        std::unique_ptr<TexInfo[]> slots;
        std::int32_t count = 0;
    };
    enum class ViewerInput { kNothing, kClose, kPrevious, kNext };

    void setBehaviors(bool on);
    void setUpTabs(tvn::gui::GuiNode* root);
    void selectCategory(std::int32_t tab);
    void setThumbnailListEnabled(bool enabled);
    void openVariantList(bool moveFocus);
    void closeVariantList(bool moveFocus);
    void decideThumbnail(std::int32_t index);
    void decideVariant(std::int32_t index);
    void stepSlots(float dt);
    void clearSlotCache();
    tvn::gui::GuiNode* pageNode(std::int32_t tab) const;
    const picture::Row* selectedRow() const;
    void focusEntry(const char* view, tvn::gui::IGuiListComponent* list, std::int32_t index);
    void lockInput(bool locked);
    static void changeView(const char* name);

    // Viewer steps.
    void openViewer();
    void stepNewPicture();
    void stepWaitPicture();
    void stepViewing(float dt);
    void stepPage(std::int32_t direction);
    void stepClose();
    void stepWaitRelease();
    ViewerInput readSingleLayout();
    ViewerInput readViewerPad();
    void zoom(std::int32_t operation);
    void removeClone(tvn::gui::IGuiScrollviewComponent*& view);
    void showSignals(const char* shown, bool wide);

    std::vector<std::int32_t> categorylist_;
    picture::PicturePages pages_;
    std::int32_t selectindex_ = -1;
    std::int32_t sabunindex_ = -1;
    std::int32_t showid_ = -1;
    TexInfo* fullinfo_ = nullptr;
    TexInfo* prevfullinfo_ = nullptr;
    SlotArray* texinfo_ = nullptr;
    std::map<std::int32_t, SlotArray> texinfocache_;
    std::unique_ptr<TexInfo[]> sabuninfo_;
    std::int32_t sabuncount_ = 0;
    std::int32_t count_ = 0;
    std::int32_t category_ = -1;
    std::int32_t firsttab_ = 0;
    tvn::gui::IGuiListComponent* thumblist_ = nullptr;
    tvn::gui::IGuiListComponent* sabunlist_ = nullptr;
    bool mutefocussound_ = false;
    std::int32_t step_ = 0;
    tvn::gui::IGuiScrollviewComponent* fullview_ = nullptr;
    tvn::gui::IGuiScrollviewComponent* prevfullview_ = nullptr;
    tvn::gui::GuiNode* picturebase_ = nullptr;
    tvn::gui::GuiNode* pictureorigin_ = nullptr;
    bool taprequest_ = false;
    bool backrequest_ = false;
    float touchtime_ = 0.0f;
    std::int32_t touchpos_[2] = {0, 0};
    float signaltime_ = 0.0f;
    bool inputlocked_ = false;
    bool behaviorsOn_ = false;
    // The set-up's own choice of tab is no change by the reader.
    bool settingUp_ = false;
    MenuFocusView pictureView_;
    MenuFocusView sabunView_;
};

} // namespace mirel::app::menu
