#pragma once
// A node's keyframe timeline: up to seven tracks read from a `TimeLine`
// layout element plus a label track whose named ranges are what gets played.
// A range runs from its label to the next "Stop" (holding there, ending on
// the following advance) or "Jump" (looping to the jump label); "Trigger"
// labels passed on the way are sent to the listeners. The tracks are applied
// to the node at the time of a clock timeline (its own, another node's or its
// widget's).
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "orlet/OlMemory.h"
#include "orlet/OlQID.h"

namespace tvn::gui {

class AnimationTrack;
class GuiEffect;
class GuiNode;
class GutElement;
class IGuiAnimationBehavior;
class LabelTrack;
class TimeLineListeners;
struct LabelKey;

class NodeTimeLine : public orlet::OlMemoryObjectAttr<> {
public:
    // Track lists besides the label track; further ones are skipped at load.
    static constexpr std::int32_t kMaxTracks = 7;
    static constexpr float kDefaultFps = 30.0f;

    NodeTimeLine();
    virtual ~NodeTimeLine();

    virtual void addListener(IGuiAnimationBehavior* listener);
    virtual void removeListener(IGuiAnimationBehavior* listener);
    // Starts the range of the first label key carrying `label`; false (and
    // nothing changed) when there is none.
    virtual bool play(const orlet::OlQID& label);
    virtual bool isPlaying() const { return playing_; }
    virtual void setPaused(bool paused) { paused_ = paused; }
    virtual bool isPaused() const { return paused_; }
    virtual orlet::OlQID getCurrentLabel() const { return currentLabel_; }
    // Back to idle; a current range is cleared and ends at every listener.
    virtual void stop();
    virtual void setSpeed(float speed) { speed_ = speed; }

    // Reads `element` (a `TimeLine`, or null for none) for `node`; `clock`
    // is the timeline whose time applies the tracks. Format faults are
    // logged and the part skipped.
    void load(GuiNode* node, const GutElement* element, NodeTimeLine* clock, bool hashLongNames);
    // A copy for another node: label, fps, time and ended flag, with cloned
    // tracks; not playing, no range, speed 1.
    std::unique_ptr<NodeTimeLine> cloneFrom(GuiNode* node, NodeTimeLine* clock) const;
    // Numbers the keys, links every label to its end and plays the first label.
    void prepare();
    void advance(float dt);
    // Every track applies its value at the clock's time (message tracks only search).
    void applyStart();
    // Late pass: message keys reached exactly fire, transform keys move the
    // timeline's effect; then message tracks settle.
    void applyCurrent();
    void applyKind1Tracks(bool state);
    // True while the current range ends in a "Jump".
    bool isLooping() const;
    const LabelKey* findLabel(const orlet::OlQID& label) const;
    // Takes a copy of `track` (null: none) as the label track, unless it is
    // the current one. A range being played from the old track is dropped.
    void setLabelTrack(const LabelTrack* track);

    const LabelTrack* getLabelTrack() const { return labelTrack_.get(); }
    // The timeline whose time applies the tracks.
    NodeTimeLine* getClock() const { return clock_; }
    void setClock(NodeTimeLine* clock) { clock_ = clock; }
    std::int32_t getTrackCount() const { return trackCount_; }
    const AnimationTrack* getTrack(std::int32_t index) const;
    // Null until a listener was added.
    const TimeLineListeners* getListeners() const { return listeners_.get(); }
    GuiNode* getNode() const { return node_; }
    // The effect the timeline's message keys share; none until one resolves.
    const std::shared_ptr<GuiEffect>& getCurrentEffect() const { return currentEffect_; }
    void setCurrentEffect(std::shared_ptr<GuiEffect> effect) { currentEffect_ = std::move(effect); }
    float getFps() const { return fps_; }
    float getTime() const { return time_; }
    // Moves the clock without playing the keys in between.
    void setTime(float time) { time_ = time; }
    float getPreviousTime() const { return previousTime_; }
    bool isEnded() const { return ended_; }

private:
    static constexpr std::int32_t kNoRange = -1;

    void addTrack(const GutElement& list, bool hashLongNames);
    const LabelKey* range() const;
    void fireTriggers() const;

    std::array<std::unique_ptr<AnimationTrack>, kMaxTracks> tracks_;
    std::int32_t trackCount_ = 0;
    orlet::OlQID currentLabel_;
    std::unique_ptr<LabelTrack> labelTrack_;
    NodeTimeLine* clock_ = nullptr;
    // Index of the label key the current range started from.
    std::int32_t currentRange_ = kNoRange;
    GuiNode* node_ = nullptr;
    std::unique_ptr<TimeLineListeners> listeners_;
    std::shared_ptr<GuiEffect> currentEffect_;
    float fps_ = kDefaultFps;
    float time_ = 0.0f;
    float previousTime_ = 0.0f;
    float speed_ = 1.0f;
    bool playing_ = false;
    bool ended_ = false;
    bool paused_ = false;
};

} // namespace tvn::gui
