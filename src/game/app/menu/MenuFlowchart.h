#pragma once
// The flowchart of scenes: every scene a button on one large chart, days as
// columns, routes as bands, lines and branch pieces between scenes that
// follow one another. This class knows the chart (tables, one record per
// scene, the line and branch nodes a worker thread files from the layout)
// and rebuilds its open state each time it opens (MenuFlowchart_setup.cpp).
//
// Sections: construction and the worker (MenuFlowchart.cpp), the layout
// walk (MenuFlowchart_load.cpp), the set-up (MenuFlowchart_setup.cpp).
//
// Stand-in: the chart's navigation, scene choice and zoom plug in here
// (the frames' faces below the set-up); until they do, a back release asks
// the chart to close and other input is counted.
#include <array>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/app/menu/FlowchartTables.h"
#include "game/app/menu/MenuGalleryPages.h"
#include "orlet/OlQID.h"

namespace tvn::gui {
class GuiNode;
}

namespace mirel::app::timeline {
class TimelineManager;
}

namespace mirel::app::menu {

class MenuFlowchart : public MenuGalleryPage {
public:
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
    float chartScale() const { return chartScale_; }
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

    // --- the frames' faces (stand-in until the navigation plugs in) --------
    // The end of a showing also forgets a decided scene.
    void terminate() override;
    // Moves the pointer onto the focused node after a wheel turn (each step
    // is kept); answers whether the wheel was taken.
    bool moveMouseToFocus(float delta);
    void scrollToCurrentScene() { ++scrolls; }
    void resetInputState() { ++inputResets; }

    // The reader decided on a scene, written into the game data.
    bool sceneDecided = false;
    // A scene's replay is under way (the gallery ignores page changes then).
    bool sceneInProgress = false;
    bool hasSelection = false;
    std::int32_t scrolls = 0;
    std::int32_t inputResets = 0;
    std::vector<float> focusMoves;

private:
    void resetState();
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
};

// The story's flowchart: the same chart over the layout "f_flowchart".
class MenuFlowchartStory : public MenuFlowchart {
public:
    MenuFlowchartStory() : MenuFlowchart("f_flowchart") {}
};

} // namespace mirel::app::menu
