// The font creator: faces per worker, loads that fail as a whole, requests
// handed to the workers in turn and back to the GUI thread, and a life cycle
// that never frees a face under its user.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "CapturingSink.h"
#include "Fixtures.h"
#include "orlet/OlQID.h"
#include "tvn/gui/FontContext.h"
#include "tvn/gui/FontStyle.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../../tvngui/src/text/GuiFontTable.h"
#include "tvn/gui/GuiSystem.h"
#include "../../../tvngui/src/text/FontRequest.h"
#include "../../../tvngui/src/text/GuiFontSprite.h"

namespace font_creator_test {

using orlet::OlQID;
using tvn::gui::FontRequest;
using tvn::gui::GuiFontCreator;
using tvn::gui::GuiFontSprite;
using tvn::gui::GuiFontTable;

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr auto kPatience = std::chrono::seconds(10);

// The captured lines holding `needle`, without their line ends.
std::vector<std::string> textsWith(const dravel::test::CapturingSink& sink, const std::string& needle)
{
    std::vector<std::string> found;
    for (std::string text : sink.texts()) {
        if (text.find(needle) != std::string::npos) {
            if (!text.empty() && text.back() == '\n') {
                text.pop_back();
            }
            found.push_back(text);
        }
    }
    return found;
}

// Polls `ready` until it holds or the patience runs out.
template <typename Ready>
bool waitFor(Ready ready)
{
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A text image that notes the thread it is destroyed on.
class TrackedSprite : public GuiFontSprite {
public:
    TrackedSprite(std::mutex& mutex, std::vector<std::thread::id>& deletedOn) : mutex_(mutex), deletedOn_(deletedOn) {}
    ~TrackedSprite() override
    {
        std::lock_guard lock(mutex_);
        deletedOn_.push_back(std::this_thread::get_id());
    }

private:
    std::mutex& mutex_;
    std::vector<std::thread::id>& deletedOn_;
};

FontRequest textRequest(const std::string& text, GuiFontSprite* sprite)
{
    FontRequest request;
    request.text = text;
    request.sprite = orlet::dw::OlRefPtr<GuiFontSprite>(sprite);
    return request;
}

// A GUI system whose task queues this thread owns, gone with the scope.
struct GuiThread {
    tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::getInstance(1);
    ~GuiThread() { tvn::gui::GuiSystem::destroyInstance(); }
};

TEST(FontCreator, FiveRequestsRoundRobin)
{
    // Where each text image is destroyed; declared first, so it outlives the
    // tasks that hold the images.
    std::mutex deletedMutex;
    std::vector<std::thread::id> deletedOn;
    GuiThread gui;
    GuiFontCreator creator(3);
    const auto makeSprite = [&] { return new TrackedSprite(deletedMutex, deletedOn); };

    std::vector<int> takenBy;
    for (int i = 0; i < 5; ++i) {
        std::vector<std::size_t> before;
        for (int worker = 0; worker < 3; ++worker) {
            before.push_back(creator.getQueuedCount(worker));
        }
        creator.queueRequest(textRequest("text " + std::to_string(i), makeSprite()));
        for (int worker = 0; worker < 3; ++worker) {
            if (creator.getQueuedCount(worker) == before[worker] + 1) {
                takenBy.push_back(worker);
            }
        }
    }
    EXPECT_EQ(takenBy, (std::vector<int>{0, 1, 2, 0, 1}));
    EXPECT_TRUE(creator.isBusy()) << "nobody takes requests before initialize";

    // Woken by the queueing, the workers take their whole queues and hand the
    // images back: the last reference goes on this thread, with its tasks.
    creator.initialize();
    const bool allGone = waitFor([&] {
        gui.system->runPendingTasks();
        std::lock_guard lock(deletedMutex);
        return deletedOn.size() == 5;
    });
    ASSERT_TRUE(allGone);
    EXPECT_FALSE(creator.isBusy());
    const std::thread::id guiThread = std::this_thread::get_id();
    std::lock_guard lock(deletedMutex);
    EXPECT_TRUE(std::all_of(deletedOn.begin(), deletedOn.end(), [&](auto id) { return id == guiThread; }));
    creator.update(0.016f); // empty queues: a wake, if any, finds nothing
    EXPECT_FALSE(creator.isBusy());
}

TEST(FontCreator, RequestsQueueWithTooFewWorkers)
{
    // Zero or negative counts still give one worker, which takes every request.
    for (const int count : {0, -3}) {
        GuiFontCreator creator(count);
        EXPECT_EQ(creator.getWorkerCount(), 1);
        creator.queueRequest(textRequest("a", nullptr));
        creator.queueRequest(textRequest("b", nullptr));
        EXPECT_EQ(creator.getQueuedCount(0), 2u);
    }
    EXPECT_EQ(GuiFontCreator(12).getWorkerCount(), GuiFontCreator::kMaxWorkers);
}

TEST(FontCreator, LoadOpensAFacePerWorkerInOrder)
{
    dravel::test::CapturingSink sink;
    GuiFontCreator creator(3);
    creator.initialize();
    const OlQID label("main");
    ASSERT_TRUE(creator.loadFont(label, kDejaVu));
    EXPECT_TRUE(creator.hasFont(label));

    const std::vector<std::string> done = textsWith(sink, "[tvngui] create font ");
    ASSERT_EQ(done.size(), 4u);
    for (const char* worker : {"[tvngui] create font 0/3 [main] done", "[tvngui] create font 1/3 [main] done",
                               "[tvngui] create font 2/3 [main] done"}) {
        EXPECT_NE(std::find(done.begin(), done.end(), worker), done.end()) << worker;
    }
    EXPECT_EQ(done.back(), "[tvngui] create font all done");

    GuiFontTable& table = creator.getFontTable();
    {
        std::lock_guard lock(table.mutex());
        ASSERT_EQ(table.entries().size(), 3u);
        std::vector<FT_Library> libraries;
        for (const auto& entry : table.entries()) {
            EXPECT_EQ(entry->label, label);
            ASSERT_NE(entry->face, nullptr);
            EXPECT_EQ(entry->face->charmap->encoding, FT_ENCODING_UNICODE);
            EXPECT_EQ(entry->face->glyph->library, entry->library) << "the face belongs to its entry's library";
            EXPECT_EQ(entry->fileName, "dejavusans");
            EXPECT_FALSE(entry->inUse);
            libraries.push_back(entry->library);
        }
        std::sort(libraries.begin(), libraries.end());
        EXPECT_EQ(std::unique(libraries.begin(), libraries.end()), libraries.end()) << "one library per worker";
    }

    sink.clear();
    EXPECT_FALSE(creator.loadFont(label, kDejaVu)) << "the label is taken";
    EXPECT_TRUE(sink.texts().empty());
    creator.unloadFont(label);
    EXPECT_FALSE(creator.hasFont(label));
    std::lock_guard lock(table.mutex());
    EXPECT_TRUE(table.entries().empty());
}

TEST(FontCreator, FailedLoadRegistersNothing)
{
    struct Case {
        const char* name;
        std::string path;
        int cantCreate;
        int readErrors;
    };
    const Case cases[] = {
        {"text file", dravel::test::fixturePath("gui/fonts/not_a_font.ttf"), 3, 0},
        {"empty file", dravel::test::fixturePath("gui/fonts/empty.ttf"), 3, 0},
        {"missing file", dravel::test::fixturePath("gui/fonts/missing.ttf"), 0, 1},
    };
    GuiFontCreator creator(3);
    creator.initialize();
    const OlQID label("main");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dravel::test::CapturingSink sink;
        EXPECT_FALSE(creator.loadFont(label, c.path.c_str()));
        EXPECT_FALSE(creator.hasFont(label));
        EXPECT_EQ(textsWith(sink, "[tvngui] main, can't create font ").size(), std::size_t(c.cantCreate));
        EXPECT_EQ(textsWith(sink, "[tvngui] file read error " + c.path).size(), std::size_t(c.readErrors));
        EXPECT_TRUE(textsWith(sink, "all done").empty());
    }
    // The label is still free for a font that opens.
    EXPECT_TRUE(creator.loadFont(label, kDejaVu));
}

TEST(FontCreator, FileNameAndLabelOrder)
{
    const std::pair<const char*, const char*> names[] = {
        {"fonts/MainFont.Bold.ttf", "mainfont"},
        {"C:\\game\\font\\SubFont.otf", "subfont"},
        {"fonts/Dir.v2\\Plain", "plain"},
        {"NoDotATALL", "nodotatall"},
        {"", ""},
    };
    for (const auto& [path, expected] : names) {
        EXPECT_EQ(tvn::gui::makeFontFileName(path), expected) << path;
    }

    // Two 64-bit words in memory order, not a byte-wise comparison: "ba"
    // comes before "ab", and the second word decides only on a tie.
    const tvn::gui::FontLabelLess less;
    EXPECT_TRUE(less(OlQID("ba"), OlQID("ab")));
    EXPECT_FALSE(less(OlQID("ab"), OlQID("ba")));
    EXPECT_TRUE(less(OlQID("abcdefghA"), OlQID("abcdefghB")));
    EXPECT_TRUE(less(OlQID("bbcdefghA"), OlQID("abcdefgiA")));
    EXPECT_FALSE(less(OlQID("same"), OlQID("same")));
}

TEST(FontCreator, LifecycleCallsAreSafeTwice)
{
    dravel::test::CapturingSink sink;
    {
        GuiFontCreator idle(2);
        idle.terminate(); // never initialized: nothing to stop
        float x = 0.0f;
        float y = 0.0f;
        EXPECT_EQ(idle.getPaddingOffset(x, y), 8);
        EXPECT_EQ(x, -4.0f);
        EXPECT_EQ(y, -4.0f);
    }

    GuiFontCreator creator(2);
    creator.initialize();
    creator.initialize();
    EXPECT_EQ(textsWith(sink, "[tvngui] GuiFontCreator already initialized.").size(), 1u);
    ASSERT_TRUE(creator.loadFont(OlQID("main"), kDejaVu));
    // The libraries go with terminate: the fonts go first, since their faces
    // belong to those libraries (AddressSanitizer sees a face closed twice).
    creator.terminate();
    EXPECT_FALSE(creator.hasFont(OlQID("main")));
    creator.unloadAllFonts();
    creator.terminate();
    creator.initialize(); // a terminated creator starts again
    EXPECT_TRUE(creator.loadFont(OlQID("main"), kDejaVu));
} // the destructor terminates

TEST(FontCreator, UnloadWaitsForAHeldFace)
{
    GuiFontCreator creator(1);
    creator.initialize();
    const OlQID label("main");
    ASSERT_TRUE(creator.loadFont(label, kDejaVu));
    GuiFontTable& table = creator.getFontTable();
    FT_Face face = nullptr;
    {
        std::lock_guard lock(table.mutex());
        table.entries().front()->inUse = true;
        face = table.entries().front()->face;
    }
    std::atomic<bool> stillUsable{false};
    std::thread renderer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Still open while held: this read would hit a freed face otherwise.
        stillUsable = FT_Get_Char_Index(face, 'A') != 0;
        std::lock_guard lock(table.mutex());
        table.entries().front()->inUse = false;
    });
    creator.unloadFont(label);
    renderer.join();
    EXPECT_TRUE(stillUsable);
    EXPECT_FALSE(creator.hasFont(label));
}

