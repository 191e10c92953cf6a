/*
 * Sets an object's weak self-reference during construction from the construction stack's entry for
 * its address, or leaves it empty when none is pending.
 */
#include "dravel/flcore/fl_shared_base.h"

#include "dravel/flcore/fl_construction_stack.h"

namespace dravel::flcore {
namespace {

boost::weak_ptr<fl_object> ownBlock(const fl_object* self)
{
    const fl_construction_stack::entry* pending = fl_construction_stack::take(self);
    return pending != nullptr ? boost::weak_ptr<fl_object>(*pending) : boost::weak_ptr<fl_object>();
}

} // namespace

fl_shared_base::fl_shared_base() : self_(ownBlock(this)) {}

// A copy is an object of its own, so it must not take over the source's self_.
fl_shared_base::fl_shared_base(const fl_shared_base&) : fl_object(), self_(ownBlock(this)) {}

} // namespace dravel::flcore
