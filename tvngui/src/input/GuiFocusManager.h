#pragma once
// The pad and keyboard focus of one GUI manager: one collision node at a time
// holds the cursor focus; the directional buttons move it to a neighbour,
// decide presses it as a touch would, and cancel hands control to the decide
// list (a stack of default actions). Lists, scroll views, sliders and
// attachment lists have navigation states of their own, and a drawn cursor
// follows the focus.
//
// Sources: GuiFocusManager.cpp (lists, focus stack, decide list, widgets),
// GuiFocusManager_update.cpp (the frame step and the Normal and Decide
// handlers), GuiFocusManager_move.cpp (movement and candidates),
// GuiFocusManager_lists.cpp (list, slider and attachment-list navigation),
// GuiFocusManager_cursor.cpp (the drawn cursor and its placement).
#include <array>
#include <cstdint>
#include <vector>

#include "tvn/gui/IGuiSystem.h"

namespace tvn::gui {

class GuiCursor;
class GuiServices;
class GuiNode;
class IGuiNode;
class CollisionNode;
class WidgetNode;
class ListComponentNode;
class ListItemComponentNode;
enum class FocusDirection : std::uint8_t;
struct TouchRecord;

// A focus to set or to return to. Scope 1 limits every later focus search to
// the widget of the focused node; any other value limits nothing.
struct GuiFocusRequest {
    IGuiNode* element = nullptr; // not owned; null: no focus
    std::int32_t scope = 0;
};

// The current focus.
struct GuiFocusRecord {
    IGuiNode* element = nullptr;
    std::int32_t scope = 0;
    GuiNode* node = nullptr;      // the focused collision node
    GuiNode* component = nullptr; // decides how the focus behaves (see mode)
    ListComponentNode* list = nullptr;
    // 0 plain, 1 button hit area, 2 inside a slider, 3 directly inside a
    // scroll view, 4 inside a list item, 5 directly inside an attachment list.
    std::int32_t mode = 0;
};

enum class GuiFocusState : std::int32_t { Normal, List, AttachmentList, SliderDrag, Decide };

// Saved and restored as one block by the cursor placement.
struct GuiFocusFlags {
    std::uint8_t cursorActive = 0; // the cursor is in use this frame
    std::uint8_t cursorMoving = 0; // still travelling: decide and cancel wait
    std::uint8_t focusChanged = 0; // set by setFocus, the cursor not yet told
    std::uint8_t cursorEnabled = 1;
    std::uint8_t suspended = 0;       // an earlier manager owns the cursor
    std::uint8_t placedMode = 0;      // the host placed the cursor
    std::uint8_t inputWasEnabled = 0; // cursor input at the end of last frame
    std::uint8_t spare0 = 0;
    std::uint8_t stickScrollDisabled = 0;
    std::uint8_t fadeRestart = 0;
    std::array<std::uint8_t, 6> spare{};
};
static_assert(sizeof(GuiFocusFlags) == 16);

// The host's request to place the drawn cursor: the cursor move record.
struct GuiCursorRequest : CursorMove {};

// Four rows of four floats, the fourth row the translation.
using GuiCursorMatrix = std::array<std::array<float, 4>, 4>;

class GuiFocusManager {
public:
    explicit GuiFocusManager(GuiServices& manager);
    ~GuiFocusManager();
    GuiFocusManager(const GuiFocusManager&) = delete;
    GuiFocusManager& operator=(const GuiFocusManager&) = delete;

    // --- Candidates ---------------------------------------------------------
    // Called by a collision node's register; only nodes that can hold a
    // cursor focus are kept.
    void addSystemCollision(CollisionNode* node);
    // Called by a collision node's unregister.
    void removeSystemCollision(CollisionNode* node);
    // Called by a collision node's destructor: the node leaves every list.
    void removeCollision(CollisionNode* node);
    void addUserCollision(IGuiNode* element);
    void removeUserCollision(IGuiNode* element);
    void clearUserCollisions();
    void setElementInputMask(std::uint32_t bits, IGuiNode* element);

    // --- Focus ---------------------------------------------------------------
    IGuiNode* getFocusedElement() const { return focus_.element; }
    void setFocus(GuiFocusRequest request);
    // Remembers the focus from before on the focus stack, then setFocus.
    void setFocusRemembering(GuiFocusRequest request);
    void refreshFocus();
    void resetFocus();
    void restoreFocus();

    // --- Widgets -------------------------------------------------------------
    // A widget has opened: the focus moves into it.
    void pushFocusWidget(WidgetNode* widget);
    // On while the widget's opening animation runs.
    void setReserved(WidgetNode* widget, bool on);
    void removeFocusWidget(WidgetNode* widget);

