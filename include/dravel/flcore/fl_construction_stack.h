#pragma once
// The process-wide construction lock (recursive) and last-in-first-out stack
// through which fl_make_shared tells each new object its own block: the
// maker pushes the object's base pointer under the lock, and the object's
// fl_shared_base constructor, the first part of it that is built, takes the
// entry off and releases the lock once. A second thread waits in between;
// a constructor that makes further objects nests on the same thread.
#include <boost/shared_ptr.hpp>

namespace dravel::flcore {

class fl_object;

class fl_construction_stack {
public:
    using entry = boost::shared_ptr<fl_object>;

    // Takes the lock and pushes `base`.
    static void push(const entry* base);
    // When `base` is still on top (its object never reached its
    // fl_shared_base part), takes it off and releases the lock once.
    static void abandon(const entry* base);
    // For fl_shared_base's constructor: the entry on top when it points at
    // `self`, taken off with the lock released once; otherwise null (an
    // object built outside fl_make_shared knows no block of its own).
    static const entry* take(const fl_object* self);

    // The runtime root makes lock and stack anew when it creates its
    // instance and destroys the stack when it disposes of it; neither may
    // run while an object is being made. The lock also exists from the
    // first use on, so objects can be made before any runtime instance.
    static void createInstance();
    static void onDisposeInstance();
};

} // namespace dravel::flcore
