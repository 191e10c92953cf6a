#pragma once
// The public face of an auto-scroll list: a queued sequence of image items,
// blank gaps and animation cues that rolls upward by a fixed number of
// pixels every frame, as credits do.
#include <cstdint>

#include "orlet/OlQID.h"
#include "tvn/gui/GuiInterface.h"

namespace tvn::gui {

class IGuiAnimationBehavior;

class IGuiAutoScrollListComponent : public virtual GuiInterface {
public:
    // Told (IGuiAnimationBehavior::onAnimationSequenceEnded) when the awaited
    // animation ends; a listener is held at most once.
    virtual void addBehavior(IGuiAnimationBehavior* listener) = 0;
    virtual void removeBehavior(IGuiAnimationBehavior* listener) = 0;
    // Drops the sequence and every item node made for it; back to reset.
    virtual void clearEntries() = 0;
    // An item cloned from template `templateIndex` whose "image" child shows
    // `assetLabel` (empty: the template's) at `chip` (negative: the
    // template's).
    virtual void addItemEntry(std::int32_t templateIndex, const orlet::OlQID& assetLabel, std::int32_t chip) = 0;
    // A gap of `height` pixels before the next entry.
    virtual void addBlankEntry(float height) = 0;
    // Plays `label` on every node of the widget tagged `tag` when the entry's
    // turn comes; takes no space.
    virtual void addAnimationEntry(const orlet::OlQID& tag, const orlet::OlQID& label) = 0;
    // The tag and label whose animation ends the sequence.
    virtual void setEndAnimation(const orlet::OlQID& tag, const orlet::OlQID& label) = 0;
    // Starts from the first entry, or resumes after stop; the number of
    // entries (0 changes nothing).
    virtual std::int32_t start() = 0;
    virtual void stop() = 0;
    // Queues ListItemNum item entries of template 0; true when there is
    // nothing to queue.
    virtual bool setupDummyEntries() = 0;
};

} // namespace tvn::gui
