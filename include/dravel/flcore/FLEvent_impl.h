#pragma once
// The runtime's event and the base of every event class. A subclass appends
// its fields after these, answers its own type information, class name and
// clone, and its own text form only when it has pairs to show; the event
// type names each class defines are its static constants.
#include <cstdint>
#include <string>

#include "dravel/flcore/FLString.h"
#include "dravel/flcore/fl_shared_base.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::fl::flash::events {

class FLEventDispatcher_impl;

class FLEvent_impl : public FLBaseForShared_impl {
public:
    static constexpr std::int32_t kCapturingPhase = 1;
    static constexpr std::int32_t kAtTarget = 2;
    static constexpr std::int32_t kBubblingPhase = 3;

    // The type is copied whole; phase 2, no targets, no flag set.
    FLEvent_impl(FLString type, bool bubbles, bool cancelable);
    // Every field, the targets taking new references to the same objects.
    FLEvent_impl(const FLEvent_impl& other);
    FLEvent_impl& operator=(const FLEvent_impl&) = delete;
    ~FLEvent_impl() override;

    const std::type_info& getTypeInfo() const override { return typeid(FLEvent_impl); }
    // "[<class> type="<type>" bubbles=… cancelable=… eventPhae=<phase>]".
    FLString toString() const override;
    virtual FLString getClassName() const;
    // A new event of the same class with the same field values.
    virtual flcore::fl_shared_ptr<FLEvent_impl> clone() const;
    // Takes effect only on a cancelable event.
    virtual void preventDefault();

    // What a listener calls to end the walk before the next object; the
    // immediate form also skips the current object's remaining listeners.
    void stopPropagation() { propagationStopped_ = true; }
    void stopImmediatePropagation()
    {
        immediatePropagationStopped_ = true;
        propagationStopped_ = true;
    }

    const FLString& type() const { return type_; }
    bool bubbles() const { return bubbles_; }
    bool cancelable() const { return cancelable_; }
    std::int32_t eventPhase() const { return eventPhase_; }
    const flcore::fl_shared_ptr<FLEventDispatcher_impl>& currentTarget() const { return currentTarget_; }
    const flcore::fl_shared_ptr<FLEventDispatcher_impl>& target() const { return target_; }
    bool isDefaultPrevented() const { return defaultPrevented_; }
    bool isImmediatePropagationStopped() const { return immediatePropagationStopped_; }
    bool isPropagationStopped() const { return propagationStopped_; }

    static const FLString kActivate;
    static const FLString kAdded;
    static const FLString kAddedToStage;
    static const FLString kCancel;
    static const FLString kChange;
    static const FLString kClear;
    static const FLString kClose;
    static const FLString kClosing;
    static const FLString kComplete;
    static const FLString kConnect;
    static const FLString kCopy;
    static const FLString kCut;
    static const FLString kDeactivate;
    static const FLString kDisplaying;
    static const FLString kEnterFrame;
    static const FLString kExiting;
    static const FLString kExitFrame;
    static const FLString kFrameConstructed;
    static const FLString kFullScreen;
    static const FLString kId3;
    static const FLString kInit;
    static const FLString kLocationChange;
    static const FLString kMouseLeave;
    static const FLString kNetworkChange;
    static const FLString kOpen;
    static const FLString kPaste;
    static const FLString kRemoved;
    static const FLString kRemovedFromStage;
    static const FLString kRender;
    static const FLString kResize;
    static const FLString kScroll;
    static const FLString kSelect;
    static const FLString kSelectAll;
    static const FLString kSoundComplete;
    static const FLString kStandardErrorClose;
    static const FLString kStandardInputClose;
    static const FLString kStandardOutputClose;
    static const FLString kTabChildrenChange;
    static const FLString kTabEnabledChange;
    static const FLString kTabIndexChange;
    static const FLString kTextInteractionModeChange;
    static const FLString kUnload;
    static const FLString kUserIdle;
    static const FLString kUserPresent;
    // The class's qualified name in the scripting model.
    static const FLString kQualifiedClassName;

protected:
    // The text form with `ownPairs` (" key=value" each) before the "]".
    FLString describe(const std::string& ownPairs) const;

private:
    // The dispatcher fills in the phase and targets and clears the flags.
    friend class FLEventDispatcher_impl;

    FLString type_;
    bool bubbles_;
    bool cancelable_;
    std::int32_t eventPhase_ = kAtTarget;
    flcore::fl_shared_ptr<FLEventDispatcher_impl> currentTarget_;
    flcore::fl_shared_ptr<FLEventDispatcher_impl> target_;
    bool defaultPrevented_ = false;
    bool immediatePropagationStopped_ = false;
    bool propagationStopped_ = false;
};

} // namespace dravel::fl::flash::events
