// The net controller: URL decoding by the transfer library, handles tied to
// their loaders with references of their own, kept texts that stay where they
// are until their handle goes, and transfers on several threads at once.
#include "dravel/flcore/fl_net_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "FlTestObjects.h"
#include "fw/net/CurlApi.h"

namespace dravel::test {
namespace {

using flcore::fl_net_controller;
using LoaderPtr = fl_net_controller::LoaderPtr;

// A loader pointer that shares `owner`'s count: the controller never looks
// behind the pointer, so an object of the test stands in for its loader.
LoaderPtr loaderOwnedBy(const flcore::fl_shared_ptr<FlPlainObject>& owner)
{
    // The aliasing constructor shares the owner's count but stores a null pointer. Such a pointer
    // tests false although it owns something, so the tests go by use_count() and ownership, not by
    // comparing with null.
    return LoaderPtr(owner, static_cast<fl::flash::net::FLURLLoader_impl*>(nullptr));
}

bool sameOwner(const LoaderPtr& found, const flcore::fl_shared_ptr<FlPlainObject>& owner)
{
    // Two pointers share an owner when neither is ordered before the other. Comparing get() would
    // not tell loaders apart, as it is null for all of them; the count check rules out an empty
    // result.
    return found.use_count() > 0 && !found.owner_before(owner) && !owner.owner_before(found);
}

class FlNet : public ::testing::Test {
protected:
    void SetUp() override
    {
        fl_net_controller::initialize();
        // newHandle() calls through this function pointer, so a test must not go on if it is null
        // after initialization.
        ASSERT_NE(fw::net::curlApi().easyInit, nullptr);
    }
    void TearDown() override { fl_net_controller::finalize(); }

    static CURL* newHandle() { return fw::net::curlApi().easyInit(); }
};

TEST_F(FlNet, Unescape)
{
    // Malformed or cut-off escapes stay as written, and a plus sign is not turned into a space. A
    // zero byte ends the text whether it was escaped, as in "a%00b", or raw, as in the five-byte
    // input, where the "%41" behind it is lost.
    const struct {
        fl::FLString input;
        const char* decoded;
    } cases[] = {
        {fl::FLString("%41%42"), "AB"},
        {fl::FLString("a+b"), "a+b"},
        {fl::FLString("%zz"), "%zz"},
        {fl::FLString("a%00b"), "a"},
        {fl::FLString("%"), "%"},
        {fl::FLString("%4"), "%4"},
        {fl::FLString("%e3%81%82"), "あ"},
        {fl::FLString(std::string("a\0%41", 5)), "a"},
        {fl::FLString(), ""},
        {fl::FLString(""), ""},
    };
    for (const auto& c : cases) {
        const fl::FLString decoded = fl_net_controller::unescape(c.input);
        // A null input also has to come back as an empty text that is not null.
        EXPECT_FALSE(decoded.isNull()) << c.input.textForm();
        EXPECT_EQ(decoded.text(), c.decoded) << c.input.textForm();
    }
}

TEST_F(FlNet, RegistryHoldsItsOwnReference)
{
    ScopedLogThreshold threshold(orlet::OlLogLevel::Debug);
    CapturingSink sink;
    const auto first = flcore::fl_make_shared<FlPlainObject>();
    const auto second = flcore::fl_make_shared<FlPlainObject>();
    CURL* handle = newHandle();
    fl_net_controller::registerHandle(handle, loaderOwnedBy(first));
    // The pointer passed in was a temporary and is gone by now, so the count is the test's own
    // reference plus the registry's.
    EXPECT_EQ(first.use_count(), 2);
    EXPECT_FALSE(sink.contains("<dravel assertion failed>"));

    // A second registration under the same handle fails its check and changes nothing: the first
    // loader stays, and the second keeps no extra reference.
    fl_net_controller::registerHandle(handle, loaderOwnedBy(second));
    EXPECT_TRUE(sink.contains("map.find(key) == map.end()"));
    EXPECT_TRUE(sameOwner(fl_net_controller::findHandle(handle), first));
    EXPECT_EQ(second.use_count(), 1);

    fl_net_controller::releaseHandle(handle);
    EXPECT_EQ(first.use_count(), 1);
    // Once released, the handle value serves just as an unknown key. Finding and unregistering
    // must each report it, so the sink is cleared before each; a failed find returns an empty
    // pointer.
    for (const bool find : {true, false}) {
        sink.clear();
        if (find) {
            EXPECT_EQ(fl_net_controller::findHandle(handle).use_count(), 0);
        } else {
            fl_net_controller::unregisterHandle(handle);
        }
        EXPECT_TRUE(sink.contains("iter != map.end()"));
    }
}

TEST_F(FlNet, KeepTextStableAcrossRelease)
{
    const auto loader = flcore::fl_make_shared<FlPlainObject>();
    CURL* released = newHandle();
    CURL* kept = newHandle();
    fl_net_controller::registerHandle(kept, loaderOwnedBy(loader));
    const char* url = fl_net_controller::keepText(kept, "https://example.invalid/a");
    const char* header = fl_net_controller::keepText(kept, std::string_view("Accept: */*\0tail", 16));
    // Texts of another handle, kept and dropped around the first two.
    for (int i = 0; i < 100; ++i) fl_net_controller::keepText(released, std::string(i, 'x'));
    fl_net_controller::releaseHandle(released);

    EXPECT_STREQ(url, "https://example.invalid/a");
    EXPECT_EQ(std::string(header, 16), std::string("Accept: */*\0tail", 16));
    EXPECT_EQ(header[16], '\0');
    EXPECT_TRUE(sameOwner(fl_net_controller::findHandle(kept), loader));
    fl_net_controller::releaseHandle(kept);
    EXPECT_EQ(loader.use_count(), 1);
}

TEST_F(FlNet, TransfersOnThreadsKeepTheirOwn)
{
    constexpr int kThreads = 4;
    constexpr int kRounds = 50;
    std::vector<flcore::fl_shared_ptr<FlPlainObject>> loaders;
    for (int i = 0; i < kThreads; ++i) loaders.push_back(flcore::fl_make_shared<FlPlainObject>());
    std::vector<int> mismatches(kThreads, 0);
    // The threads run under a time limit, so a deadlock in the controller fails the test instead
    // of hanging it.
    ASSERT_TRUE(endsInTime([&loaders, &mismatches] {
        std::vector<std::thread> workers;
        for (int i = 0; i < kThreads; ++i) {
            workers.emplace_back([i, &loaders, &mismatches] {
                for (int round = 0; round < kRounds; ++round) {
                    CURL* handle = newHandle();
                    fl_net_controller::registerHandle(handle, loaderOwnedBy(loaders[i]));
                    const std::string text = std::to_string(i) + ":" + std::to_string(round);
                    const char* kept = fl_net_controller::keepText(handle, text);
                    // The kept text is compared by content. Each thread writes just its own slot
                    // of mismatches, so the counters need no lock.
                    if (!sameOwner(fl_net_controller::findHandle(handle), loaders[i]) || kept != text) {
                        ++mismatches[i];
                    }
                    fl_net_controller::releaseHandle(handle);
                }
            });
        }
        for (std::thread& worker : workers) worker.join();
    }));
    for (int i = 0; i < kThreads; ++i) {
        EXPECT_EQ(mismatches[i], 0) << "thread " << i;
        // Each loader was registered and released 50 times; a count above 1 would mean that a
        // release left a reference behind.
        EXPECT_EQ(loaders[i].use_count(), 1) << "thread " << i;
    }
}

} // namespace
} // namespace dravel::test
