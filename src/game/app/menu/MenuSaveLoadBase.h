#pragma once
// The slot list the save and load menus share: one list item per slot of
// the save manager, filled five at once and then one a frame behind the
// waiting mark, each slot's picture loaded one request at a time across
// every save and load menu, the list rebuilt after a save (refresh) or a
// deletion, and the deletion itself with its question and its notice. What
// an item shows and what a pick does belong to MenuSave and MenuLoad; the
// owning frames read the pick and run the save or the load.
//
// Sources: MenuSaveLoadBase.cpp (set-up, input, the step machine and the
// refresh), MenuSaveLoadBase_pictures.cpp (the picture machine),
// MenuSaveLoadBase_delete.cpp (the deletion steps), MenuSaveLoadBase_items.cpp
// (the texts every item with a save shows).
#include <cstdint>
#include <memory>
#include <vector>

#include "game/app/menu/MenuBase.h"
#include "game/app/saveload/SaveloadManager.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiListComponent.h"

namespace dravel::fw::view {
class View;
}

namespace mirel::app::menu {

class MenuSaveLoadBase : public MenuBase,
                         public tvn::gui::IGuiButtonBehavior,
                         public tvn::gui::IGuiListBehavior,
                         public tvn::gui::IGuiAnimationBehavior {
public:
    // The slot picture the save manager hands over: 480 x 270 RGBA.
    static constexpr std::int32_t kPictureWidth = 480;
    static constexpr std::int32_t kPictureHeight = 270;
    static constexpr std::int32_t kPictureBytes = kPictureWidth * kPictureHeight * 4;
    // Items filled on the first frame; one a frame after them.
    static constexpr std::int32_t kFirstFill = 5;
    // Completed checks without a picture after which an item gives up.
    static constexpr std::int32_t kPictureAttempts = 5;
    static constexpr std::int32_t kTypeAutosave = 0;
    static constexpr std::int32_t kTypeQuickSave = 1;
    static constexpr std::int32_t kTypeSlot = 2;
    // The delete key's game action.
    static constexpr int kDeleteAction = 4;

    // One item node's picture.
    struct SlotPicture {
        std::int32_t index = -1;
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
        std::unique_ptr<std::uint8_t[]> pixels;
        std::int32_t width = 0;
        std::int32_t height = 0;
        tvn::gui::GuiNode* node = nullptr;
        void reset();
    };

    // The picture state of one slot item.
    class SavedataInfo {
    public:
        // Stages.
        static constexpr std::int32_t kNoSave = 0;
        static constexpr std::int32_t kNewSave = 1;
        static constexpr std::int32_t kHasSave = 2;
        static constexpr std::int32_t kPictureShown = 3;
        static constexpr std::int32_t kRebuilt = 4;

        SavedataInfo() = default;
        // Releases the slot's picture in the save manager.
        virtual ~SavedataInfo();
        SavedataInfo(const SavedataInfo&) = delete;
        SavedataInfo& operator=(const SavedataInfo&) = delete;

        SlotPicture* holder = nullptr;
        std::int32_t loadState = 0;
        bool wantsPicture = false;
        std::int32_t attempts = 0;
        std::int32_t slot = -1;
        std::int32_t type = kTypeSlot;
        std::int32_t stage = kNoSave;
        bool pictureShown = false;
    };

    struct SlotItem {
        std::shared_ptr<SavedataInfo> info;
        bool hasData = false;
        saveload::GameDataInfo data;
        std::int32_t type = kTypeSlot;
        std::int32_t slot = -1;
    };

    explicit MenuSaveLoadBase(const char* layoutName) : MenuBase(layoutName) {}
    ~MenuSaveLoadBase() override;

    void onSetup() override;
    void onHook() override { opened_ = true; }
    void onTerm() override;
    void setLocalizedTextures(bool on) override;
    bool isOpen() const override { return holdOpen || MenuBase::isOpen(); }
    // Only a back release within the input guard is handled: it presses the
    // menu's own "to_back" (or, with "debug_test_delete_savedata", marks the
    // pick as a deletion).
    bool onInputEnd(std::int32_t count, std::int32_t type) override;
    // The frames' cancel key closes the list only while it is idle: a
    // deletion's question takes the key itself.
    void closeOnCancel() override;

    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonClicked(const orlet::OlQID& param);
    void onItemCreated(tvn::gui::ListItemComponentNode* item) override;
    void onItemClicked(tvn::gui::ListItemComponentNode* item) override;
    void onCursorMoved(tvn::gui::GuiNode* event, std::int32_t index) override;
    void onEndAnimation(tvn::gui::IGuiNode* node, const orlet::OlQID& label) override;
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}

    // The step machine; the owner calls it once a frame while shown.
    void update(float dt);
    // Fills every item node at once.
    void setupList();
    // Finishes the in-flight picture request; true while one is in flight.
    bool updateThumbnailLoad();
    // The shared picture-request-in-flight flag.
    static bool pictureRequestInFlight();
    // The debug lines of a list's saves: "get gamedatalist size=%d", then
    // "gemedata[%d] = contextnum %d" for each (spelled as the logs have it).
    static void logGameDataList(const saveload::SaveloadManager& saves);

