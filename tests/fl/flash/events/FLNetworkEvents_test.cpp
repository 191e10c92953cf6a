// The network and status events: their text forms with each class's own
// pairs, clones of their own class that share the header list and keep phase
// and flags, and their type names as spelled, duplicates included.
#include <gtest/gtest.h>

#include <string>

#include "../../FlEventLog.h"
#include "dravel/flcore/FLErrorEvent_impl.h"
#include "dravel/flcore/FLHTTPStatusEvent_impl.h"
#include "dravel/flcore/FLIOErrorEvent_impl.h"
#include "dravel/flcore/FLProgressEvent_impl.h"
#include "dravel/flcore/FLSecurityErrorEvent_impl.h"
#include "dravel/flcore/FLTextEvent_impl.h"

namespace dravel::test {
namespace {

using fl::FLString;
using fl::flash::events::FLErrorEvent_impl;
using fl::flash::events::FLHTTPStatusEvent_impl;
using fl::flash::events::FLIOErrorEvent_impl;
using fl::flash::events::FLProgressEvent_impl;
using fl::flash::events::FLSecurityErrorEvent_impl;
using fl::flash::events::FLTextEvent_impl;
using fl::flash::net::FLURLRequestHeader_impl;
using flcore::fl_make_shared;
using flcore::fl_shared_ptr;

// The constructor takes the type and the two flags, so the text is filled in afterwards. A null
// string passes through unchanged, which the null row of the table relies on.
fl_shared_ptr<FLTextEvent_impl> textEvent(FLString text)
{
    const auto event = fl_make_shared<FLTextEvent_impl>(FLTextEvent_impl::kTextInput, true, true);
    event->text = std::move(text);
    return event;
}

// Only the type is passed to the constructor. Both flags then default to false, as the expected
// texts show, and the byte counts are set by hand. They are doubles, so fractions such as 1.5 are
// possible.
fl_shared_ptr<FLProgressEvent_impl> progressEvent(double loaded, double total)
{
    const auto event = fl_make_shared<FLProgressEvent_impl>(FLProgressEvent_impl::kProgress);
    event->bytesLoaded = loaded;
    event->bytesTotal = total;
    return event;
}

// The text is set to a value that must not appear in the text form: the expected strings for this
// class show the id alone.
fl_shared_ptr<FLErrorEvent_impl> errorEvent(std::int32_t id)
{
    const auto event = fl_make_shared<FLErrorEvent_impl>(FLErrorEvent_impl::kError, false, false);
    event->text = FLString("x");
    event->errorID = id;
    return event;
}

TEST(FlNetEvents, TextFormsAndClonesOfTheirOwnClass)
{
    // The events are held through the base pointer, so toString() and clone() must reach the
    // derived class by virtual dispatch to produce the pairs of that class. The rows also fix the
    // number format, where 512 prints without a decimal point and 0.1 stays short, and show that
    // quotes inside a text are copied without escaping.
    const struct {
        fl_shared_ptr<FlEvent> event;
        const char* text;
    } cases[] = {
        {fl_make_shared<FLHTTPStatusEvent_impl>(FLHTTPStatusEvent_impl::kHttpStatus, false, false, 200, false),
         "[HttpStatusEvent type=\"HttpStatus\" bubbles=false cancelable=false eventPhae=2 status=200 "
         "redirected=false]"},
        {fl_make_shared<FLHTTPStatusEvent_impl>(FLHTTPStatusEvent_impl::kHttpResponseStatus, true, false, -1, true),
         "[HttpStatusEvent type=\"HttpResponseStatus\" bubbles=true cancelable=false eventPhae=2 status=-1 "
         "redirected=true]"},
        {fl_make_shared<FLIOErrorEvent_impl>(FLIOErrorEvent_impl::kIoError),
         "[IOErrorEvent type=\"ioError\" bubbles=false cancelable=false eventPhae=2 id=0]"},
        {fl_make_shared<FLSecurityErrorEvent_impl>(FLSecurityErrorEvent_impl::kSecurityError),
         "[SecurityErrorEvent type=\"securityError\" bubbles=false cancelable=false eventPhae=2 id=0]"},
        {progressEvent(512, 2048),
         "[ProgressEvent type=\"progress\" bubbles=false cancelable=false eventPhae=2 bytesLoaded=512 "
         "bytesTotal=2048]"},
        {progressEvent(1.5, 0.1),
         "[ProgressEvent type=\"progress\" bubbles=false cancelable=false eventPhae=2 bytesLoaded=1.5 "
         "bytesTotal=0.1]"},
        {textEvent(FLString()),
         "[TextEvent type=\"textInput\" bubbles=true cancelable=true eventPhae=2 text=\"null\"]"},
        {textEvent(FLString("")), "[TextEvent type=\"textInput\" bubbles=true cancelable=true eventPhae=2 text=\"\"]"},
        {textEvent(FLString("say \"hi\"")),
         "[TextEvent type=\"textInput\" bubbles=true cancelable=true eventPhae=2 text=\"say \"hi\"\"]"},
        {errorEvent(2032), "[ErrorEvent type=\"error\" bubbles=false cancelable=false eventPhae=2 id=2032]"},
        {errorEvent(-7), "[ErrorEvent type=\"error\" bubbles=false cancelable=false eventPhae=2 id=-7]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.event->toString().text(), c.text);
        const fl_shared_ptr<FlEvent> copy = c.event->clone();
        // The clone must be a new object. Returning the same event would pass the type and text
        // checks below.
        EXPECT_NE(copy, c.event);
        // Equal text does not prove an equal class, so the dynamic type is compared as well.
        EXPECT_EQ(copy->getTypeInfo(), c.event->getTypeInfo()) << c.text;
        EXPECT_EQ(copy->toString().text(), c.text);
    }
    // The text form of this class prints the id but not the text, so the loop above could not
    // notice a clone that lost its text. Both fields are therefore read directly here.
    const auto ioError = fl_make_shared<FLIOErrorEvent_impl>(FLIOErrorEvent_impl::kIoError);
    ioError->text = FLString("gone");
    ioError->errorID = 2032;
    const auto copy = boost::dynamic_pointer_cast<FLIOErrorEvent_impl>(ioError->clone());
    // The cast yields null if the clone is of another class, and the lines below would then
    // dereference it.
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text.text(), "gone");
    EXPECT_EQ(copy->errorID, 2032);
}

// The header list is held by shared pointer and the clone copies that pointer, not the headers. A
// header pushed through either event is thus seen by both.
TEST(FlNetEvents, CloneSharesHeaders)
{
    const auto event =
        fl_make_shared<FLHTTPStatusEvent_impl>(FLHTTPStatusEvent_impl::kHttpResponseStatus, false, true, 301, true);
    // A new event has no header list at all, as opposed to an empty one, so a list must be created
    // before anything is pushed.
    EXPECT_FALSE(event->responseHeaders);
    EXPECT_TRUE(event->responseURL.isNull());
    event->responseHeaders = fl_make_shared<FLHTTPStatusEvent_impl::HeaderList>();
    event->responseHeaders->push(fl_make_shared<FLURLRequestHeader_impl>(FLString("Location"), FLString("/b")));
    event->responseURL = FLString("https://example.invalid/a");
    // This takes effect because the event was built as cancelable. The flags must be set before
    // the clone is taken, since they are copied at that moment.
    event->preventDefault();
    event->stopImmediatePropagation();

    const auto copy = boost::dynamic_pointer_cast<FLHTTPStatusEvent_impl>(event->clone());
    ASSERT_TRUE(copy);
    // This compares the pointers, not the contents: both events must refer to the same list
    // object.
    EXPECT_EQ(copy->responseHeaders, event->responseHeaders);
    // The push comes after the clone and goes through the original. A deep copy would still hold
    // one header, whereas the shared list now holds two, Location at index 0 and Server at index
    // 1.
    event->responseHeaders->push(fl_make_shared<FLURLRequestHeader_impl>(FLString("Server"), FLString("x")));
    // The size is asserted so that index 1 on the next line is within range.
    ASSERT_EQ(copy->responseHeaders->size(), 2u);
    EXPECT_EQ((*copy->responseHeaders)[1]->name.text(), "Server");
    EXPECT_EQ(copy->responseURL.text(), "https://example.invalid/a");
    EXPECT_EQ(copy->status, 301);
    EXPECT_TRUE(copy->redirected);
    EXPECT_EQ(copy->eventPhase(), event->eventPhase());
    EXPECT_TRUE(copy->isDefaultPrevented());
    EXPECT_TRUE(copy->isImmediatePropagationStopped());
    // Nobody called stopPropagation(): an immediate stop also sets the ordinary stop flag, and the
    // clone carries both.
    EXPECT_TRUE(copy->isPropagationStopped());
}

TEST(FlNetEvents, TypeNamesAsSpelled)
{
    // Three texts occur in two classes each: standardErrorIoError, standardInputIoError and
    // standardOutputIoError belong to the I/O error event and to the progress event. The type text
    // alone therefore does not tell which class an event has.
    const struct {
        const FLString& constant;
        const char* text;
    } cases[] = {
        {FLHTTPStatusEvent_impl::kHttpStatus, "HttpStatus"},
        {FLHTTPStatusEvent_impl::kHttpResponseStatus, "HttpResponseStatus"},
        {FLIOErrorEvent_impl::kIoError, "ioError"},
        {FLIOErrorEvent_impl::kStandardErrorIoError, "standardErrorIoError"},
        {FLIOErrorEvent_impl::kStandardInputIoError, "standardInputIoError"},
        {FLIOErrorEvent_impl::kStandardOutputIoError, "standardOutputIoError"},
        {FLSecurityErrorEvent_impl::kSecurityError, "securityError"},
        {FLProgressEvent_impl::kProgress, "progress"},
        {FLProgressEvent_impl::kSocketData, "socketData"},
        {FLProgressEvent_impl::kStandardErrorIoError, "standardErrorIoError"},
        {FLProgressEvent_impl::kStandardInputIoError, "standardInputIoError"},
        {FLProgressEvent_impl::kStandardOutputIoError, "standardOutputIoError"},
        {FLErrorEvent_impl::kError, "error"},
        {FLTextEvent_impl::kLink, "link"},
        {FLTextEvent_impl::kTextInput, "textInput"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.constant.text(), c.text);
        // The null check stands apart from the text check because a null string is a different
        // state from an empty one.
        EXPECT_FALSE(c.constant.isNull()) << c.text;
    }
}

} // namespace
} // namespace dravel::test
