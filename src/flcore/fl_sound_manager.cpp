/*
 * Holds sound channels while they play and tells their listeners when they end. New channels wait
 * in a pending list and join the active one at the start of update() or disposeStep(), so a
 * listener that adds a channel does not change the list being walked. The counters are kept in
 * step with the lists.
 */
#include "dravel/flcore/fl_sound_manager.h"

#include <utility>

#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_trace.h"

namespace dravel::flcore {

using fl::flash::events::FLEvent_impl;

fl_sound_manager_impl::fl_sound_manager_impl()
    : completeEvent_(fl_make_shared<FLEvent_impl>(FLEvent_impl::kSoundComplete, false, false))
{
}

fl_sound_manager_impl::~fl_sound_manager_impl()
{
    fl::traceLine("Finalized fl_sound_manager");
    completeEvent_.reset();
    active_.clear();
    pending_.clear();
}

void fl_sound_manager_impl::addChannel(ChannelPtr channel)
{
    pending_.push_back(std::move(channel));
    ++pendingCount_;
}

void fl_sound_manager_impl::mergePending()
{
    if (pending_.empty()) return;
    active_.splice(active_.end(), pending_);
    activeCount_ += std::exchange(pendingCount_, 0);
}

void fl_sound_manager_impl::update()
{
    mergePending();
    for (auto at = active_.begin(); at != active_.end();) {
        fl::flash::media::FLSoundChannel_impl& channel = **at;
        if (channel.isPlaying()) {
            ++at;
            continue;
        }
        // Dispatch comes before the erase because channel is a reference reached through this list
        // entry.
        if (channel.hasEventListener(FLEvent_impl::kSoundComplete)) channel.dispatchEvent(completeEvent_);
        at = active_.erase(at);
        --activeCount_;
    }
}

bool fl_sound_manager_impl::disposeStep()
{
    mergePending();
    for (auto at = active_.begin(); at != active_.end();) {
        if ((*at)->isPlaying()) {
            ++at;
        } else {
            // During disposal an ended channel leaves without a completion event, unlike in
            // update().
            at = active_.erase(at);
            --activeCount_;
        }
    }
    return active_.empty();
}

void fl_sound_manager_impl::stopAll()
{
    for (const ChannelPtr& channel : active_) {
        if (channel->isPlaying()) channel->holder()->stopSound(kStopAllFade);
    }
}

} // namespace dravel::flcore
