/*
 * Implements what display objects share: stored size, the way up to root and stage, and a line in
 * the tree dump. getLoaderInfo relies on getStage, which relies on getRoot, so each call walks the
 * parents afresh and nothing is cached.
 */
#include "dravel/flcore/FLDisplayObject_impl.h"

#include <boost/pointer_cast.hpp>

#include <algorithm>
#include <string>

#include "dravel/flcore/FLStage_impl.h"
#include "dravel/flcore/fl_trace.h"

namespace dravel::fl::flash::display {

void FLDisplayObject_impl::setHeight(const double& height)
{
    height_ = height;
}

void FLDisplayObject_impl::setWidth(const double& width)
{
    width_ = width;
}

flcore::fl_shared_ptr<FLLoaderInfo_impl> FLDisplayObject_impl::getLoaderInfo()
{
    const flcore::fl_shared_ptr<FLStage_impl> stage = getStage();
    // Off the stage there is no loader info, and the result is null.
    return stage ? stage->getLoaderInfo() : flcore::fl_shared_ptr<FLLoaderInfo_impl>();
}

void FLDisplayObject_impl::dumpTree(std::int32_t& depth)
{
    writeDumpLine(depth);
}

void FLDisplayObject_impl::writeDumpLine(std::int32_t depth)
{
    const flcore::fl_shared_ptr<FLDisplayObject_impl> self = sharedFromThis<FLDisplayObject_impl>();
    // A negative depth counts as 0, since the cast would turn it into a huge length. The reference
    // count leaves out self, which exists just for this line.
    traceLine(std::string(static_cast<std::size_t>(std::max(depth, 0)), ' '), "name=\"", name_,
              "\", type=", flcore::runtimeTypeName(typeid(*this)), ", ref=", self.use_count() - 1);
}

flcore::fl_shared_ptr<FLDisplayObject_impl> FLDisplayObject_impl::getRoot()
{
    flcore::fl_shared_ptr<FLDisplayObject_impl> root = sharedFromThis<FLDisplayObject_impl>();
    while (root) {
        flcore::fl_shared_ptr<FLDisplayObjectContainer_impl> above = root->parent();
        // An object without a parent is its own root.
        if (!above) break;
        root = above;
    }
    return root;
}

flcore::fl_shared_ptr<FLStage_impl> FLDisplayObject_impl::getStage()
{
    // The cast gives null when the topmost object is not a stage, which is how a detached tree is
    // recognised.
    return boost::dynamic_pointer_cast<FLStage_impl>(getRoot());
}

} // namespace dravel::fl::flash::display
