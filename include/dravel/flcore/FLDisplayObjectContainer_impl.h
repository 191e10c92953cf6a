#pragma once
// A display object with an ordered list of children (index 0 at the
// bottom). Adding and removing children raise "added", "removed" and, on a
// stage, "addedToStage" and "removedFromStage" at the child; non-bubbling
// events are broadcast over the subtree.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "dravel/flcore/FLDisplayObject_impl.h"
#include "dravel/flcore/fl_allocator.h"

namespace dravel::fl::flash::display {

class FLDisplayObjectContainer_impl : public FLInteractiveObject_impl {
public:
    using ChildList = std::vector<flcore::fl_shared_ptr<FLDisplayObject_impl>,
                                  flcore::fl_allocator<flcore::fl_shared_ptr<FLDisplayObject_impl>>>;

    const std::type_info& getTypeInfo() const override { return typeid(FLDisplayObjectContainer_impl); }

    // Its own line, then each child one blank deeper; `depth` grows by one.
    void dumpTree(std::int32_t& depth) override;
    virtual flcore::fl_shared_ptr<FLDisplayObjectContainer_impl> addChild(
        const flcore::fl_shared_ptr<FLDisplayObject_impl>& child);
    // An index outside 0 to the child count changes nothing. A child of this
    // container only moves, without events; one of another container leaves
    // it first. A null child, this container itself or one of its ancestors
    // is refused with an assertion.
    virtual flcore::fl_shared_ptr<FLDisplayObjectContainer_impl> addChildAt(
        const flcore::fl_shared_ptr<FLDisplayObject_impl>& child, const std::int32_t& index);
    // The child given, whether it was found (by identity) or not.
    virtual flcore::fl_shared_ptr<FLDisplayObject_impl> removeChild(
        const flcore::fl_shared_ptr<FLDisplayObject_impl>& child, const bool& dispose);
    // The child removed, or empty for an index out of range. Its removal
    // events run while it is still listed and parented.
    virtual flcore::fl_shared_ptr<FLDisplayObject_impl> removeChildAt(const std::int32_t& index, const bool& dispose);

    // Dispatches a non-bubbling event at this container and every
    // descendant listening for its type, depth first; a bubbling one raises
    // the argument error and reaches nobody.
    void broadcastEvent(const flcore::fl_shared_ptr<events::FLEvent_impl>& event);

    const ChildList& children() const { return children_; }

private:
    bool isSelfOrAncestor(const FLDisplayObject_impl& candidate) const;
    void moveChild(const flcore::fl_shared_ptr<FLDisplayObject_impl>& child, std::size_t index);
    // "addedToStage" or "removedFromStage": broadcast over a container
    // child, dispatched at any other.
    static void raiseStageEventAt(const flcore::fl_shared_ptr<FLDisplayObject_impl>& child, const FLString& type);

    ChildList children_;
};

} // namespace dravel::fl::flash::display
