#pragma once
// The flowchart of scenes: every scene a button on one large chart, days as
// columns, routes as bands, lines and branch pieces between scenes that
// follow one another. This class knows the chart (tables, one record per
// scene, the line and branch nodes a worker thread files from the layout)
// and rebuilds its open state each time it opens (MenuFlowchart_setup.cpp).
//
// The reader moves a cursor ("focus_win") from scene to scene, reads the
// current scene's title and summary in the info panel, zooms and scrolls
// the chart, and confirms a scene: the story jumps there, the title and the
// gallery replay from there (the jump target in the game data).
//
// Sections: construction and the worker (MenuFlowchart.cpp), the layout
// walk (MenuFlowchart_load.cpp), the set-up (MenuFlowchart_setup.cpp), the
// first scene, pad neighbours, cursor and info panel (MenuFlowchart_nav.cpp),
// the per-frame input, the question and the view's hooks
// (MenuFlowchart_input.cpp), zoom, scrolling and the sticky labels
// (MenuFlowchart_zoom.cpp).
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/app/menu/FlowchartTables.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "orlet/OlQID.h"
#include "tvn/gui/IGuiAnimationBehavior.h"
#include "tvn/gui/IGuiButtonBehavior.h"
#include "tvn/gui/IGuiCollisionBehavior.h"

namespace tvn::gui {
class GuiNode;
class IGuiElement;
class IGuiScrollviewComponent;
} // namespace tvn::gui

namespace dravel::fw::view {
class View;
}

namespace mirel::app::timeline {
class TimelineManager;
}

