#pragma once
// The base of every runtime object held by fl_shared_ptr. Built first of its
// object inside fl_make_shared, it takes the object's pending entry off the
// construction stack and keeps a weak reference to its own block, through
// which the object hands out shared pointers to itself.
#include <boost/pointer_cast.hpp>
#include <boost/weak_ptr.hpp>

#include "dravel/flcore/fl_object.h"
#include "dravel/flcore/fl_shared_ptr_type.h"

namespace dravel::flcore {

class fl_shared_base : public fl_object {
public:
    fl_shared_base();
    // A copy (an event's clone) is a new object: it learns its own block,
    // never the original's.
    fl_shared_base(const fl_shared_base&);
    fl_shared_base& operator=(const fl_shared_base&) { return *this; }
    ~fl_shared_base() override = default;

    const std::type_info& getTypeInfo() const override { return typeid(fl_shared_base); }

    // A shared pointer to this object as `U`; empty when the object's last
    // use is gone, when it was not made by fl_make_shared, or when it is no
    // `U`. The use count is raised only while it is not zero.
    template <class U>
    fl_shared_ptr<U> sharedFromThis()
    {
        return fl_shared_ptr<U>(boost::dynamic_pointer_cast<U>(self_.lock()));
    }

private:
    boost::weak_ptr<fl_object> self_;
};

} // namespace dravel::flcore

namespace dravel::fl {

// The base that every runtime class made by fl_make_shared derives from,
// first among its bases, so that its fl_object part lies at offset 0.
class FLBaseForShared_impl : public flcore::fl_shared_base {
public:
    const std::type_info& getTypeInfo() const override { return typeid(FLBaseForShared_impl); }
};

} // namespace dravel::fl
