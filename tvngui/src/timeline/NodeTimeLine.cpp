// NodeTimeLine: playing ranges on the clock and applying the tracks.
#include "tvn/gui/NodeTimeLine.h"

#include "NodeTimeLineListeners.h"

#include "AnimationTracks.h"

namespace tvn::gui {

// Looks the label up before it touches any state, so a failed call returns false and leaves the
// current range as it was. advance relies on this when a jump names a label the track lacks.
bool NodeTimeLine::play(const orlet::OlQID& label)
{
    const std::int32_t start = labelTrack_ != nullptr ? labelTrack_->find(label) : -1;
    if (start < 0) {
        return false;
    }
    playing_ = true;
    ended_ = false;
    currentRange_ = start;
    time_ = labelTrack_->label(start).time;
    // The next advance copies time_ over this value. When advance itself calls play for a jump,
    // its trigger check runs with 0 as the earlier time and the label's time as the later one.
    previousTime_ = 0.0f;
    currentLabel_ = label;
    return true;
}

void NodeTimeLine::stop()
{
    playing_ = false;
    ended_ = false;
    const LabelKey* start = range();
    if (start == nullptr) {
        return;
    }
    // The label is copied and the range cleared before the listeners hear of the end. A listener
    // may then call play from its callback without having the new range wiped, and a nested stop
    // finds no range and sends nothing.
    const orlet::OlQID label = start->label_;
    currentRange_ = kNoRange;
    if (listeners_ != nullptr) {
        listeners_->sendEnd(node_, label);
    }
}

void NodeTimeLine::advance(float dt)
{
    // The end is reported one call late, and even while paused. With speed 1, a range ending at
    // 2.0, a time of 1.95 and a dt of 0.1, this call clamps 2.05 to 2.0 and sets ended_; the next
    // one calls stop. playing_ stays true in between.
    if (ended_) {
        stop();
        return;
    }
    const LabelKey* start = range();
    if (!playing_ || paused_ || start == nullptr) {
        return;
    }
    previousTime_ = time_;
    // A label without an end plays as a single frame.
    if (start->labelType_ == LabelType::Stop || start->endKey_ == nullptr) {
        time_ = start->time;
        ended_ = true;
        return;
    }
    time_ += dt * speed_;
    const LabelKey& end = *start->endKey_;
    if (time_ >= end.time) {
        // A jump to a label the track lacks holds at the end like a "Stop"
        // rather than running past it.
        if (end.labelType_ != LabelType::Jump || !play(end.jumpLabel_)) {
            time_ = end.time;
            ended_ = true;
        }
    }
    fireTriggers();
}

void NodeTimeLine::fireTriggers() const
{
    if (labelTrack_ != nullptr) {
        labelTrack_->fireTriggers(node_, currentRange_, previousTime_, time_);
    }
}

// Uses the times of clock_, not this timeline's own, so the tracks can follow another timeline.
// Message tracks get keyAtTime here; other kinds are applied outright.
void NodeTimeLine::applyStart()
{
    if (trackCount_ == 0 || clock_ == nullptr || !clock_->isPlaying()) {
        return;
    }
    const float previous = clock_->previousTime_;
    const float now = clock_->time_;
    for (std::int32_t i = 0; i < trackCount_; ++i) {
        AnimationTrack& track = *tracks_[i];
        if (track.getKind() == AnimationTrackKind::Message) {
            track.keyAtTime(node_, previous, now);
        } else {
            track.apply(node_, previous, now);
        }
    }
}

void NodeTimeLine::applyCurrent()
{
    if (trackCount_ == 0 || clock_ == nullptr || !clock_->isPlaying()) {
        return;
    }
    const float previous = clock_->previousTime_;
    const float now = clock_->time_;
    for (std::int32_t i = 0; i < trackCount_; ++i) {
        AnimationTrack& track = *tracks_[i];
        if (track.getKind() == AnimationTrackKind::Message || track.getKind() == AnimationTrackKind::Transform) {
            track.keyAtTimeLate(node_, previous, now);
        }
    }
    // A second loop, so that message keys settle only after each message and transform track has
    // had its late call.
    for (std::int32_t i = 0; i < trackCount_; ++i) {
        if (tracks_[i]->getKind() == AnimationTrackKind::Message) {
            tracks_[i]->settleKeys(node_);
        }
    }
}

void NodeTimeLine::applyKind1Tracks(bool state)
{
    if (trackCount_ == 0 || clock_ == nullptr || !clock_->isPlaying()) {
        return;
    }
    for (std::int32_t i = 0; i < trackCount_; ++i) {
        if (tracks_[i]->getKind() == AnimationTrackKind::Message) {
            tracks_[i]->setKeysState(node_, state);
        }
    }
}

// Judges by the type of the end key alone: a jump to a missing label still counts as looping,
// although advance then holds at the end.
bool NodeTimeLine::isLooping() const
{
    const LabelKey* start = range();
    return start != nullptr && start->endKey_ != nullptr && start->endKey_->labelType_ == LabelType::Jump;
}

const LabelKey* NodeTimeLine::findLabel(const orlet::OlQID& label) const
{
    const std::int32_t index = labelTrack_ != nullptr ? labelTrack_->find(label) : -1;
    return index >= 0 ? &labelTrack_->label(index) : nullptr;
}

// Null stands for no range, no label track or an index past its keys, so callers need only this
// one test.
const LabelKey* NodeTimeLine::range() const
{
    return currentRange_ != kNoRange && labelTrack_ != nullptr && currentRange_ < labelTrack_->keyCount()
               ? &labelTrack_->label(currentRange_)
               : nullptr;
}

} // namespace tvn::gui
