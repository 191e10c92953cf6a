#pragma once
// A listener handed to a dispatcher: a callback, and for a callback bound to
// a member of a runtime object, that owner (the callback runs only while it
// lives) and the two words by which removal recognises the same binding in
// another listener object.
#include <boost/weak_ptr.hpp>

#include <functional>
#include <utility>

#include "dravel/flcore/fl_shared_base.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl::flash::events {

class FLEvent_impl;

class FLEventListener : public FLBaseForShared_impl {
public:
    using Callback = std::function<void(flcore::fl_shared_ptr<FLEvent_impl>)>;

    // A null first word: only the listener object itself matches.
    struct IdentityKey {
        const void* first = nullptr;
        const void* second = nullptr;
        bool operator==(const IdentityKey&) const = default;
    };

    // Not bound: removal matches this very object.
    explicit FLEventListener(Callback callback) : callback_(std::move(callback)) {}
    FLEventListener(Callback callback, boost::weak_ptr<flcore::fl_object> owner, IdentityKey key)
        : callback_(std::move(callback)), owner_(std::move(owner)), bound_(true), identityKey_(key)
    {
    }

    // A listener calling `Member` of `owner`, keyed by the owner and the
    // member, so that two listeners bound alike remove each other.
    template <class Owner, void (Owner::*Member)(flcore::fl_shared_ptr<FLEvent_impl>)>
    static flcore::fl_shared_ptr<FLEventListener> bind(const flcore::fl_shared_ptr<Owner>& owner)
    {
        const boost::weak_ptr<Owner> weakOwner(owner);
        Callback call = [weakOwner](flcore::fl_shared_ptr<FLEvent_impl> event) {
            if (const boost::shared_ptr<Owner> alive = weakOwner.lock()) callMember<Owner, Member>(*alive, event);
        };
        const IdentityKey key{static_cast<const void*>(owner.get()),
                              reinterpret_cast<const void*>(&callMember<Owner, Member>)};
        return flcore::fl_make_shared<FLEventListener>(std::move(call), boost::weak_ptr<flcore::fl_object>(owner), key);
    }

    const std::type_info& getTypeInfo() const override { return typeid(FLEventListener); }

    const Callback& callback() const { return callback_; }
    bool isBound() const { return bound_; }
    boost::shared_ptr<flcore::fl_object> lockOwner() const { return owner_.lock(); }
    const IdentityKey& identityKey() const { return identityKey_; }

private:
    // One function per owner class and member: its address is the key's
    // second word.
    template <class Owner, void (Owner::*Member)(flcore::fl_shared_ptr<FLEvent_impl>)>
    static void callMember(Owner& owner, flcore::fl_shared_ptr<FLEvent_impl> event)
    {
        (owner.*Member)(std::move(event));
    }

    Callback callback_;
    boost::weak_ptr<flcore::fl_object> owner_;
    bool bound_ = false;
    IdentityKey identityKey_;
};

} // namespace dravel::fl::flash::events
