#pragma once
// The root of the display list, and the two small dispatchers it owns: the
// loader info every object on the stage shares, and the 3-D stage slots,
// kept in one runtime-wide list that a registered pair makes at every
// runtime start and releases at every stop.
#include <cstdint>

#include "dravel/flcore/FLDisplayObjectContainer_impl.h"
#include "dravel/flcore/FLEventDispatcher_impl.h"
#include "dravel/flcore/FLVector_impl.h"

namespace dravel::fl::flash::display {

class FLLoaderInfo_impl : public events::FLEventDispatcher_impl {
public:
    const std::type_info& getTypeInfo() const override { return typeid(FLLoaderInfo_impl); }
};

class FLStage3D_impl : public events::FLEventDispatcher_impl {
public:
    using List = FLVector_impl<flcore::fl_shared_ptr<FLStage3D_impl>>;

    const std::type_info& getTypeInfo() const override { return typeid(FLStage3D_impl); }

    // The runtime-wide list; empty while the runtime is stopped.
    static const flcore::fl_shared_ptr<List>& globalList();
};

class FLStage_impl : public FLDisplayObjectContainer_impl {
public:
    static constexpr double kFrameRate = 30.0;

    // Named "flash_Stage"; the first stage of a runtime life also fills
    // the 3-D stage list with its one slot.
    FLStage_impl(std::int32_t width, std::int32_t height);

    const std::type_info& getTypeInfo() const override { return typeid(FLStage_impl); }
    flcore::fl_shared_ptr<FLLoaderInfo_impl> getLoaderInfo() override { return loaderInfo_; }

    // Stored only: the runtime's frame pacing does not read it.
    double frameRate() const { return frameRate_; }

private:
    flcore::fl_shared_ptr<FLLoaderInfo_impl> loaderInfo_;
    double frameRate_ = kFrameRate;
};

} // namespace dravel::fl::flash::display
