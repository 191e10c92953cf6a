// The runtime's errors: their text form, and how they are thrown and caught.
#include "dravel/flcore/FLError_impl.h"

#include <gtest/gtest.h>

#include <string>

#include "dravel/flcore/FLPoint_impl.h"
#include "dravel/flcore/fl_shared_ptr.h"
#include "dravel/flcore/fl_throw.h"
#include "flcore/fl_error_messages.h"

namespace dravel::fl {
namespace {

using flcore::fl_make_shared;
using flcore::fl_shared_ptr;

TEST(FlError, TextForms)
{
    // The id part "Error #5: " appears only for ids above zero; 0 and -3 leave it out. A null
    // message adds no text, so id 7 without a message ends right after the colon and space. The
    // leading name comes from the error's own class.
    const struct {
        const char* what;
        fl_shared_ptr<FLError_impl> error;
        std::string text;
    } cases[] = {
        {"error with an id", fl_make_shared<FLError_impl>("m", 5), "Error: Error #5: m"},
        {"id 0", fl_make_shared<FLError_impl>("m", 0), "Error: m"},
        {"negative id", fl_make_shared<FLError_impl>("m", -3), "Error: m"},
        {"null message", fl_make_shared<FLError_impl>(FLString(), 7), "Error: Error #7: "},
        {"argument error", fl_make_shared<FLArgumentError_impl>("m", 5), "ArgumentError: Error #5: m"},
        {"broadcast", fl_make_shared<FLArgumentError_impl>(kBroadcastOfBubblingEventsProhibited, 0),
         "ArgumentError: Broadcast of bubbling events is prohibited"},
        {"argument error, null message", fl_make_shared<FLArgumentError_impl>(FLString(), 0), "ArgumentError: "},
        {"table entry", fl_make_shared<FLError_impl>(flcore::fl_error_2101),
         "Error: Error #2101: " + flcore::fl_error_2101.message},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const FLString text = c.error->toString();
        EXPECT_FALSE(text.isNull());
        EXPECT_EQ(text.text(), c.text);
        EXPECT_EQ(c.error->typeOf().text(), "object");
    }

    const fl_shared_ptr<FLError_impl> fromTable = fl_make_shared<FLError_impl>(flcore::fl_error_2101);
    EXPECT_EQ(fromTable->errorID(), 2101);
    EXPECT_EQ(fromTable->message().text(), flcore::fl_error_2101.message);
    // The null message is kept as null; only the text form turns it into nothing.
    EXPECT_TRUE(fl_make_shared<FLError_impl>(FLString(), 1)->message().isNull());
    EXPECT_EQ(fl_make_shared<FLArgumentError_impl>("m", 1)->name().text(), "ArgumentError");
}

TEST(FlError, CaughtAsBoostSharedPtr)
{
    fl_shared_ptr<FLArgumentError_impl> error = fl_make_shared<FLArgumentError_impl>("m", 5);
    // Taken before the throw, because `error` is moved from there and can no longer be asked for
    // its object.
    const FLArgumentError_impl* raised = error.get();
    try {
        // C++ picks a handler by the type of the thrown pointer, not of the object it points to. A
        // pointer to the derived error must therefore be thrown as a pointer to FLError_impl, or
        // the handler below would not match.
        throwError(std::move(error));
    } catch (const boost::shared_ptr<FLError_impl>& caught) {
        EXPECT_EQ(caught.get(), raised);
        // The conversion to the base pointer loses nothing: the object is still the argument
        // error.
        EXPECT_NE(dynamic_cast<const FLArgumentError_impl*>(caught.get()), nullptr);
        // The raiser's pointer went as the exception left.
        EXPECT_EQ(caught.use_count(), 1);
    }

    const fl_shared_ptr<FLError_impl> plain = fl_make_shared<FLError_impl>("p", 0);
    // The inner handler checks that the caught pointer refers to the very object passed in, then
    // rethrows so that EXPECT_THROW can check the type as well.
    EXPECT_THROW(
        try { throwError(plain); } catch (const fl_shared_ptr<FLError_impl>& caught) {
            EXPECT_EQ(caught, plain);
            throw;
        },
        fl_shared_ptr<FLError_impl>);

    // Something that is no error raises an empty pointer.
    try {
        // A point is not an FLError_impl, so the handler gets a pointer with no object. Code that
        // catches these pointers has to test them before use.
        throwError(fl_make_shared<flash::geom::FLPoint_impl>());
    } catch (const fl_shared_ptr<FLError_impl>& caught) {
        EXPECT_FALSE(caught);
    }
}

TEST(FlError, ThrowStringThrowsItsTextByValue)
{
    // The thrown value is an FLString, not a pointer, so handlers for error pointers do not match
    // it. A null text arrives as a null string.
    const struct {
        const char* text;
        bool null;
    } cases[] = {{kByteArrayGetPosError, false}, {kByteArrayOverflowError, false}, {nullptr, true}};
    for (const auto& c : cases) {
        try {
            throwString(c.text);
        } catch (FLString caught) {
            EXPECT_EQ(caught.isNull(), c.null);
            // text() of a null string is empty, and the choice keeps a null char pointer out of
            // the string comparison.
            EXPECT_EQ(caught.text(), c.text != nullptr ? c.text : "");
        }
    }
}

} // namespace
} // namespace dravel::fl