TEST(FontCreator, SameLabelSubWithOneWorker)
{
    GuiFontCreator creator(1);
    creator.initialize();
    ASSERT_TRUE(creator.loadFont(OlQID("main"), kDejaVu));
    tvn::gui::FontStyle style;
    style.assign(OlQID("main"), OlQID("main"), 24, false, 0, 0, 0, 0, 0, 0);
    GuiFontTable& table = creator.getFontTable();

    // Off this thread, so that a context waiting for its own face fails the
    // test instead of hanging it.
    std::promise<std::pair<FT_Face, FT_Face>> faces;
    std::future<std::pair<FT_Face, FT_Face>> taken = faces.get_future();
    std::thread worker([&] {
        const tvn::gui::FontContext context(creator, style);
        faces.set_value({context.getMainFace(), context.getSubFace()});
    });
    if (taken.wait_for(kPatience) != std::future_status::ready) {
        ADD_FAILURE() << "the context still waits for the only face";
        while (taken.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
            std::lock_guard lock(table.mutex());
            table.entries().front()->inUse = false;
        }
    }
    worker.join();
    const auto [mainFace, subFace] = taken.get();
    ASSERT_NE(mainFace, nullptr);
    EXPECT_EQ(subFace, mainFace) << "the sub font is the main font's face";
    std::lock_guard lock(table.mutex());
    EXPECT_FALSE(table.entries().front()->inUse) << "given back with the context";
}

} // namespace font_creator_test
