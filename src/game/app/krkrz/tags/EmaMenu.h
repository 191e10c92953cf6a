#pragma once
// The shrine's votive-plaque shop: a fixed table of 40 plaques, each offered
// when its conditions hold, shown as KAG buttons in an eight-by-five grid
// with a back button below; keys and pad move a focus over the grid, a
// click on a plaque not yet owned asks for confirmation and takes its price
// from the pocket money. The shrine object owns the menu, fills its lists at
// "initjinja" and routes the input to it while it is open.
//
// EmaMenu.cpp: the table, the unlock test, opening, the grid and its
// neighbours; EmaMenu_input.cpp: the focus, the clicks and the purchase.
// Main thread only.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlMemory.h"

namespace mirel::app::krkrz {

class KAGLayer;
class KagJinjaObject;
class KagScenario;
struct KagExecContext;

struct EmaPlaque {
    std::vector<std::string> unlockLabels_; // conditions; all must hold
    std::vector<std::string> images_;       // pictures shown in order
    std::int32_t price_ = 0;                // yen
};

// One cell of the grid; neighbours are slot indexes.
struct EmaButtonSlot {
    std::shared_ptr<KAGLayer> button_; // null for an empty cell
    std::int32_t plaque_ = -1;
    std::int32_t slot_ = -1;
    std::int32_t right_ = -1;
    std::int32_t left_ = -1;
    std::int32_t down_ = -1;
    std::int32_t up_ = -1;
    float x_ = 0.0f;
    float y_ = 0.0f;
};

// The raw input codes' triggers of one frame, as the shop reads them.
struct EmaKeys {
    bool left = false;
    bool right = false;
    bool up = false;
    bool down = false;
    bool decide = false;

    // Left 15/123/150, right 17/121/151, up 16/120/152, down 18/122/153,
    // decide 3/126.
    static EmaKeys fromInput();
};

class EmaMenu : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    static constexpr std::int32_t kPlaqueCount = 40;
    static constexpr std::int32_t kColumns = 8;
    static constexpr std::int32_t kRows = 5;

    // Where a plaque's button stands: its grid slot and screen position.
    struct Place {
        std::int32_t slot;
        std::int32_t x;
        std::int32_t y;
    };
    static Place placeOf(std::int32_t plaque);

    EmaMenu();
    virtual ~EmaMenu();

    const std::vector<EmaPlaque>& plaques() const { return plaques_; }
    void setSceneLabels(std::vector<std::string> labels) { sceneLabels_ = std::move(labels); }
    void setBought(std::vector<std::int32_t> bought) { bought_ = std::move(bought); }
    const std::vector<std::int32_t>& bought() const { return bought_; }
    // The plaque's conditions against the scene labels and the plaques
    // bought.
    bool isUnlocked(std::int32_t plaque) const;

    // "showemabg": the background for the shrine's time of day, put up once;
    // false while it loads.
    bool showEmaBackground(KagExecContext* context, KagJinjaObject* shrine);
    // "showemamenu": the back button to `target`, then the plaque buttons
    // to `disp`; false until all are made.
    bool open(KagScenario& scenario, KagExecContext* context, KagJinjaObject* shrine, const std::string& target,
              const std::string& disp);
    // The selection state, the templates and the grid let go.
    void close();

    // A click on a plaque button (the "s" tag's callback): 1 lets the jump
    // go, 0 asks again next frame (a purchase select is open), -1 drops it.
    std::int32_t onPlaqueButton(const std::shared_ptr<KAGLayer>& button);
    // One step of keys and pad; the focused button after it, or null.
    std::shared_ptr<KAGLayer> handleInput();
    std::shared_ptr<KAGLayer> handleInput(const EmaKeys& triggered);

    const std::vector<std::string>& currentImages() const { return currentImages_; }
    const std::string& currentScript() const { return currentScript_; }
    const std::array<EmaButtonSlot, kPlaqueCount>& slots() const { return slots_; }
    std::int32_t selectId() const { return selectId_; }

private:
    bool loadButtonTemplates(KagExecContext* context);
    void buildButtons(KagExecContext* context, const std::string& disp);
    void buildNeighbours();
    void releaseSlots();
    bool isBought(std::int32_t plaque) const;
    void openPurchaseSelect();
    void closePurchaseSelect();
    // The grid's lowest and highest filled slots, -1 without buttons.
    std::int32_t firstSlot() const;
    std::int32_t lastSlot() const;

    std::vector<EmaPlaque> plaques_;
    std::vector<std::string> currentImages_;
    std::string currentScript_;
    std::vector<std::string> sceneLabels_;
    std::vector<std::int32_t> bought_;
    std::int32_t selectId_ = 0;
    std::int32_t selected_ = -1;
    KagJinjaObject* shrine_ = nullptr;
    bool backgroundShown_ = false;
    bool backButtonMade_ = false;
    bool buttonsBuilt_ = false;
    std::array<std::shared_ptr<KAGLayer>, 2> templates_;
    std::array<EmaButtonSlot, kPlaqueCount> slots_;
    std::int32_t refocus_ = -1;
    // Held state of the four directions for their rising edges.
    std::array<bool, 4> held_{};
};

} // namespace mirel::app::krkrz
