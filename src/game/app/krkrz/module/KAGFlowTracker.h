#pragma once
// Where the story stands on the flow chart: the running scenario file, its
// chapter and flow file, the flow files loaded so far, and what follows a
// finished scenario (the next scene, a branch, a choice, a chapter jump).
//
// Units: KAGFlowTracker.cpp (flow files, scenario creation, the next
// scenario) | KAGFlowTracker_step.cpp (the per-frame step, branches, flag
// effects, choices, the queries about what lies ahead, titles).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/app/krkrz/compile/KAGFcf.h"

namespace mirel::app::krkrz {

class KagScenario;
struct KagStepRecord;

class KAGFlowTracker {
public:
    using LoadedCallback = std::function<void(const std::string& ksname)>;

    // The file name of node `id` of `chapter`: "%02d" for the number.
    static std::string makeScenarioFileName(const std::string& chapter, std::int32_t id);

    // --- chapters and scenario creation (KAGFlowTracker.cpp) -----------------
    std::shared_ptr<KagScenario> createScenario(const char* name, LoadedCallback onloaded, std::int32_t startLine);
    void setFcfName(const char* name);
    void requestFcf(const std::string& name);
    std::shared_ptr<KAGFcf> storeFcf(const std::string& name, std::string_view text);
    // True while a requested flow file has not arrived.
    bool updateFlowInfo();
    void onFcfLoaded(const std::string& name, std::string_view text);
    void requestChapterOf(const std::string& scenario);
    // The listed scenario file that node `id` leads to; empty when none (a
    // cycle of nodes without a listed file included).
    std::string resolveScenarioName(KAGFcf& fcf, std::int32_t id);
    std::shared_ptr<KagScenario> prepareOuterScenario(const std::string& path, std::int32_t id,
                                                      LoadedCallback onloaded);
    std::shared_ptr<KagScenario> nextScenario(LoadedCallback onloaded);

    // --- steps, branches and choices (KAGFlowTracker_step.cpp) ---------------
    // The per-frame step; `record` (may be null) learns whether a jump is
    // being carried out.
    std::int32_t update(KagStepRecord* record);
    std::int32_t onScenarioEnd(std::int32_t result);
    bool advanceTo(const std::string& fcf, std::int32_t id);
    std::int32_t chooseBranch(const KAGFcf::Node& node) const;
    void applyEffects(const KAGFcf::Node& node);
    // After a choice: only the taken option's effects.
    void applyOptionEffects(const KAGFcf::Node& node, std::int32_t option);
    void openChoice(const KAGFcf::Node& node, std::int32_t id);
    std::string makeChoiceTitle() const;
    void openCurrentNode();
    bool locateNode();
    bool isOuterLabelAhead();
    bool isRouteEnd() const;
    std::string getCurrentTitle();

    std::int32_t state() const { return state_; }
    std::int32_t selectId() const { return selectid_; }
    std::int32_t choice() const { return choice_; }
    const std::string& fcfName() const { return fcfname_; }
    const std::string& scenario() const { return scenario_; }
    void setScenario(std::string name) { scenario_ = std::move(name); }
    std::int32_t pendingNode() const { return pendingnode_; }
    // The flow chart node the story was last placed at (the staff roll
    // places it at the chapter node of each file it marks read); none
    // before. A copy: the chart may be replaced by a later parse.
    void setCurrentNode(const KAGFcf::Node& node) { currentnode_ = node; }
    const std::optional<KAGFcf::Node>& currentNode() const { return currentnode_; }
    // Null when the flow file is not loaded (or still requested).
    std::shared_ptr<KAGFcf> findFcf(const std::string& name) const;
    const std::vector<std::int32_t>& pendingLoads() const { return fcfloads_; }

private:
    // The chapter from `fcfname_`: after the last '/' or '\', without the
    // last '.' extension.
    std::string chapter() const;
    std::string resolveScenarioName(KAGFcf& fcf, std::int32_t id, std::set<std::int32_t>& visited);
    void readPrologueFcf();
    void hideTextWindowUnlessLocked();
    // The flow file and node id of `scenario_`; false without two '-' parts.
    bool currentNodeKey(std::string& fcf, std::int32_t& id) const;
    // Whether node `id` or the node its branches lead to is of `kind`.
    bool isKindAhead(std::int32_t kind, bool assertMissing);

    std::int32_t state_ = 0;
    std::int32_t selectid_ = 0;
    std::int32_t choice_ = -1;
    std::string fcfname_;
    std::string scenario_;
    std::int32_t selecternode_ = 0;
    std::int32_t pendingnode_ = -1;
    std::map<std::string, std::shared_ptr<KAGFcf>> fcfs_;
    std::vector<std::int32_t> fcfloads_;
    std::shared_ptr<KagScenario> pendingscenario_;
    std::optional<KAGFcf::Node> currentnode_;
};

// "unknown" without parts, the one part, or the first two joined by " - ".
std::string formatNodeTitle(const std::string& text);

} // namespace mirel::app::krkrz