    // --- Decide list ---------------------------------------------------------
    void addDecideElement(IGuiNode* element);
    void removeDecideElement(IGuiNode* element);
    CollisionNode* getDecideTop() const;
    bool isBusy() const;
    void leaveDecide();
    void setStickScrollEnabled(bool enabled) { flags_.stickScrollDisabled = enabled ? 0 : 1; }
    // The GUI manager's focus-cursor switch.
    bool isCursorEnabled() const { return flags_.cursorEnabled != 0; }
    void setCursorEnabled(bool enabled) { flags_.cursorEnabled = enabled ? 1 : 0; }

    // --- Drawn cursor --------------------------------------------------------
    void moveCursor(const CursorMove& move);
    void restoreCursorMode();
    const GuiCursorMatrix& getCursorMatrix() const { return cursorTarget_; }
    void setCursorOpacity(float opacity);
    // Puts the cursor on the focus at once, with no travel.
    void snapCursor();

    // --- Frame ---------------------------------------------------------------
    // Answers whether the candidate list holds a focus target.
    bool syncWithSystem(bool earlierHasTargets, bool earlierPlacedMode);
    void update(float dt);
    void updateCursor(float dt);
    void dumpCounts() const;

    // --- State, for the GUI manager, tools and tests -------------------------
    GuiFocusState getState() const { return state_; }
    const GuiFocusRecord& getFocusRecord() const { return focus_; }
    const GuiFocusFlags& getFlags() const { return flags_; }
    bool isSuspended() const { return flags_.suspended != 0; }
    bool isPlacedMode() const { return flags_.placedMode != 0; }
    const std::vector<CollisionNode*>& getSystemCollisions() const { return systemCollisions_; }
    const std::vector<CollisionNode*>& getUserCollisions() const { return userCollisions_; }
    const std::vector<GuiFocusRequest>& getFocusStack() const { return focusStack_; }
    const std::vector<WidgetNode*>& getFocusWidgets() const { return focusWidgets_; }
    const std::vector<WidgetNode*>& getReservedWidgets() const { return reservedWidgets_; }
    const std::vector<CollisionNode*>& getDecideCollisions() const { return decideCollisions_; }
    const GuiCursorMatrix& getCursorCurrent() const { return cursorCurrent_; }

private:
    // --- Focus record and states (GuiFocusManager.cpp) -----------------------
    bool hasCursor() const;
    // A collision node that passes isFocusable and, under scope 1, belongs to
    // the focused node's widget.
    bool isFocusTarget(const CollisionNode* node) const;
    // userCollisions when non-empty, else systemCollisions.
    const std::vector<CollisionNode*>& candidateList() const;
    // A copy of the candidate list in a reserved scratch vector.
    void copyCandidates(std::vector<CollisionNode*>& out) const;
    bool qualifiesForRegistration(const CollisionNode* node) const;
    void classifyFocus();
    void followModeWithState();
    void setFocusQuiet(GuiFocusRequest request);
    void clearFocus();
    // Moves the nodes' input-focus flag from the ancestors of `from` to
    // those of `to` (each may be null).
    static void passInputFocus(GuiNode* from, GuiNode* to);
    bool popFocusStack();

    // --- Frame step and handlers (GuiFocusManager_update.cpp) ----------------
    void keepOrFindFocus(float dt, bool& wait);
    void runStateHandler(float dt);
    void navigateNormal(float dt);
    void navigateDecide(float dt);
    std::uint32_t triggerMask() const;
    std::uint32_t releaseMask() const;
    std::uint32_t repeatMask() const;

    // --- Movement and candidates (GuiFocusManager_move.cpp) ------------------
    void moveUp();
    void moveDown();
    void moveLeft();
    void moveRight();
    std::vector<CollisionNode*> collectMoveCandidates();
    void collectScrollCandidates(GuiNode* scroll, std::vector<CollisionNode*>& out);
    IGuiNode* firstCandidate();
    IGuiNode* defaultFocusOfWidget(WidgetNode* widget);
    bool isUnobstructed();
    bool isUncovered(IGuiNode* element);
    bool isItemInView(ListItemComponentNode* item, ListComponentNode* list);
    bool isInShownListItem(CollisionNode* node);
    CollisionNode* resolveFocusNode(CollisionNode* node);
    void sendDown(GuiFocusRequest request);
    void sendClick(GuiFocusRequest request);
    void sendEnter(GuiFocusRequest request);
    void sendLeave(GuiFocusRequest request);
    CollisionNode* findUp(IGuiNode* current, const std::vector<CollisionNode*>& candidates, bool allowWrap);
    CollisionNode* findDown(IGuiNode* current, const std::vector<CollisionNode*>& candidates, bool allowWrap);
    CollisionNode* findLeft(IGuiNode* current, const std::vector<CollisionNode*>& candidates, bool allowWrap);
    CollisionNode* findRight(IGuiNode* current, const std::vector<CollisionNode*>& candidates, bool allowWrap);
    CollisionNode* findNearest(FocusDirection direction, IGuiNode* current,
                               const std::vector<CollisionNode*>& candidates, bool allowWrap);
    // The directional move on the button bit (1 up, 2 right, 4 down, 8 left).
    void moveFocus(FocusDirection direction, std::uint32_t bit);
    // Whether a visible collision node of equal or higher priority hides
    // `node` (see FocusSearch.h for the two forms).
    bool isCovered(CollisionNode* node, bool ignoreListItemCovers, bool ignoreOwnScrollers);

