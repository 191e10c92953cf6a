#pragma once
// fl_make_shared, the only way runtime objects held by fl_shared_ptr are
// made: one block from the runtime's allocator holds the control block and
// the object, and the object learns a weak reference to itself while it is
// built (fl_construction_stack.h).
#include <boost/make_shared.hpp>
#include <boost/pointer_cast.hpp>
#include <boost/shared_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

#include "dravel/flcore/fl_allocator.h"
#include "dravel/flcore/fl_construction_stack.h"
#include "dravel/flcore/fl_shared_base.h"
#include "dravel/flcore/fl_shared_ptr_type.h"
#include "dravel/fw/util/Assert.h"

namespace dravel::flcore {

template <std::size_t Alignment, std::size_t Size>
struct fl_aligned_buff {
    alignas(Alignment) unsigned char bytes[Size];
};

template <class Pointer>
struct __fl_make_shared_class_wellformed;

// The placeholder the block is made for: exactly as large as T, its bytes
// after the fl_object part zero once value-initialised. T is built over it.
template <class T>
struct __fl_make_shared_class_wellformed<fl_shared_ptr<T>> {
    static_assert(alignof(T) <= 8, "runtime objects are aligned to 8 bytes");
    struct buff_type : fl_object, fl_aligned_buff<8, sizeof(T) - sizeof(fl_object)> {};
    static_assert(sizeof(buff_type) == sizeof(T));
};

// The block's allocator. The control block believes it holds a buff_type;
// its destruction goes through fl_object's virtual destructor, which reaches
// the object actually built there.
template <class T>
class fl_make_shared_allocator : public fl_allocator<T> {
public:
    template <class U>
    struct rebind {
        using other = fl_make_shared_allocator<U>;
    };

    fl_make_shared_allocator() = default;
    template <class U>
    fl_make_shared_allocator(const fl_make_shared_allocator<U>&)
    {
    }

    template <class U>
    void destroy(U* object)
    {
        if constexpr (std::is_base_of_v<fl_object, U>) {
            static_cast<fl_object*>(object)->~fl_object();
        } else {
            object->~U();
        }
    }
};

template <class T, class... Args>
fl_shared_ptr<T> fl_make_shared(Args&&... args)
{
    static_assert(std::is_base_of_v<fl::FLBaseForShared_impl, T>, "only FLBaseForShared_impl classes are made here");
    using buff_type = typename __fl_make_shared_class_wellformed<fl_shared_ptr<T>>::buff_type;

    boost::shared_ptr<fl_object> base = boost::allocate_shared<buff_type>(fl_make_shared_allocator<buff_type>());
    DRAVEL_ASSERT(std::intptr_t(base.get()) == std::intptr_t(boost::dynamic_pointer_cast<buff_type>(base).get()));

    fl_construction_stack::push(&base);
    try {
        ::new (static_cast<void*>(base.get())) T(std::forward<Args>(args)...);
    } catch (...) {
        // The object's bases are gone; the block gets a placeholder again
        // for its control block to destroy before it is released.
        fl_construction_stack::abandon(&base);
        ::new (static_cast<void*>(base.get())) buff_type();
        throw;
    }
    return fl_shared_ptr<T>(boost::dynamic_pointer_cast<T>(base));
}

} // namespace dravel::flcore
