// The KAG log line: level words, the sink of each level, the file name cut
// after the last separator, the threshold, and messages handed on as text.
#include "game/app/krkrz/base/KAGLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"

namespace dravel::test::kaglog {

using mirel::app::krkrz::kagLog;
using mirel::app::krkrz::kagLogV;

struct LevelCase {
    std::int32_t level;
    orlet::OlLogLevel sink;
    const char* word;
};

TEST(KagLog, LevelWordsAndDrop)
{
    ScopedLogThreshold threshold(100);
    const LevelCase cases[] = {
        {100, orlet::OlLogLevel::Debug, "debug"},  {200, orlet::OlLogLevel::Info, "info"},
        {300, orlet::OlLogLevel::Warn, "warn"},    {400, orlet::OlLogLevel::Error, "error"},
        {800, orlet::OlLogLevel::Critical, "???"},
    };
    for (const LevelCase& item : cases) {
        SCOPED_TRACE(item.level);
        CapturingSink sink;
        kagLog(item.level, "C:\\work\\src/game\\krkrz/KAGLayerSet.cpp", 275, "failed");
        const auto entries = sink.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].level, item.sink);
        EXPECT_EQ(entries[0].text, std::string("[zym][") + item.word + "][KAGLayerSet.cpp:275]failed\n");
    }

    CapturingSink sink;
    // A level without a sink is dropped even though the threshold lets it by.
    kagLog(250, "a.cpp", 1, "display");
    kagLog(500, "a.cpp", 1, "between");
    // Only a '\' separator, and none at all.
    kagLog(200, "D:\\game\\KAGStateManager", 498, "x");
    kagLog(200, "KAGStateManager", 553, "y");
    // The message is text: its per-cent signs are not a format.
    kagLog(300, "b.cpp", 7, "100%s %d");
    kagLogV(300, "c.cpp", 9, "loadRequest %d %s", 3, "bg%01");
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{
                                "[zym][info][KAGStateManager:498]x\n",
                                "[zym][info][KAGStateManager:553]y\n",
                                "[zym][warn][b.cpp:7]100%s %d\n",
                                "[zym][warn][c.cpp:9]loadRequest 3 bg%01\n",
                            }));
}

TEST(KagLog, BelowThresholdWritesNothing)
{
    ScopedLogThreshold threshold(300);
    CapturingSink sink;
    kagLog(200, "a.cpp", 1, "info");
    kagLogV(100, "a.cpp", 1, "%s", "debug");
    kagLog(300, "a.cpp", 2, "warn");
    EXPECT_EQ(sink.texts(), (std::vector<std::string>{"[zym][warn][a.cpp:2]warn\n"}));
}

} // namespace dravel::test::kaglog
