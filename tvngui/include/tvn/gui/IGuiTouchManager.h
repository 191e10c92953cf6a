#pragma once
// What the host and the GUI's input passes use of a touch manager: the
// setters the GUI system hands the host's input to and the gated getters.
// Gated getters answer 0 while the owning GUI manager's input is disabled.
#include <cstdint>

#include "tvn/gui/TouchRecord.h"

namespace tvn::gui {

class IGuiManager;

class IGuiTouchManager {
public:
    virtual void setTouch(const TouchEvent* events, std::int32_t count) = 0;
    virtual void setWheel(float amount) = 0;
    // keyDown and the held key.
    virtual void setKeyDown(std::int32_t code) = 0;
    // keyUp; the held key becomes −1.
    virtual void setKeyUp(std::int32_t code) = 0;
    virtual void setKeyThird(std::int32_t code) = 0;
    // The host's report of how many fingers are down; the last one is kept.
    virtual void setTouchCount(std::int32_t count) = 0;
    // Each mask with the manager whose decide and cancel bits make the
    // logical bits 0x40000000 and 0x80000000.
    virtual void setHeldMask(const IGuiManager& manager, std::uint32_t mask) = 0;
    virtual void setTriggerMask(const IGuiManager& manager, std::uint32_t mask) = 0;
    virtual void setReleaseMask(const IGuiManager& manager, std::uint32_t mask) = 0;
    virtual void setRepeatMask(const IGuiManager& manager, std::uint32_t mask) = 0;
    virtual void setFifthMask(const IGuiManager& manager, std::uint32_t mask) = 0;
    virtual void setScroll(std::int32_t x, std::int32_t y) = 0;
    virtual std::uint32_t getHeldMask() const = 0;
    virtual std::uint32_t getTriggerMask() const = 0;
    virtual std::uint32_t getReleaseMask() const = 0;
    virtual std::uint32_t getRepeatMask() const = 0;
    virtual std::uint32_t getFifthMask() const = 0;
    virtual std::uint32_t getLogicalHeldMask() const = 0;
    virtual std::uint32_t getLogicalTriggerMask() const = 0;
    virtual std::uint32_t getLogicalReleaseMask() const = 0;
    virtual std::uint32_t getLogicalRepeatMask() const = 0;
    virtual std::uint32_t getLogicalFifthMask() const = 0;
    virtual std::int32_t getScrollX() const = 0;
    virtual std::int32_t getScrollY() const = 0;
    virtual void setAux(std::int32_t x, std::int32_t y) = 0;
    virtual std::int32_t getAuxX() const = 0;
    virtual std::int32_t getAuxY() const = 0;
    virtual ~IGuiTouchManager() = default;
};

} // namespace tvn::gui
