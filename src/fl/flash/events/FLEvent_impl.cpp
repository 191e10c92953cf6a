/*
 * Carries the state of a scripting event through a dispatch and is the base of the other event
 * classes. The type text picks the listeners, while FLEventDispatcher_impl writes the phase and
 * the targets directly as the event moves from object to object. Text output runs from toString()
 * through describe(), which asks getClassName() for the name, so a subclass replaces just the
 * parts that differ. A subclass also needs its own clone(), since this one builds a plain
 * FLEvent_impl.
 */
#include "dravel/flcore/FLEvent_impl.h"

#include <utility>

#include "dravel/flcore/FLEventDispatcher_impl.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

// The scripting model's own texts; listeners match them byte for byte.
const FLString FLEvent_impl::kActivate("activate");
const FLString FLEvent_impl::kAdded("added");
const FLString FLEvent_impl::kAddedToStage("addedToStage");
const FLString FLEvent_impl::kCancel("cancel");
const FLString FLEvent_impl::kChange("change");
const FLString FLEvent_impl::kClear("clear");
const FLString FLEvent_impl::kClose("close");
const FLString FLEvent_impl::kClosing("closing");
const FLString FLEvent_impl::kComplete("complete");
const FLString FLEvent_impl::kConnect("connect");
const FLString FLEvent_impl::kCopy("copy");
const FLString FLEvent_impl::kCut("cut");
const FLString FLEvent_impl::kDeactivate("deactivate");
const FLString FLEvent_impl::kDisplaying("displaying");
const FLString FLEvent_impl::kEnterFrame("enterFrame");
const FLString FLEvent_impl::kExiting("exiting");
const FLString FLEvent_impl::kExitFrame("exitFrame");
const FLString FLEvent_impl::kFrameConstructed("frameConstructed");
const FLString FLEvent_impl::kFullScreen("fullScreen");
const FLString FLEvent_impl::kId3("id3");
const FLString FLEvent_impl::kInit("init");
const FLString FLEvent_impl::kLocationChange("locationChange");
const FLString FLEvent_impl::kMouseLeave("mouseLeave");
const FLString FLEvent_impl::kNetworkChange("networkChange");
const FLString FLEvent_impl::kOpen("open");
const FLString FLEvent_impl::kPaste("paste");
const FLString FLEvent_impl::kRemoved("removed");
const FLString FLEvent_impl::kRemovedFromStage("removedFromStage");
const FLString FLEvent_impl::kRender("render");
const FLString FLEvent_impl::kResize("resize");
const FLString FLEvent_impl::kScroll("scroll");
const FLString FLEvent_impl::kSelect("select");
const FLString FLEvent_impl::kSelectAll("selectAll");
const FLString FLEvent_impl::kSoundComplete("soundComplete");
const FLString FLEvent_impl::kStandardErrorClose("standardErrorClose");
const FLString FLEvent_impl::kStandardInputClose("standardInputClose");
const FLString FLEvent_impl::kStandardOutputClose("standardOutputClose");
const FLString FLEvent_impl::kTabChildrenChange("tabChildrenChange");
const FLString FLEvent_impl::kTabEnabledChange("tabEnabledChange");
const FLString FLEvent_impl::kTabIndexChange("tabIndexChange");
const FLString FLEvent_impl::kTextInteractionModeChange("textInteractionModeChange");
const FLString FLEvent_impl::kUnload("unload");
const FLString FLEvent_impl::kUserIdle("userIdle");
const FLString FLEvent_impl::kUserPresent("userPresent");
// The qualified class name, which differs from the short one getClassName() gives.
const FLString FLEvent_impl::kQualifiedClassName("flash.events.Event");

FLEvent_impl::FLEvent_impl(FLString type, bool bubbles, bool cancelable)
    : type_(std::move(type)), bubbles_(bubbles), cancelable_(cancelable)
{
}

// Lists the members by hand, so one added to the class must be added here too, or copies and
// clones lose its value. A clone made inside a listener carries the current phase, targets and
// flags; dispatchEvent() clears the targets and flags when the clone is sent.
FLEvent_impl::FLEvent_impl(const FLEvent_impl& other)
    : FLBaseForShared_impl(other),
      type_(other.type_),
      bubbles_(other.bubbles_),
      cancelable_(other.cancelable_),
      eventPhase_(other.eventPhase_),
      currentTarget_(other.currentTarget_),
      target_(other.target_),
      defaultPrevented_(other.defaultPrevented_),
      immediatePropagationStopped_(other.immediatePropagationStopped_),
      propagationStopped_(other.propagationStopped_)
{
}

FLEvent_impl::~FLEvent_impl() = default;

FLString FLEvent_impl::toString() const
{
    return describe({});
}

// ownPairs goes in as it stands before the closing bracket, so a caller must start it with a
// space. An empty string adds nothing.
FLString FLEvent_impl::describe(const std::string& ownPairs) const
{
    // The type goes between quotes without escaping, so a quote inside it shows up bare.
    std::string text = "[" + getClassName().textForm() + " type=\"" + type_.textForm() + "\"";
    text += bubbles_ ? " bubbles=true" : " bubbles=false";
    text += cancelable_ ? " cancelable=true" : " cancelable=false";
    // "eventPhae" is how the runtime has always spelled the key.
    text += " eventPhae=" + std::to_string(eventPhase_);
    text += ownPairs;
    text += "]";
    return FLString(std::move(text));
}

FLString FLEvent_impl::getClassName() const
{
    return FLString("Event");
}

flcore::fl_shared_ptr<FLEvent_impl> FLEvent_impl::clone() const
{
    return flcore::fl_make_shared<FLEvent_impl>(*this);
}

void FLEvent_impl::preventDefault()
{
    // On an event that is not cancelable the call is ignored without error, so it can't make
    // dispatchEvent() return false.
    if (cancelable_) defaultPrevented_ = true;
}

} // namespace dravel::fl::flash::events
