#pragma once
// The input state of one GUI manager: the host's touch and pointer events
// become tracked touches with phases, positions and motion figures once per
// frame; keys, button masks and scroll amounts are kept for the frame.
//
// No allocation: the 60 records and both lists of 30 are part of the object,
// and records are recycled through their free byte. The face the host and
// the input passes use, IGuiTouchManager, is declared here too.
#include <array>
#include <cstdint>

#include "tvn/gui/TouchRecord.h"

namespace tvn::gui {

class GuiServices;
class IGuiManager;

// What the host and the GUI's input passes use of a touch manager: the
// setters the GUI system hands the host's input to and the gated getters.
// Gated getters answer 0 while the owning GUI manager's input is disabled.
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

class GuiTouchManager final : public IGuiTouchManager {
public:
    static constexpr std::int32_t kRecordCount = 60;
    // Tracked touches, and touches taken since the last update.
    static constexpr std::int32_t kMaxTouches = 30;
    // Escape, the key the back-key pass waits for.
    static constexpr std::int32_t kBackKey = 256;
    static constexpr std::uint32_t kLogicalDecideBit = 0x40000000u;
    static constexpr std::uint32_t kLogicalCancelBit = 0x80000000u;

    explicit GuiTouchManager(GuiServices& manager);
    ~GuiTouchManager() override;
    GuiTouchManager(const GuiTouchManager&) = delete;
    GuiTouchManager& operator=(const GuiTouchManager&) = delete;

    // --- What the host hands over (through the GUI system) ---------------------
    void setTouch(const TouchEvent* events, std::int32_t count) override;
    void setWheel(float amount) override { wheel_ = amount; }
    void setKeyDown(std::int32_t code) override;
    void setKeyUp(std::int32_t code) override;
    // Nothing here reads the third key; the host's call is taken and dropped.
    void setKeyThird(std::int32_t /*code*/) override {}
    void setTouchCount(std::int32_t count) override;
    void setHeldMask(const IGuiManager& manager, std::uint32_t mask) override;
    void setTriggerMask(const IGuiManager& manager, std::uint32_t mask) override;
    void setReleaseMask(const IGuiManager& manager, std::uint32_t mask) override;
    void setRepeatMask(const IGuiManager& manager, std::uint32_t mask) override;
    void setFifthMask(const IGuiManager& manager, std::uint32_t mask) override;
    void setScroll(std::int32_t x, std::int32_t y) override;
    void setAux(std::int32_t x, std::int32_t y) override;

    // --- Gated getters (0, keys −1, while the manager's input is disabled) -----
    std::uint32_t getHeldMask() const override;
    std::uint32_t getTriggerMask() const override;
    std::uint32_t getReleaseMask() const override;
    std::uint32_t getRepeatMask() const override;
    std::uint32_t getFifthMask() const override;
    std::uint32_t getLogicalHeldMask() const override;
    std::uint32_t getLogicalTriggerMask() const override;
    std::uint32_t getLogicalReleaseMask() const override;
    std::uint32_t getLogicalRepeatMask() const override;
    std::uint32_t getLogicalFifthMask() const override;
    std::int32_t getScrollX() const override;
    std::int32_t getScrollY() const override;
    std::int32_t getAuxX() const override;
    std::int32_t getAuxY() const override;
    std::int32_t getKeyUp() const;
    std::int32_t getHeldKey() const;
    float getWheel() const;

    // --- The frame -----------------------------------------------------------------
    // Turns the events taken since the last update into tracked touches and
    // their motion figures; a step below the smallest normal float does
    // nothing at all.
    void update(float dt);
    // Forgets the frame's keys, masks and amounts; the held key and the raw
    // fifth mask stay.
    void endFrame();

    // The tracked touches in order of arrival; null outside 0 … count − 1.
    std::int32_t getTouchCount() const { return activeCount_; }
    const TouchRecord* getTouch(std::int32_t index) const;

    // Frees every record and empties both lists.
    void releaseAll();
    void clearAll();

    // A tap for hit queries: a Began (down) and an Ended record at (x, y)
    // truncated; 0 and nothing written when `capacity` is below 2, else 2.
    static std::int32_t makeTapPair(float x, float y, TouchRecord* out, std::int32_t capacity);

    // Set by the GUI manager, which refuses to lock while a node is focused.
    void setTouchLocked(bool locked) { touchLocked_ = locked; }
    bool isTouchLocked() const { return touchLocked_; }
    // A cursor focus is shown: a second finger is ignored.
    void setFocusShown(bool shown) { focusShown_ = shown; }
    bool isFocusShown() const { return focusShown_; }
    // Added to every touch position: the negated origin of the manager's screen.
    void setOffset(std::int32_t x, std::int32_t y)
    {
        offsetX_ = x;
        offsetY_ = y;
    }
    std::int32_t getOffsetX() const { return offsetX_; }
    std::int32_t getOffsetY() const { return offsetY_; }

private:
    struct Slot {
        TouchRecord record;
        bool free = true;
    };
    // Raw masks, then logical masks, each in the order held, trigger,
    // release, repeat, fifth.
    enum MaskIndex : std::size_t { kHeld, kTrigger, kRelease, kRepeat, kFifth, kMaskCount };

    bool inputEnabled() const;
    void setMask(MaskIndex index, const IGuiManager& manager, std::uint32_t mask);
    std::uint32_t rawMask(MaskIndex index) const;
    std::uint32_t logicalMask(MaskIndex index) const;
    // Null, with the error line, when all records are taken.
    TouchRecord* takeRecord(const TouchEvent& event);
    void freeRecord(TouchRecord* record);
    void freeEverything();
    // Frees the tracked touch at `index` and closes the gap.
    void removeActiveAt(std::int32_t index);
    void updateHoverTouch();
    void matchIncoming();
    void retireStale();
    // True when the hover touch became the tracked touch (the incoming list
    // is then not taken further).
    bool adoptHover();
    void takeIncoming();

    GuiServices& manager_;
    std::array<TouchRecord*, kMaxTouches> activeTouches_{};
    std::int32_t activeCount_ = 0;
    std::array<TouchRecord*, kMaxTouches> incomingTouches_{};
    std::int32_t incomingCount_ = 0;
    std::array<Slot, kRecordCount> slots_{};
    std::int32_t keyUp_ = -1;
    std::int32_t heldKey_ = -1;
    std::array<std::uint32_t, kMaskCount> masks_{};
    std::array<std::uint32_t, kMaskCount> logicalMasks_{};
    float wheel_ = 0.0f;
    std::int32_t offsetX_ = 0;
    std::int32_t offsetY_ = 0;
    std::int32_t pointerX_ = 0;
    std::int32_t pointerY_ = 0;
    std::int32_t previousTouchCount_ = 0;
    std::int32_t touchCount_ = 0;
    std::int32_t scrollX_ = 0;
    std::int32_t scrollY_ = 0;
    std::int32_t auxX_ = 0;
    std::int32_t auxY_ = 0;
    bool hoverReady_ = true;
    bool pointerMoved_ = false;
    bool touchLocked_ = false;
    bool focusShown_ = false;
};

} // namespace tvn::gui
