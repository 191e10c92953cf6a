#pragma once
// The base of every transition: the effects chosen by flag bits, the silent
// flag and the hooks that move a menu between its states. The transition
// manager starts a set through createTransitions and steps it once a frame
// until step reports that it is finished.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "orlet/OlQID.h"
#include "GuiTransition.h"

namespace tvn::gui {

class GuiMenu;

class GuiTransitionSet {
public:
    // Flag bits, named by their word in a "trasitions" list; one transition
    // per bit, created in this order. kSlide is stored but creates nothing.
    static constexpr std::int32_t kAlpha = 1;
    static constexpr std::int32_t kSlide = 2;
    static constexpr std::int32_t kSlideRight = 4;
    static constexpr std::int32_t kSlideLeft = 8;
    static constexpr std::int32_t kSlideUp = 16;
    static constexpr std::int32_t kSlideDown = 32;

    // The bit of one "trasition" word (exact, case-sensitive), 0 for others.
    static std::int32_t flagOfWord(std::string_view word);

    // The input-block reason bit a transition holds on its menu.
    static constexpr std::int32_t kInputBlockBit = 32;

    explicit GuiTransitionSet(std::int32_t flags) : flags_(flags) {}
    virtual ~GuiTransitionSet();
    GuiTransitionSet(const GuiTransitionSet&) = delete;
    GuiTransitionSet& operator=(const GuiTransitionSet&) = delete;

    virtual void start() = 0;
    // True once the transition has finished.
    virtual bool step(float dt) = 0;
    // A silent set moves the open flag and the input block only; the menu's
    // state entries (and so the behaviour events) are not called.
    virtual void setSilent(bool silent) { silent_ = silent; }
    // The one menu of a request; null for a set over several menus.
    virtual GuiMenu* getMenu() const { return nullptr; }
    virtual bool concernsMenu(const orlet::OlQID& name) const = 0;

    // Creates the effects of the flag bits, then starts.
    void createTransitions();

    std::int32_t getFlags() const { return flags_; }
    bool isSilent() const { return silent_; }
    std::size_t getEffectCount() const { return transitions_.size(); }

protected:
    void beginOpen(GuiMenu& menu) const;
    void endOpen(GuiMenu& menu) const;
    void beginClose(GuiMenu& menu) const;
    void endClose(GuiMenu& menu) const;
    void reselectSection(GuiMenu& menu) const;
    // Every effect, in creation order, applies `progress` to the menu.
    void apply(GuiMenu& menu, float progress) const;

    // elapsed / duration, or 1 once `done` or when the duration is below
    // the smallest normal float. A duration never reached by a NaN is done
    // at once, so it ends on its last value instead of NaN.
    static float progressOf(float elapsed, float duration, bool done);
    // Adds dt to elapsed; true (elapsed clamped to the duration) once the
    // duration is reached, or at once for a NaN duration, which no time
    // reaches.
    static bool advance(float& elapsed, float duration, float dt);

private:
    void block(GuiMenu& menu) const;

    std::vector<std::unique_ptr<GuiTransition>> transitions_;
    std::int32_t flags_;
    bool silent_ = false;
};

} // namespace tvn::gui
