#pragma once
// The runtime's registry of sound channels, main thread only. Channels wait
// in the pending list until the next update or dispose step; the update
// drops every channel whose sound has ended, telling it "soundComplete" when
// it listens, and the dispose steps drop ended channels silently until none
// plays.
#include <cstddef>
#include <list>

#include "dravel/flcore/FLEvent_impl.h"
#include "dravel/flcore/FLSoundChannel_impl.h"
#include "dravel/flcore/fl_allocator.h"
#include "dravel/flcore/fl_object.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::flcore {

class fl_sound_manager_impl : public fl_unique_base, public fl_object {
public:
    using ChannelPtr = fl_shared_ptr<fl::flash::media::FLSoundChannel_impl>;
    // Seconds over which stop-all fades every sound out.
    static constexpr float kStopAllFade = 0.1f;

    // Makes the one completion event every ending channel is told.
    fl_sound_manager_impl();
    // Traces "Finalized fl_sound_manager", then releases the event and every
    // channel.
    ~fl_sound_manager_impl() override;
    fl_sound_manager_impl(const fl_sound_manager_impl&) = delete;
    fl_sound_manager_impl& operator=(const fl_sound_manager_impl&) = delete;
    const std::type_info& getTypeInfo() const override { return typeid(fl_sound_manager_impl); }

    // The channel is looked at from the next update or dispose step on.
    void addChannel(ChannelPtr channel);
    // Once a frame.
    void update();
    // One step of the runtime's disposal; true once no channel is left.
    bool disposeStep();
    // Fades out every active channel's playing sound.
    void stopAll();

    std::size_t activeCount() const { return activeCount_; }

private:
    using ChannelList = std::list<ChannelPtr, fl_allocator<ChannelPtr>>;

    void mergePending();

    ChannelList active_;
    std::size_t activeCount_ = 0;
    ChannelList pending_;
    std::size_t pendingCount_ = 0;
    fl_shared_ptr<fl::flash::events::FLEvent_impl> completeEvent_;
};

} // namespace dravel::flcore
