#pragma once
// The built-in show and hide animation sets of widget nodes, keyed by
// (style, variant); one registry per GUI manager.
//
// Stand-in: the sets themselves (the node layer's parameter records and
// callbacks) and the step that inserts them plug in here. Until then the
// registry holds keys only and starts empty.
#include <cstdint>
#include <set>
#include <utility>

namespace tvn::gui {

class GuiAnimationSetRegistry {
public:
    GuiAnimationSetRegistry() = default;
    ~GuiAnimationSetRegistry();
    GuiAnimationSetRegistry(const GuiAnimationSetRegistry&) = delete;
    GuiAnimationSetRegistry& operator=(const GuiAnimationSetRegistry&) = delete;

    void clear() { sets_.clear(); }
    bool isEmpty() const { return sets_.empty(); }

private:
    std::set<std::pair<std::int32_t, std::int32_t>> sets_;
};

} // namespace tvn::gui
