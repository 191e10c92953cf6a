// The URL loader's data record, the local path a URL names and the
// local-file job: its events in order, the data stored by format, and the
// names refused because they would leave the data path.
#include "dravel/flcore/FLURLLoader_impl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "FlLoaderHarness.h"
#include "dravel/flcore/FLByteArray_impl.h"
#include "dravel/flcore/FLURLVariables_impl.h"

namespace dravel::test {
namespace {

using fl::FLString;
using fl::flash::utils::FLByteArray_impl;

// Reads the storage directly up to length(), so the position neither matters nor moves. The digits
// come high half first with no separator, so the bytes EF 41 give "EF41" and an empty array gives
// "".
std::string loadedHex(const FLByteArray_impl& bytes)
{
    static const char kDigits[] = "0123456789ABCDEF";
    std::string out;
    for (std::uint32_t i = 0; i < bytes.length(); ++i) {
        // The cast must come before the shift: where char is signed, EF would be negative and the
        // index would fall outside kDigits.
        const auto byte = static_cast<unsigned char>(bytes.streamBuff().data()[i]);
        out += kDigits[byte >> 4];
        out += kDigits[byte & 15];
    }
    return out;
}

TEST(FlLoaderData, SettersClearAndTextReadsFromTheStart)
{
    FlLoader::Data data;
    EXPECT_TRUE(data.asText().isNull());

    auto bytes = flcore::fl_make_shared<FLByteArray_impl>();
    // The write leaves the position at 4, the end of the data, so a read from the current position
    // would find no "x".
    bytes->writeRawBytes("\xEF\xBB\xBFx", 4);
    data.text = FLString("old");
    data.setBytes(bytes);
    EXPECT_TRUE(data.text.isNull());
    // Read from position 0 whatever the position was, the mark skipped.
    EXPECT_EQ(data.asText().text(), "x");
    // Asked twice, so that a position moved by the first call cannot change the second answer.
    EXPECT_EQ(data.asText().text(), "x");
    // Setting the bytes it holds already keeps them alive.
    data.setBytes(data.bytes);
    ASSERT_TRUE(data.bytes);
    EXPECT_EQ(data.bytes->length(), 4u);

    data.setVariables(flcore::fl_make_shared<fl::flash::net::FLURLVariables_impl>(FLString("a=1")));
    // Setting variables drops the bytes, and with neither text nor bytes left asText() is null
    // again.
    EXPECT_FALSE(data.bytes);
    EXPECT_TRUE(data.asText().isNull());
    data.clear();
    EXPECT_FALSE(data.variables);
    EXPECT_TRUE(data.text.isNull());
}

TEST(FlLoaderPath, LocalPathOfUrlAndContainment)
{
    const struct {
        FLString url;
        FLString path;
        // Refusal goes by whole segments, with both slashes as separators: "a/..//b" and "a\..\b"
        // are refused, while "a..b/..c" passes. Percent escapes are not decoded, so "%2e%2e"
        // counts as an ordinary name. A NUL byte is refused too.
        bool contained;
    } cases[] = {
        {FLString("/save/d.txt"), FLString("save/d.txt"), true},
        {FLString("//save/d.txt"), FLString("/save/d.txt"), true},
        {FLString("save/d.txt"), FLString("save/d.txt"), true},
        {FLString("file:///data/a.txt"), FLString("data/a.txt"), true},
        {FLString("app://srv/dir/b.bin?v=2"), FLString("dir/b.bin"), true},
        {FLString("app://host"), FLString(), true},
        {FLString("app://host/"), FLString(), true},
        {FLString("app://"), FLString("app://"), true},
        {FLString("../d.txt"), FLString("../d.txt"), false},
        {FLString("file://h/../../x"), FLString("../../x"), false},
        {FLString("/a/..//b"), FLString("a/..//b"), false},
        {FLString("/a/%2e%2e/b"), FLString("a/%2e%2e/b"), true},
        {FLString("/a..b/..c"), FLString("a..b/..c"), true},
        {FLString("/a\\..\\b"), FLString("a\\..\\b"), false},
        {FLString(std::string("/a\0b", 4)), FLString(std::string("a\0b", 3)), false},
        {FLString(), FLString(), true},
    };
    for (const auto& c : cases) {
        const FLString path = FlLoader::localPathOf(c.url);
        // Null is compared apart from the text, so a row that expects a null path fails on one
        // that is merely empty.
        EXPECT_EQ(path.isNull(), c.path.isNull()) << c.url;
        EXPECT_EQ(path.text(), c.path.text()) << c.url;
        EXPECT_EQ(FlLoader::staysInDataPath(path.text()), c.contained) << c.url;
    }
}

// All loads of the table run at once, in one run of frames.
TEST(FlLoaderLocal, EventsAndDataByFormat)
{
    FlLoaderRun run;
    // The literal is split after the mark because a hex escape takes every hex digit that follows,
    // and A and B are hex digits.
    run.writeDataFile("save/d.txt",
                      "\xEF\xBB\xBF"
                      "AB");
    run.writeDataFile("save/empty.txt", "");
    run.writeDataFile("save/vars.txt", "b=2&a=x%20y");
    // Without a "=" the text cannot be decoded as variables. The file itself reads well, so that
    // row still gets "open" and "HttpStatus" before its "ioError".
    run.writeDataFile("save/bad_vars.txt", "novalue");
    run.writeDataFile("../outside.txt", "secret");
    const std::vector<std::string> succeeded = {"open", "HttpStatus", "complete"};
    const std::vector<std::string> failed = {"ioError"};
    const struct {
        const char* url;
        // Matched by exact case: "TEXT" is not "text" and gives a byte array with the mark kept,
        // where "text" gives a string without it.
        const char* format;
        std::vector<std::string> events;
        const char* text;  // null: no text stored
        const char* bytes; // null: no byte array stored
    } cases[] = {
        {"/save/d.txt", "text", succeeded, "AB", nullptr},
        {"/save/d.txt", "binary", succeeded, nullptr, "EFBBBF4142"},
        {"/save/d.txt", "TEXT", succeeded, nullptr, "EFBBBF4142"},
        {"file://host/save/d.txt?v=1", "text", succeeded, "AB", nullptr},
        {"/save/empty.txt", "text", succeeded, "", nullptr},
        {"/save/empty.txt", "binary", succeeded, nullptr, ""},
        {"/save/vars.txt", "variables", succeeded, nullptr, nullptr},
        {"/save/bad_vars.txt", "variables", {"open", "HttpStatus", "ioError"}, nullptr, nullptr},
        {"/save/none.txt", "text", failed, nullptr, nullptr},
        {"../outside.txt", "text", failed, nullptr, nullptr},
        {"file://h/../../outside.txt", "text", failed, nullptr, nullptr},
        // A host alone names the data directory, which is no readable file.
        {"file://host", "binary", failed, nullptr, nullptr},
        // Opens, then fails its first read (EIO at offset 0).
        {"/save/unreadable", "binary", {"open", "ioError"}, nullptr, nullptr},
    };
    // Linux only. The link opens like a file, but offset 0 stands for address 0 of this process,
    // which is not mapped, so the read fails after the open has succeeded.
    std::filesystem::create_symlink("/proc/self/mem", run.dataPath() + "/save/unreadable");
    std::vector<std::unique_ptr<FlRecordedLoader>> loaders;
    for (const auto& c : cases) {
        loaders.push_back(std::make_unique<FlRecordedLoader>());
        loaders.back()->load(c.url, c.format);
    }
    // The checks below need finished loads, so the test stops here if some are still running.
    ASSERT_TRUE(run.runUntilRetired());
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const auto& c = cases[i];
        const FlLoader& loader = *loaders[i]->loader;
        EXPECT_EQ(loaders[i]->milestones(), c.events) << c.url << " " << c.format;
        // Loads that succeed, are refused or fail part-way all end in this state, so only the
        // events tell the outcomes apart.
        EXPECT_EQ(loader.state(), 8);
        EXPECT_EQ(loader.data.text.isNull(), c.text == nullptr) << c.url;
        if (c.text != nullptr) EXPECT_EQ(loader.data.text.text(), c.text) << c.url;
        // An assertion, not an expectation, because the block below dereferences the bytes.
        ASSERT_EQ(static_cast<bool>(loader.data.bytes), c.bytes != nullptr) << c.url << " " << c.format;
        if (c.bytes != nullptr) {
            EXPECT_EQ(loadedHex(*loader.data.bytes), c.bytes);
            EXPECT_EQ(loader.data.bytes->position(), 0u);
            EXPECT_EQ(loader.bytesTotal, loader.bytesLoaded());
        }
    }
    // Index 6 is the row of vars.txt in the table above; a row added before it must move this
    // number.
    const auto& variables = loaders[6]->loader->data.variables;
    ASSERT_TRUE(variables);
    // The file holds "b=2&a=x%20y": the names come back sorted, and the decoded space is not
    // escaped again.
    EXPECT_EQ(variables->toString().text(), "a=x y&b=2");
}

// close() comes before the first frame is run, so not even "open" is raised. The state still ends
// at 8, as for a load that ran.
TEST(FlLoaderLocal, ClosedBeforeItsJobRaisesNothing)
{
    FlLoaderRun run;
    run.writeDataFile("a.txt", "abc");
    FlRecordedLoader closed;
    closed.load("/a.txt");
    closed.loader->close();
    ASSERT_TRUE(run.runUntilRetired());
    EXPECT_TRUE(closed.events().empty());
    EXPECT_EQ(closed.loader->state(), 8);
    EXPECT_EQ(closed.loader->bytesLoaded(), 0u);
    EXPECT_FALSE(closed.loader->data.bytes);
}

} // namespace
} // namespace dravel::test