    // The picked item (the derived menus set it), read by the owners.
    std::int32_t chosenSlot = -1;
    std::int32_t chosenIndex = -1;
    std::int32_t chosenType = kTypeSlot;
    // Set together by the story frame after a save, so the list shows it.
    bool refreshRequest = false;
    bool holdOpen = false;
    // The slot (context) a deletion removes; -1 none.
    std::int32_t deletionTarget = -1;
    // The refresh asked for has run.
    bool refreshed() const { return !refreshRequest && !holdOpen; }

    // Read by tests and tools.
    std::int32_t step() const { return step_; }
    std::int32_t itemsFilled() const { return itemsFilled_; }
    const std::vector<SlotItem>& items() const { return items_; }
    std::int32_t focusedIndex() const { return focusedIndex_; }

protected:
    static constexpr std::int32_t kStepFirst = 0;
    static constexpr std::int32_t kStepFilling = 1;
    static constexpr std::int32_t kStepIdle = 2;
    static constexpr std::int32_t kStepDelete = 12;
    // UI sounds: "se01_decide", "se02_cancel", "se09_error",
    // "se14_decide_title", "se15_btnon".
    static constexpr std::int32_t kSeDecide = 0;
    static constexpr std::int32_t kSeCancel = 1;
    static constexpr std::int32_t kSeError = 8;
    static constexpr std::int32_t kSeTitleDecide = 13;
    static constexpr std::int32_t kSeFocus = 14;

    // Builds items_ from the save manager; the count of items.
    virtual std::int32_t initListInfo(bool refresh) = 0;
    // Shows item `index` in its list node.
    virtual void setupListItem(tvn::gui::GuiNode* node, std::int32_t index) = 0;
    // The derived menu's pick (or deletion request) of item `index`.
    virtual void onItemDecided(std::int32_t index) = 0;

    // Resets the picture array to one entry per item (initListInfo's start).
    void resetPictures(std::size_t count);
    // What every item shows before its texts: its picture slot is bound to
    // the node, "txt_no" and "focus" hidden, the placeholder picture; false
    // when the item has no save (only the new-save entry).
    void bindItem(tvn::gui::GuiNode* node, std::int32_t index);
    // The title, comment, time and route icon of an item with a save.
    static void showSaveTexts(tvn::gui::GuiNode* node, const saveload::GameDataInfo& data);
    // Takes and resets the delete-key index and (with the debug switch) the
    // debug action code: true when the pick is a deletion request.
    bool takeDeletionRequest();
    void setInputEnabled(bool enabled);
    // What the derived menus' set-ups differ in.
    struct ListSetup {
        std::int32_t itemNodes;
        bool titleShown;
        const char* viewName;
        const char* listName;
        const char* itemName;
    };
    // The derived menus' onSetup: the list under "menu_root" gets its item
    // nodes, then the base set-up, "menu_title", the key-guide signals, and
    // the view's input filter and focus handler with the focus on the first
    // item (or the list).
    void openList(const ListSetup& setup);
    // The derived menus' close: input back on, no slot, type 2.
    void endPick();
    // Saves and loads picked with the decide sound of the title or the story.
    static void playPickSound();

    std::vector<SlotItem> items_;
    bool firstFocus_ = false;
    bool listHasFocus_ = false;

private:
    void preSetupList();
    void fillItem(std::int32_t index);
    void runPictureMachines();
    // A list closed with its request in flight gives the shared turn back,
    // or no list would load a picture again.
    void releasePictureRequest();
    void runPictureMachine(SavedataInfo& info);
    void applyPicture(SavedataInfo& info, const dravel::fw::db::ThumbnailInfo* record);
    bool everyPictureSettled() const;
    std::int32_t listNodeCount();
    void attachView(const ListSetup& setup, tvn::gui::GuiNode* target);
    void detachView();
    void updateIdle();
    void updateRefresh();
    // Keeps the shown textures while the list is built again.
    void rebuildList();
    // The deletion steps; true once done.
    bool updateDeletion();
    // A list closed mid-deletion forgets it and gives back the input it
    // locked, so the next opening starts clean.
    void abandonDeletion();
    virtual bool inputFiltered() const = 0;

    std::vector<SlotPicture> pictures_;
    std::vector<SlotPicture> previousPictures_;
    tvn::gui::IGuiListComponent* list_ = nullptr;
    std::shared_ptr<dravel::fw::view::View> view_;
    std::int32_t step_ = kStepFirst;
    std::int32_t itemsFilled_ = 0;
    std::int32_t deletionStep_ = 0;
    std::int32_t dialogId_ = 0;
    std::int32_t debugActionCode_ = 0;
    std::int32_t deleteKeyIndex_ = -1;
    std::int32_t focusedIndex_ = -1;
    bool opened_ = false;
    bool behaviorsOn_ = false;
    bool inputEnabled_ = false;
};

} // namespace mirel::app::menu
