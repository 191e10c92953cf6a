// The runtime's typed arrays: each member's description and push.
#include "dravel/flcore/FLVector_impl.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "dravel/flcore/FLPoint_impl.h"
#include "dravel/flcore/fl_shared_ptr.h"

namespace dravel::fl {
namespace {

using flash::geom::FLPoint_impl;
using flcore::fl_make_shared;
using flcore::fl_shared_ptr;

// Builds a vector through push and returns its text. Callers name T themselves, since an empty
// list gives nothing to deduce it from.
template <class T>
std::string describe(std::initializer_list<T> elements)
{
    const fl_shared_ptr<FLVector_impl<T>> vector = fl_make_shared<FLVector_impl<T>>();
    for (const T& element : elements) vector->push(element);
    const FLString text = vector->toString();
    EXPECT_FALSE(text.isNull());
    return text.text();
}

TEST(FlVector, DescribesItsElements)
{
    EXPECT_EQ(describe<char>({}), "Vector[]");
    EXPECT_EQ(describe<char>({'a', 'b'}), "Vector[a,b]");
    // The zero byte is an element like the others. The length of 11 is 7 for "Vector[" plus 4 for
    // a, the comma, the zero byte and the bracket; without it the expected text would stop at the
    // zero byte.
    EXPECT_EQ(describe<char>({'a', '\0'}), std::string("Vector[a,\0]", 11));
    EXPECT_EQ(describe<FLNumber>({}), "Vector[]");
    EXPECT_EQ(describe<FLNumber>({1.5, 2}), "Vector[1.5,2]");
    EXPECT_EQ(describe<FLNumber>({1.5e20}), "Vector[1.5e+20]");
    EXPECT_EQ(describe<fl_shared_ptr<FLPoint_impl>>({}), "Vector[]");
    EXPECT_EQ(describe<fl_shared_ptr<FLPoint_impl>>({fl_shared_ptr<FLPoint_impl>()}), "Vector[0000000000000000]");

    const fl_shared_ptr<FLPoint_impl> point = fl_make_shared<FLPoint_impl>();
    const std::string pointers = describe<fl_shared_ptr<FLPoint_impl>>({point, fl_shared_ptr<FLPoint_impl>()});
    // Two addresses of 16 digits each add 32 to the 9 characters of "Vector[,]". This must hold
    // before the fixed offsets below are used: 7 is where the first address starts, 23 where it
    // ends.
    ASSERT_EQ(pointers.size(), std::string("Vector[,]").size() + 32);
    const std::string address = pointers.substr(7, 16);
    // Checked apart from the value, because strtoull would also accept lower-case digits.
    EXPECT_EQ(address.find_first_not_of("0123456789ABCDEF"), std::string::npos) << address;
    EXPECT_EQ(std::strtoull(address.c_str(), nullptr, 16), reinterpret_cast<std::uintptr_t>(point.get()));
    EXPECT_EQ(pointers.substr(23), ",0000000000000000]");
}

TEST(FlVector, PushReturnsTheNewSizeAndHoldsAReference)
{
    const fl_shared_ptr<FLVector_impl<FLNumber>> numbers = fl_make_shared<FLVector_impl<FLNumber>>();
    numbers->assign({1, 2, 3});
    // The result is the size after the push, not the index of the new element, which is 3.
    EXPECT_EQ(numbers->push(4), 4u);
    EXPECT_EQ((*numbers)[3], 4);

    const fl_shared_ptr<FLPoint_impl> point = fl_make_shared<FLPoint_impl>();
    fl_shared_ptr<FLVector_impl<fl_shared_ptr<FLPoint_impl>>> points =
        fl_make_shared<FLVector_impl<fl_shared_ptr<FLPoint_impl>>>();
    EXPECT_EQ(points->push(point), 1u);
    // One reference is the local pointer, the other the vector's element.
    EXPECT_EQ(point.use_count(), 2);
    // Dropping the last pointer to the vector destroys its elements, which gives their reference
    // back.
    points.reset();
    EXPECT_EQ(point.use_count(), 1);
}

} // namespace
} // namespace dravel::fl
