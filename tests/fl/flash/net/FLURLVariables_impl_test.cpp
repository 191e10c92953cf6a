// URL variables: query texts decode into pairs kept in byte order of their
// names, the last occurrence of a name wins, and a piece without "=" raises
// error 2101 out of the decoding and out of the construction.
#include "dravel/flcore/FLURLVariables_impl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dravel/flcore/FLError_impl.h"
#include "dravel/flcore/fl_net_controller.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "flcore/fl_error_messages.h"

namespace dravel::fl::flash::net {
namespace {

using flcore::fl_make_shared;

// Query texts go in through the FLURLVariables_impl constructor or decode(), and the tests compare
// the text, the pair count and the key order that come out. The fixture puts the net controller's
// initialize() and finalize() around each test. The variables objects are locals of the test
// bodies, so they are released before TearDown() runs.
class FlUrlVars : public ::testing::Test {
protected:
    void SetUp() override { flcore::fl_net_controller::initialize(); }
    void TearDown() override { flcore::fl_net_controller::finalize(); }
};

std::vector<std::string> keysOf(const FLURLVariables_impl& variables)
{
    std::vector<std::string> keys;
    for (const auto& pair : variables) keys.push_back(pair.first.text);
    return keys;
}

TEST_F(FlUrlVars, DecodeThenText)
{
    // In "x=%41%2B+y" the escapes give "A" and "+", while the bare "+" stays a plus and does not
    // become a space. In the %zz row the malformed escape is kept as it stands, %62 becomes the
    // name "b", and the value that starts with %00 comes out empty.
    const struct {
        FLString source;
        const char* text;
        std::size_t pairs;
    } cases[] = {
        {FLString("a=1&b=2"), "a=1&b=2", 2},
        {FLString("b=2&a=1"), "a=1&b=2", 2},
        {FLString("x=%41%2B+y"), "x=A++y", 1},
        {FLString("k="), "k=", 1},
        {FLString("a=x=y"), "a=x=y", 1},
        {FLString("a=%zz&%62=%00c"), "a=%zz&b=", 2},
        {FLString("=1"), "=1", 1},
        {FLString(""), "null", 0},
        {FLString(), "null", 0},
    };
    for (const auto& c : cases) {
        const auto variables = fl_make_shared<FLURLVariables_impl>(c.source);
        EXPECT_EQ(variables->toString().textForm(), c.text) << c.source.textForm();
        // The "null" in the text column is the text form of a null string, so this line tells it
        // from a real string spelling "null".
        EXPECT_EQ(variables->toString().isNull(), c.pairs == 0) << c.source.textForm();
        EXPECT_EQ(variables->size(), c.pairs) << c.source.textForm();
    }
    const auto empty = fl_make_shared<FLURLVariables_impl>(FLString("k="));
    EXPECT_FALSE(empty->at(FLObjectKey("k")).isNull());
}

TEST_F(FlUrlVars, LastOccurrenceWins)
{
    // The empty pieces, between "&&" and after the last "&", are skipped and do not raise 2101.
    const auto twice = fl_make_shared<FLURLVariables_impl>(FLString("a=1&&a=3&"));
    ASSERT_EQ(keysOf(*twice), std::vector<std::string>{"a"});
    EXPECT_EQ(twice->at(FLObjectKey("a")).text(), "3");
    // Decoded names meet: %61 is the "a" already there.
    const auto decoded = fl_make_shared<FLURLVariables_impl>(FLString("a=1&b=2&%61=x"));
    EXPECT_EQ(decoded->toString().text(), "a=x&b=2");
}

TEST_F(FlUrlVars, KeysInByteOrder)
{
    // %80 decodes to the single byte 0x80, which sorts after "b" (0x62) only when bytes compare as
    // unsigned.
    const auto variables = fl_make_shared<FLURLVariables_impl>(FLString("b=1&ab=1&%80=1&a=1&A=1&abc=1"));
    EXPECT_EQ(keysOf(*variables), (std::vector<std::string>{"A", "a", "ab", "abc", "b", "\x80"}));
}

TEST_F(FlUrlVars, PieceWithoutSeparatorRaises2101)
{
    for (const char* source : {"novalue", "a=1&novalue", "&&x"}) {
        try {
            fl_make_shared<FLURLVariables_impl>(FLString(source));
            ADD_FAILURE() << source << " decoded";
        } catch (const flcore::fl_shared_ptr<FLError_impl>& error) {
            // The error is thrown as a shared pointer, so it is checked before the lines below
            // dereference it.
            ASSERT_TRUE(error) << source;
            EXPECT_EQ(error->errorID(), 2101) << source;
            EXPECT_EQ(error->message().text(), flcore::fl_error_2101.message) << source;
        }
    }
    // Pairs before the bad piece stay; nothing after it is read.
    const auto variables = fl_make_shared<FLURLVariables_impl>();
    // decode() runs on an object built beforehand, because a constructor that throws would leave
    // nothing to inspect.
    EXPECT_THROW(variables->decode(FLString("a=1&bad&b=2")), flcore::fl_shared_ptr<FLError_impl>);
    EXPECT_EQ(keysOf(*variables), std::vector<std::string>{"a"});
}

} // namespace
} // namespace dravel::fl::flash::net