namespace mirel::app::menu {

class MenuFlowchart : public MenuGalleryPage,
                      public tvn::gui::IGuiButtonBehavior,
                      public tvn::gui::IGuiCollisionBehavior,
                      public tvn::gui::IGuiAnimationBehavior {
public:
    // Pad directions, the order of `padKeys`.
    enum Direction : std::int32_t { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
    // Bits of the cursor flags.
    static constexpr std::int32_t kCursorOn = 0x1;
    static constexpr std::int32_t kCursorInView = 0x2;

    struct SceneEntry {
        bool open = false;
        bool shownLocked = false;
        bool registered = false;
        bool hasPadOverride = false;
        std::int32_t dayOffset = 0;
        std::int32_t orderIndex = 0;
        std::int32_t iconIndex = -1;
        tvn::gui::GuiNode* node = nullptr;
        std::int32_t centerX = 0;
        std::int32_t centerY = 0;
        std::int32_t route = 0;
        std::int32_t day = 0;
        std::int32_t index = 0;
        orlet::OlQID key;
        std::array<orlet::OlQID, 4> padKeys;
        std::array<SceneEntry*, 4> padOverride = {};
    };

    static constexpr std::size_t kRecordCount =
        static_cast<std::size_t>(flowtables::FLOW_ROUTE_MAX * flowtables::FLOW_DAY_MAX * flowtables::FLOW_INDEX_MAX);

    class FlowData {
    public:
        void clear();
        // The record of (route, day, index), at route × 731 + day × 43 +
        // index; null outside the chart.
        SceneEntry* at(std::int32_t route, std::int32_t day, std::int32_t index);
        const SceneEntry* at(std::int32_t route, std::int32_t day, std::int32_t index) const;
        // The record a scene key names; null for a key outside the chart.
        SceneEntry* find(std::string_view key);
        // Raises the maxima to cover (route, day, index) of the chart.
        void noteSeen(std::int32_t route, std::int32_t day, std::int32_t index);
        std::int32_t maxRoute() const { return maxRoute_; }
        std::int32_t maxDay(std::int32_t route) const { return maxDay_[static_cast<std::size_t>(route)]; }
        std::int32_t maxIndex(std::int32_t route, std::int32_t day) const
        {
            return maxIndex_[static_cast<std::size_t>(route)][static_cast<std::size_t>(day)];
        }

        // visit(entry) for every registered record: routes 0..maximum
        // route, days 0..maximum day of the route, indices 0..maximum index
        // of the route and day, bounds included.
        template <class Visit>
        void forEachScene(Visit&& visit)
        {
            for (std::int32_t r = 0; r <= maxRoute_; ++r) {
                for (std::int32_t d = 0; d <= maxDay(r); ++d) {
                    for (std::int32_t i = 0; i <= maxIndex(r, d); ++i) {
                        SceneEntry& entry = *at(r, d, i);
                        if (entry.registered) {
                            visit(entry);
                        }
                    }
                }
            }
        }

    private:
        std::uint8_t maxRoute_ = 0;
        std::array<std::uint8_t, flowtables::FLOW_ROUTE_MAX> maxDay_ = {};
        std::array<std::array<std::uint8_t, flowtables::FLOW_DAY_MAX>, flowtables::FLOW_ROUTE_MAX> maxIndex_ = {};
        std::array<SceneEntry, kRecordCount> scenes_;
    };

    struct LinkEntry {
        orlet::OlQID fromKey;
        orlet::OlQID toKey;
        std::int32_t fromDay = -1;
        std::int32_t fromRoute = -1;
        std::int32_t fromIndex = -1;
        std::int32_t toDay = -1;
        std::int32_t toRoute = -1;
        std::int32_t toIndex = -1;
        std::int32_t nodeCount = 0;
        std::array<tvn::gui::GuiNode*, flowtables::FLOW_LINK_NODE_MAX> nodes = {};
    };

    struct DayColumn {
        tvn::gui::GuiNode* dayLine = nullptr;
        tvn::gui::GuiNode* dayLabel = nullptr;
        std::array<tvn::gui::GuiNode*, 4> routeLines = {};
        tvn::gui::GuiNode* spare = nullptr;
    };

    // Chart and label scales, from UICONST (0 without a row) and fixed
    // values; each range is maximum − minimum.
    struct ScaleSettings {
        float chartMax = 0.0f;
        float chartMin = 0.0f;
        float chartRange = 0.0f;
        float iconMax = 0.0f;
        float iconMin = 0.0f;
        float iconRange = 0.0f;
        float zoomTime = 0.0f;
        float scrollEndSpace = 0.0f;
        float dayMax = 3.0f;
        float dayMin = 0.8f;
        float dayRange = 2.2f;
        float routeMax = 3.0f;
        float routeMin = 0.8f;
        float routeRange = 2.2f;
        float padRepeatDelay = 0.3f;
    };

    // What the last set-up found (the debug tool prints it).
    struct SetupCounts {
        std::int32_t open = 0;
        std::int32_t locked = 0;
        std::int32_t links = 0;
        bool allOpen = false;
    };

    explicit MenuFlowchart(const char* layoutName = "flowchart");
    ~MenuFlowchart() override;

    void onLoaded() override;
    void onSetup() override;
    void setLocalizedTextures(bool on) override;

    // Label scale of a kind for chart scale s: (1 − s) × max + min −
    // (1 − flw_max_scale).
    float labelScale(float s, float max, float min) const;

    const FlowData& flowData() const { return *flowData_; }
    const LinkEntry* link(std::string_view name) const;
    const std::vector<tvn::gui::GuiNode*>& lineNodes() const { return lineNodes_; }
    const std::vector<tvn::gui::GuiNode*>& iconNodes() const { return iconNodes_; }
    tvn::gui::GuiNode* nodeByBit(std::int32_t bit) const;
    tvn::gui::GuiNode* branchNode(std::int32_t number) const;
    const ScaleSettings& scales() const { return scales_; }
    const SetupCounts& setupCounts() const { return counts_; }
    // The chart's scale now ("flw_main"), the set-up's without that node.
    float chartScale() const { return currentScale(); }
    // The part of the chart in view: x, y, width and height in chart units.
    std::array<float, 4> viewRect() const { return viewRectInChart(); }
    std::int32_t highestOpenDay() const { return highestOpenDay_; }
    bool routeOpen(std::int32_t route) const { return routeOpen_.at(static_cast<std::size_t>(route)); }

    // The layout walk of the worker; public for the tools that walk a chart
    // without a thread.
    void loadFlowData();
    // Files a node under the chart as a branch or a link's line node.
    void registerLineNode(tvn::gui::GuiNode& node);
    // Fills the record of a scene button; `chartSize` is S of the chart
    // units.
    void registerSceneNode(tvn::gui::GuiNode& button, float chartSize);

    // --- what the host frames call ------------------------------------------
    // One frame while the chart is open (dt in seconds).
    void update(float dt) override;
    // Once a frame before drawing (the story's and the title's back layer):
    // "focus_win" follows the current scene and shows only while the cursor
    // is on and the scene's button lies wholly inside the view.
    void updateFocusCursor();
    // A release of `pressed` presses of `kind`: a quick back asks the chart
    // to close; true when taken.
    bool onInputEnd(std::int32_t pressed, std::int32_t kind) override;
    bool onInput(bool back) override { return onInputEnd(1, back ? kInputBack : kInputAny); }
    // The chart reads its keys in update; the cancel check must not close it
    // under a question.
    void closeOnCancel() override {}
    // The mouse wheel: a zoom step, the pointer held on the current scene
    // for 20 frames; answers whether a zoom was started or runs.
    bool zoomByWheel(float direction);
    // Scrolls the current scene into view with its route band and 50 units
    // right of it.
    void setFocusScroll();
    // The chart's pad and pointer state back to rest before it opens.
    void resetInputState();
    void terminate() override;
    void onTerm() override;

    // Set when the reader confirmed a scene (the jump target is in the game
    // data); the host starts the scene and clears it.
    bool sceneChosen = false;
    // A question is open or a scene was chosen: the panel beside the chart
    // does not close it meanwhile.
    bool sceneInProgress() const { return dialogId_ >= 0 || sceneChosen; }

    // --- zoom (MenuFlowchart_zoom.cpp) --------------------------------------
    // Begins a zoom step in the sign of `direction`; false without a scroll
    // view.
    bool startZoom(float direction);
    // One frame of zoom: false when nothing can change.
    bool updateScalingView(std::int32_t direction, float dt);
    // The scale a zoom frame of `dt` takes `s` to in the sign of
    // `direction`, in `next`; false at that direction's limit (or for 0).
    static bool zoomStep(float s, std::int32_t direction, float dt, const ScaleSettings& scales, float& next);
    // The day and route labels stuck to the view's top and left edges.
    void updateStickyLabels();
    // A line node keeps its on-screen thickness: (1, t) when wide, else (t, 1).
    static void scaleLineNode(tvn::gui::GuiNode& node, float t);
    bool zooming() const { return zoomDirection_ != 0; }

    // --- behaviours of the layout's buttons, collisions and animations ------
    void onButtonClicked(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, std::int32_t x,
                         std::int32_t y) override;
    void onButtonIn(tvn::gui::IGuiButtonComponent* button, std::int32_t x, std::int32_t y) override;
    // A decided button: "to_back" closes, a scene's first click selects it,
    // a second asks for confirmation.
    void onButtonSignal(tvn::gui::GuiNode& button, const orlet::OlQID& signal);
    // The pointer moved onto a scene's button.
    void onButtonOver(tvn::gui::GuiNode& button);
    void onEndAnimation(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationTrigger(tvn::gui::IGuiNode*, const orlet::OlQID&) override {}
    void onAnimationMessage(tvn::gui::IGuiNode*, const orlet::OlQID&, const char*) override {}

    // --- the view's hooks (bound at set-up) ---------------------------------
    void onFocusChanged(tvn::gui::IGuiElement* previous, tvn::gui::IGuiElement* next);
    // The reader may leave the chart to the left: no left neighbour and no
    // pad move this frame.
    bool canLeaveChart() const;
    void setChartFocus(std::int32_t on);
    bool isFocusOut() const { return focusOut_; }

    // --- navigation (MenuFlowchart_nav.cpp) ---------------------------------
    // Moves the cursor to the pad neighbour; ignored while the view still
    // scrolls from the last move (a new press after 0.3 s).
    void moveFocus(Direction direction, bool firstPress);

    // What the tools and tests read.
    const orlet::OlQID& currentKey() const { return currentKey_; }
    std::int32_t cursorFlags() const { return cursorFlags_; }
    std::int32_t dialogId() const { return dialogId_; }
    std::int32_t frameCount() const { return frameCount_; }
    const SceneEntry* currentScene() const;

private:
    void resetState();
    // Navigation (MenuFlowchart_nav.cpp).
    void setupPadData();
    void setupInitialScene();
    void selectScene(const orlet::OlQID& key, const orlet::OlQID& previousKey);
    void placeCursor(const orlet::OlQID& key, bool show);
    void showSceneInfo(const orlet::OlQID& key);
    void updateInfoIcon();
    void followFocus();
    void keepFocusVisible();
    void selectAndShow(const SceneEntry* scene);
    SceneEntry* sceneOf(const orlet::OlQID& key) const;
    // Input, the question and the view (MenuFlowchart_input.cpp).
    void readInput();
    bool scrollByKeys();
    bool scrollBySticks();
    void askConfirmation();
    void answerDialog();
    void bindViewHooks();
    void restoreHostFocus();
    void setBehaviors(bool on);
    // Zoom and scrolling (MenuFlowchart_zoom.cpp).
    void continueZoom(float dt);
    void scrollContentBy(float dx, float dy, bool animated);
    // The scroll view's content spans the scaled chart.
    void fitContentToChart();
    // A point of the chart (the buttons' parent) in `ancestor`'s units.
    std::array<float, 2> chartPointIn(const tvn::gui::GuiNode* ancestor, const std::array<float, 2>& point) const;
    // The chart scale s: "flw_main"'s scale.
    float currentScale() const;
    // The scroll view's visible rectangle in the chart's units (the buttons'
    // parent), and a button's rectangle there.
    std::array<float, 4> viewRectInChart() const;
    static std::array<float, 4> rectOf(const tvn::gui::GuiNode& node);
    tvn::gui::IGuiScrollviewComponent* scrollFace() const;
    void findNamedNodes(tvn::gui::GuiNode& scroll, tvn::gui::GuiNode& content);
    void attachBranchNodes();
    void indexSceneButtons(tvn::gui::GuiNode& content);
    void updateSceneState(SceneEntry& entry, const std::vector<bool>& openBits, bool debugOpen);
    void setupSceneIcon(tvn::gui::GuiNode& button);
    void showLinks();
    void keepLinesThin();
    void showSceneNodes();
    void sizeToOpenDays();
    void applyScales();
    void rescaleScrollAboutCentre(const std::array<float, 2>& oldSize, const std::array<float, 2>& newSize);
    void showDayTexts();
    void appendLinkNode(LinkEntry& link, tvn::gui::GuiNode* node);

    std::unique_ptr<timeline::TimelineManager> timeline_;
    std::unique_ptr<FlowData> flowData_;
    std::vector<LinkEntry> links_; // one per FLOW_LINK_TABLE row
    std::unordered_map<std::string_view, std::size_t> linkMap_;
    std::unordered_map<std::string_view, const flowtables::BranchRow*> branchMap_;
    std::vector<tvn::gui::GuiNode*> lineNodes_;
    std::vector<tvn::gui::GuiNode*> routeLineNodes_;
    std::vector<tvn::gui::GuiNode*> dayLineNodes_;
    std::vector<tvn::gui::GuiNode*> iconNodes_;
    std::vector<tvn::gui::GuiNode*> nodeByBit_;
    std::array<tvn::gui::GuiNode*, flowtables::LINE_BRANCH_MAX> branchNodes_ = {};
    std::array<DayColumn, flowtables::FLOW_DAY_MAX> dayColumns_ = {};
    std::array<bool, flowtables::FLOW_ROUTE_MAX> routeOpen_ = {};
    std::array<tvn::gui::GuiNode*, 4> routeLabels_ = {};

    // Named nodes of the layout.
    tvn::gui::GuiNode* menuRoot_ = nullptr;
    tvn::gui::GuiNode* scrollView_ = nullptr;
    tvn::gui::GuiNode* content_ = nullptr;
    tvn::gui::GuiNode* menuInfo_ = nullptr;
    tvn::gui::GuiNode* info_ = nullptr;
    tvn::gui::GuiNode* infoMessage_ = nullptr;
    tvn::gui::GuiNode* infoTitle_ = nullptr;
    tvn::gui::GuiNode* focusWin_ = nullptr;
    tvn::gui::GuiNode* focusFrame_ = nullptr;
    tvn::gui::GuiNode* cursor_ = nullptr;
    tvn::gui::GuiNode* iconWindow_ = nullptr;
    tvn::gui::GuiNode* dayText_ = nullptr;
    tvn::gui::GuiNode* flwMain_ = nullptr;
    tvn::gui::GuiNode* flwData_ = nullptr;
    tvn::gui::GuiNode* flowchart_ = nullptr;
    tvn::gui::GuiNode* scrollDummy_ = nullptr;
    tvn::gui::GuiNode* route_ = nullptr;

    ScaleSettings scales_;
    SetupCounts counts_;
    float chartScale_ = 1.0f;
    float lineThickness_ = 1.0f;
    std::int32_t highestOpenDay_ = 0;
    float rightmostOpenX_ = 0.0f;

    // Navigation.
    orlet::OlQID currentKey_;
    orlet::OlQID pendingKey_;
    tvn::gui::GuiNode* focusNode_ = nullptr;
    tvn::gui::GuiNode* mouseAnchorNode_ = nullptr;
    std::int32_t cursorFlags_ = 0;
    std::int32_t dialogId_ = -1;
    std::int32_t frameCount_ = 0;
    bool focusOut_ = false;
    bool movedByPad_ = false;
    bool scrolledByPad_ = false;
    float moveRepeatTimer_ = 0.0f;
    bool infoReshowPending_ = false;
    std::array<float, 2> infoPanelPos_ = {};
    bool infoPanelPosSaved_ = false;
    float infoTextY_ = 0.0f;
    float infoTextHeight_ = 0.0f;
    std::shared_ptr<dravel::fw::view::View> view_;
    bool behaviorsOn_ = false;

    // Zoom.
    std::int32_t zoomDirection_ = 0;
    bool zoomByStep_ = false;
};

// The story's flowchart: the same chart over the layout "f_flowchart".
class MenuFlowchartStory : public MenuFlowchart {
public:
    MenuFlowchartStory() : MenuFlowchart("f_flowchart") {}
};

} // namespace mirel::app::menu
