// NodeTimeLine: reading the `TimeLine` element, copies for other nodes and
// preparing to play.
#include <cfloat>
#include <cstring>

#include "orlet/OlLogger.h"
#include "tvn/gui/GuiNode.h"
#include "../gut/GutDocument.h"
#include "tvn/gui/NodeTimeLine.h"
#include "NodeTimeLineListeners.h"

#include "AnimationTracks.h"
#include "TimeLineNames.h"

namespace tvn::gui {
namespace {

// The empty string for a null node keeps the %s of the log calls valid.
const char* nameOf(const GuiNode* node)
{
    return node != nullptr ? node->getName().c_str() : "";
}

// The position of a key in kTrackTypeKeys is the enum value, so the table and AnimationTrackKind
// must keep the same order. An unlisted name gives None, which addTrack logs and skips.
AnimationTrackKind kindOf(const char* typeName)
{
    const std::uint32_t key = gutKey(typeName);
    for (std::size_t kind = 0; kind < std::size(timeline::kTrackTypeKeys); ++kind) {
        if (timeline::kTrackTypeKeys[kind] == key) {
            return static_cast<AnimationTrackKind>(kind);
        }
    }
    return AnimationTrackKind::None;
}

// clone returns a pointer to the base type. Releasing it and casting moves the ownership into a
// typed pointer, which holds only as long as a label track clones to a label track.
std::unique_ptr<LabelTrack> cloneLabels(const LabelTrack& track, NodeTimeLine* owner)
{
    return std::unique_ptr<LabelTrack>(static_cast<LabelTrack*>(track.clone(owner).release()));
}

} // namespace

NodeTimeLine::NodeTimeLine() = default;
NodeTimeLine::~NodeTimeLine() = default;

// Node and clock are set and the old tracks cleared before the element is tested, so a null
// element leaves an empty timeline that still knows both. The frame rate must be read before the
// lists, because addTrack passes it on to the keys.
void NodeTimeLine::load(GuiNode* node, const GutElement* element, NodeTimeLine* clock, bool hashLongNames)
{
    node_ = node;
    clock_ = clock;
    // A node read again replaces what its earlier layout gave.
    for (std::int32_t i = 0; i < trackCount_; ++i) {
        tracks_[i].reset();
    }
    trackCount_ = 0;
    // This also ends a range in progress, without calling the listeners.
    setLabelTrack(nullptr);
    if (element == nullptr) {
        return;
    }
    const GutElement* fps = element->findChild(timeline::kFps);
    // A missing element becomes 0, which the test below turns into the default rate along with
    // zero, negative and tiny values.
    fps_ = fps != nullptr ? fps->getFloat(0.0f) : 0.0f;
    // Also catches NaN: key times are frames divided by it.
    if (!(fps_ >= FLT_MIN)) {
        fps_ = kDefaultFps;
        orlet::OlLogger::warn("[tvngui] 未解決のFPS : %s ", nameOf(node));
    }
    const GutElement* container = element->findChild(timeline::kKeyFrameListContainer);
    if (container == nullptr) {
        return;
    }
    for (const GutElement* list = container->findChild(timeline::kAnimationKeyFrameListBase); list != nullptr;
         list = list->findNextSibling(timeline::kAnimationKeyFrameListBase)) {
        addTrack(*list, hashLongNames);
    }
}

void NodeTimeLine::addTrack(const GutElement& list, bool hashLongNames)
{
    // Only the attribute returned here is examined; if it has another name the list is skipped
    // without a warning.
    const GutAttribute* type = list.getAttributes();
    if (type == nullptr || type->getName() == nullptr || std::strcmp(type->getName(), "xsi:type") != 0) {
        return;
    }
    const char* typeName = type->getValue();
    if (typeName == nullptr || typeName[0] == '\0') {
        orlet::OlLogger::warn("[tvngui] 未解決のキーフレームタイプ : %s ", "");
        return;
    }
    const GutElement* keys = list.findChild(timeline::kKeys);
    // A list without a single key makes no track, so it doesn't use up one of the kMaxTracks
    // places.
    if (keys == nullptr || keys->findChild(timeline::kAnimationKey) == nullptr) {
        return;
    }
    const AnimationTrackKind kind = kindOf(typeName);
    if (kind == AnimationTrackKind::None) {
        orlet::OlLogger::warn("[tvngui] 未解決のキーフレームタイプ : %s ", typeName);
        return;
    }
    // Label tracks are exempt from the limit, since they go to labelTrack_ and not into tracks_.
    if (kind != AnimationTrackKind::Label && trackCount_ == kMaxTracks) {
        orlet::OlLogger::warn("[tvngui] timeline of %s: more than %d key frame lists, %s skipped", nameOf(node_),
                              kMaxTracks, typeName);
        return;
    }
    std::unique_ptr<AnimationTrack> track = AnimationTrack::create(kind, this, *keys, {fps_, hashLongNames});
    if (kind == AnimationTrackKind::Label) {
        // At most one label track: a later one replaces the earlier.
        labelTrack_.reset(static_cast<LabelTrack*>(track.release()));
    } else {
        tracks_[trackCount_++] = std::move(track);
    }
}

// Each track is cloned with the copy as its owner. Play flag, range, speed, pause and listeners
// are not carried over, so the copy needs prepare or play before it runs, and its own listeners.
std::unique_ptr<NodeTimeLine> NodeTimeLine::cloneFrom(GuiNode* node, NodeTimeLine* clock) const
{
    auto copy = std::make_unique<NodeTimeLine>();
    copy->node_ = node;
    copy->clock_ = clock;
    copy->currentLabel_ = currentLabel_;
    copy->fps_ = fps_;
    copy->time_ = time_;
    copy->ended_ = ended_;
    for (std::int32_t i = 0; i < trackCount_; ++i) {
        copy->tracks_[i] = tracks_[i]->clone(copy.get());
    }
    copy->trackCount_ = trackCount_;
    if (labelTrack_ != nullptr) {
        copy->labelTrack_ = cloneLabels(*labelTrack_, copy.get());
    }
    return copy;
}

void NodeTimeLine::setLabelTrack(const LabelTrack* track)
{
    // Passing the track already in use changes nothing and keeps the current range playing. Any
    // other track is cloned, so the caller keeps its own, and the clone is made before the old
    // track is freed.
    if (track == labelTrack_.get()) {
        return;
    }
    labelTrack_ = track != nullptr ? cloneLabels(*track, this) : nullptr;
    // The range pointed into the old track.
    if (currentRange_ != kNoRange) {
        // Unlike stop, this sends no end call to the listeners.
        currentRange_ = kNoRange;
        playing_ = false;
        ended_ = false;
    }
}

// Run this after loading or cloning: the tracks are reindexed first, then the first label starts
// playing. Without a label track or labels no range is started.
void NodeTimeLine::prepare()
{
    for (std::int32_t i = 0; i < trackCount_; ++i) {
        tracks_[i]->reindex();
    }
    if (labelTrack_ == nullptr) {
        return;
    }
    labelTrack_->reindex();
    if (labelTrack_->keyCount() > 0) {
        play(labelTrack_->label(0).label_);
    }
}

void NodeTimeLine::addListener(IGuiAnimationBehavior* listener)
{
    // The list is made for the first listener, so stop and removeListener have to allow for a null
    // one.
    if (listeners_ == nullptr) {
        listeners_ = std::make_unique<TimeLineListeners>();
    }
    listeners_->add(listener);
}

void NodeTimeLine::removeListener(IGuiAnimationBehavior* listener)
{
    if (listeners_ != nullptr) {
        listeners_->remove(listener);
    }
}

// Covers only tracks_; the label track can't be reached by index. An index out of range gives
// null.
const AnimationTrack* NodeTimeLine::getTrack(std::int32_t index) const
{
    return index >= 0 && index < trackCount_ ? tracks_[index].get() : nullptr;
}

} // namespace tvn::gui