    // --- List, slider and attachment-list navigation (GuiFocusManager_lists.cpp)
    void navigateList(float dt);
    void dragSlider(float dt);
    void adjustAttachmentList(float dt);
    void enterScrollList();
    // The x of the slider thumb for its current value (for the decide press).
    float sliderThumbX() const;
    CollisionNode* listUp(IGuiNode* element, IGuiNode* element2);
    CollisionNode* listDown(IGuiNode* element, IGuiNode* element2);
    CollisionNode* listLeft(IGuiNode* element, IGuiNode* element2);
    CollisionNode* listRight(IGuiNode* element, IGuiNode* element2);
    CollisionNode* listMove(FocusDirection direction, IGuiNode* element, IGuiNode* element2);
    // The next item in the direction from `item`, taken from the item's list.
    CollisionNode* findItemFrom(FocusDirection direction, CollisionNode* node, ListItemComponentNode* item);
    CollisionNode* findItemBelow(CollisionNode* node, ListItemComponentNode* item, ListComponentNode* list,
                                 std::int32_t start, std::int32_t column, std::int32_t row);
    CollisionNode* findItemAbove(CollisionNode* node, ListItemComponentNode* item, ListComponentNode* list,
                                 std::int32_t start, std::int32_t column, std::int32_t row);
    CollisionNode* findItemLeft(CollisionNode* node, ListItemComponentNode* item, ListComponentNode* list,
                                std::int32_t start, std::int32_t row);
    CollisionNode* findItemRight(CollisionNode* node, ListItemComponentNode* item, ListComponentNode* list,
                                 std::int32_t start, std::int32_t row);
    // What item `candidate` offers to a focus on `node` moving in `direction`.
    CollisionNode* examineItem(FocusDirection direction, CollisionNode* node, ListItemComponentNode* candidate);
    bool listScrollOffset(std::array<float, 2>& offset, IGuiNode* element);
    void handleListIdle();
    void scrollListByStick(ListComponentNode* list, ListItemComponentNode* item, float sx, float sy);
    ListComponentNode* findListOf(const GuiFocusRecord& record) const;
    // Leave to the old focus, enter to `node`, setFocus on it with scope 0.
    void handFocusTo(CollisionNode* node);

    // --- Drawn cursor (GuiFocusManager_cursor.cpp) ---------------------------
    float cursorScale() const;
    void setCursorTarget(float scale);
    void moveCursorBy(float scale, float vx, float vy);
    void jumpCursor();
    void snapCursorToPlace();
    // update's focus-change step: the cursor travels to the new focus,
    // without a fade.
    void startCursorTravel();
    // One frame of glide, fade or rest toward cursorTarget.
    void stepCursor(GuiCursor& cursor, float dt);

    GuiServices& manager_;
    GuiFocusState state_ = GuiFocusState::Normal;
    std::vector<CollisionNode*> systemCollisions_;
    std::vector<CollisionNode*> userCollisions_;
    std::vector<GuiFocusRequest> focusStack_;
    GuiFocusRecord focus_;
    GuiCursorMatrix cursorTarget_{};
    std::vector<WidgetNode*> focusWidgets_;
    std::vector<WidgetNode*> reservedWidgets_;
    GuiCursorMatrix cursorCurrent_{};
    std::array<float, 4> moveStart_{};
    float refocusDelay_ = 0.0f;
    float fadeTime_ = 0.0f;
    float fadeElapsed_ = 0.0f;
    float fadeLevel_ = 1.0f;
    float cursorOpacity_ = 1.0f;
    GuiFocusFlags flags_;
    GuiFocusFlags savedFlags_;
    std::vector<CollisionNode*> decideCollisions_;
    std::int32_t placedX_ = 0;
    std::int32_t placedY_ = 0;
    // Scratch copies of the candidate list, kept so a resting frame does not
    // allocate.
    mutable std::vector<CollisionNode*> candidateCopy_;
};

} // namespace tvn::gui
