#pragma once
// A track builder fed command by command, with readers of the states its
// spans record and of its compile-time stage, for the layer-state tests.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "dravel/fw/timeline/TlSpanContainer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "LayerStateAccess.h"
#include "game/app/krkrz/compile/KAGScenarioData.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilder.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"

namespace dravel::test::kagstates {

using mirel::app::krkrz::KAGAttributeMap;
using mirel::app::krkrz::KAGLayerStateBuilder;
using mirel::app::krkrz::KAGService;
using mirel::app::krkrz::ScenarioData;
using mirel::app::krkrz::ScenarioSpan;
using mirel::app::krkrz::TrackBuilder;
using LayerPtr = std::shared_ptr<KAGLayerStateBuilder>;
using LayerStateAccess = mirel::app::krkrz::KAGLayerStateTestAccess;

inline constexpr std::int32_t kFore = 0;
inline constexpr std::int32_t kBack = 1;

class KagStateScript {
public:
    KagStateScript() : builder_(KAGService::instance()) {}

    // One command on the next script line.
    ScenarioSpan& add(const char* name, KAGAttributeMap attributes = {})
    {
        auto data = std::make_shared<ScenarioData>(name, std::move(attributes));
        spans_.push_back(builder_.addCommand(name, line_++, data));
        return *spans_.back();
    }

    TrackBuilder& builder() { return builder_; }
    TrackBuilder::StateManager& stage() { return *builder_.stateManager(); }

    // A picture layer placed by hand: page, position code and storage.
    LayerPtr put(const char* name, std::int32_t page, std::uint16_t code, const char* storage)
    {
        LayerPtr layer = page == kBack ? stage().layerSet()->createBackLayer(name)
                                       : stage().layerSet()->createLayer(nullptr, 1, name);
        layer->setPositionCode(code);
        LayerStateAccess::setStorage(*layer, storage);
        return layer;
    }

    // A span recording {"seed": "1"} for each context, so that a later clear
    // shows (clearing a context that holds nothing records nothing).
    void seed(std::initializer_list<const char*> contexts)
    {
        ScenarioSpan& span = add("_label", {{"label", "seed"}});
        TrackBuilder::SpanBuilder builder(nullptr, &span);
        for (const char* context : contexts) {
            builder.setState(
                KAGService::instance().timelineBuilder()->getContext(dravel::fw::timeline::HashedName(context)),
                builder.makeParameterSet(KAGAttributeMap{{"seed", "1"}}));
        }
    }

    // The live layer of the name on the page; empty when none.
    LayerPtr find(const char* name, std::int32_t page) { return stage().layerSet()->findLayer(name, page); }

    bool contains(const LayerPtr& layer)
    {
        for (const LayerPtr& entry : stage().layerSet()->layers()) {
            if (entry == layer) return true;
        }
        return false;
    }

    // The state of the context after the span, without "__line__":
    // "absent", "cleared", or "key=value " pairs in key order.
    static std::string state(const ScenarioSpan& span, const std::string& context)
    {
        const auto* found = span.findState(
            KAGService::instance().timelineBuilder()->getContext(dravel::fw::timeline::HashedName(context)));
        if (!found) return "absent";
        if (!found->set) return "cleared";
        std::string text;
        for (const auto& [key, value] : found->set->values()) {
            if (key != "__line__") text += key + "=" + value + " ";
        }
        return text;
    }

    // Whether the span changed the context over the span before it.
    // Index 0 is the first span added.
    bool changed(std::size_t index, const std::string& context) const
    {
        const auto* name =
            KAGService::instance().timelineBuilder()->getContext(dravel::fw::timeline::HashedName(context));
        const auto* now = spans_.at(index)->findState(name);
        const auto* before = index > 0 ? spans_[index - 1]->findState(name) : nullptr;
        if (!now) return false;
        return !before || before->set != now->set;
    }

    std::size_t lastIndex() const { return spans_.size() - 1; }

    // How many contexts the last span changed over the span before it.
    std::size_t lastChangeCount() const
    {
        const std::size_t index = lastIndex();
        std::size_t count = 0;
        for (const auto& entry : spans_[index]->states()) {
            const auto* before = index > 0 ? spans_[index - 1]->findState(entry->context) : nullptr;
            if (!before || before->set != entry->set) ++count;
        }
        return count;
    }

private:
    TrackBuilder builder_;
    std::vector<std::shared_ptr<ScenarioSpan>> spans_;
    std::int32_t line_ = 0;
};

} // namespace dravel::test::kagstates
