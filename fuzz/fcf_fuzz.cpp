// Parses the input as a flow file and runs every node through the tracker's
// branch choice and flag effects over scratch game-data records: whatever
// the bytes, nothing crashes, every stored node's option lists agree in
// length, and a branch choice names a branch's target (or -1 without
// branches).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/compile/KAGFcf.h"
#include "game/app/krkrz/module/KAGFlowTracker.h"

namespace {

namespace cmn = mirel::app::gamedata::cmn;
using mirel::app::krkrz::KAGFcf;
using mirel::app::krkrz::KAGFlowTracker;

void checkNode(const KAGFcf::Node& node, std::int32_t target)
{
    const std::size_t options = node.options.size();
    if (node.targets.size() != options || node.optionmarks.size() != options || node.searchvalues.size() != options ||
        options > static_cast<std::size_t>(KAGFcf::kMaxOptions)) {
        std::abort();
    }
    if (node.kind == KAGFcf::kSelecter && node.effectstarts.size() != options + 1) {
        std::abort();
    }
    bool named = node.branches.empty() && target == -1;
    for (const KAGFcf::Branch& branch : node.branches) {
        named = named || branch.target == target;
    }
    if (!named) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::shared_ptr<KAGFcf> fcf = mirel::app::krkrz::KAGFcfParser::parse(text, "fuzz.fcf");

    const auto root = std::make_unique<cmn::GameDataRoot>();
    cmn::GameDataRoot* const previous = cmn::GameDataRoot::instance();
    cmn::GameDataRoot::setInstance(root.get());
    root->reset();
    KAGFlowTracker tracker;
    for (const auto& [id, node] : fcf->nodes()) {
        if (node.id != id) {
            std::abort();
        }
        checkNode(node, tracker.chooseBranch(node));
        tracker.applyEffects(node);
        for (std::size_t option = 0; option < node.options.size(); ++option) {
            tracker.applyOptionEffects(node, static_cast<std::int32_t>(option));
        }
    }
    cmn::GameDataRoot::setInstance(previous);
    return 0;
}
