/*
 * Builds the stage and keeps one shared list of 3D stages, which a registered pair of callbacks
 * creates and drops and the first stage built in between fills.
 */
#include "dravel/flcore/FLStage_impl.h"

#include "dravel/flcore/fl_ctor_dtor.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::display {
namespace {

flcore::fl_shared_ptr<FLStage3D_impl::List>& stage3DList()
{
    static flcore::fl_shared_ptr<FLStage3D_impl::List> list;
    return list;
}

// The pointer is set only between the two callbacks; before and after, globalList() gives a null
// pointer, which callers must test for.
const flcore::fl_ctor_dtor::registration stage3DListLife(
    [] { stage3DList() = flcore::fl_make_shared<FLStage3D_impl::List>(); }, [] { stage3DList().reset(); });

} // namespace

const flcore::fl_shared_ptr<FLStage3D_impl::List>& FLStage3D_impl::globalList()
{
    return stage3DList();
}

FLStage_impl::FLStage_impl(std::int32_t width, std::int32_t height)
    : loaderInfo_(flcore::fl_make_shared<FLLoaderInfo_impl>())
{
    setName(FLString("flash_Stage"));
    setWidth(static_cast<double>(width));
    setHeight(static_cast<double>(height));
    // Outside a runtime life there is no list to fill.
    const flcore::fl_shared_ptr<FLStage3D_impl::List>& stage3Ds = stage3DList();
    // A later stage finds the list filled and adds nothing.
    if (stage3Ds && stage3Ds->empty()) stage3Ds->push(flcore::fl_make_shared<FLStage3D_impl>());
}

} // namespace dravel::fl::flash::display
