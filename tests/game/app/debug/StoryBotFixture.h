#pragma once
// The story bot's tests: a bot made from "zym2" keys over a read map the
// test fills, with the bot's log lines captured.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CapturingSink.h"
#include "StartStoryBot.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/debug/DebugStoryBotNames.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"

namespace mirel::app::debug {

class StoryBot : public ::testing::Test {
protected:
    void SetUp() override { gamedata::cmn::GameDataRoot::setInstance(&root_); }
    void TearDown() override
    {
        dravel::test::stopStoryBot();
        gamedata::cmn::GameDataRoot::setInstance(nullptr);
    }

    // Marks every listed name read, except those containing one of `unread`.
    void readAllBut(const std::vector<std::string>& unread)
    {
        for (const std::string& name : DebugStoryBot::scenarioNames()) {
            bool skip = false;
            for (const std::string& part : unread) {
                skip = skip || name.find(part) != std::string::npos;
            }
            root_.system.readmap.emplace(name, !skip);
        }
    }

    DebugStoryBot& start(const std::string& keys = "")
    {
        dravel::test::stopStoryBot();
        DebugStoryBot* bot = dravel::test::startStoryBot(keys);
        EXPECT_NE(bot, nullptr);
        return *bot;
    }

    // The bot's own lines: the message after the game log prefix.
    std::vector<std::string> botLines() const
    {
        std::vector<std::string> lines;
        for (const auto& entry : sink_.entries()) {
            const std::size_t mark = entry.text.find("][DebugStoryBot:");
            if (entry.level == orlet::OlLogLevel::Error && mark != std::string::npos) {
                std::string line = entry.text.substr(entry.text.find(']', mark + 2) + 1);
                if (line.ends_with('\n')) {
                    line.pop_back();
                }
                lines.push_back(line);
            }
        }
        return lines;
    }

    gamedata::cmn::GameDataRoot root_;
    dravel::test::CapturingSink sink_;
    dravel::test::ScopedLogThreshold threshold_{orlet::OlLogLevel::Debug};
};

} // namespace mirel::app::debug
