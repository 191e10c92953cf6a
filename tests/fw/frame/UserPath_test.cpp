// The per-user folder names as the root frame gives them: below its data
// directory, whole however long, and never outside the user folder.
#include "TestRootFrame.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/frame/UserPath.h"

namespace dravel::fw::frame {
namespace {

TEST(UserPath, FrameAnswersBelowItsDataDirectory)
{
    test::TempDir dir;
    const auto frame = test::makeRootFrame(dir.file("exe"), dir.file("home"));
    const MainFrame& face = *frame;
    EXPECT_EQ(face.makeUserPath("store", 1, "42", false), frame->workDir_ + "/user/store/42");
    EXPECT_EQ(face.makeUserPath("store", 0, "42", true), frame->workDir_);
}

TEST(UserPath, LongNamesAreNotCut)
{
    const std::string data = "/" + std::string(1100, 'd');
    const std::string text(300, 't');
    EXPECT_EQ(makeUserPath(data, "store", 7, text.c_str(), false), data + "/user/store/" + text);
    const std::string hashed = makeUserPath(data, "store", 7, text.c_str(), true);
    EXPECT_EQ(hashed.size(), data.size() + std::string("/user/store/").size() + 32 + 1);
}

// The other refusals are checked through dvtool (tests/tools/userpath); a NUL
// can only come from code.
TEST(UserPath, KindWithANulIsRefused)
{
    test::CapturingSink sink;
    EXPECT_EQ(makeUserPath("/data", std::string_view("st\0re", 5), 1, "42", false), "");
    EXPECT_TRUE(sink.contains("<MainFrame::makeUserPath> refused"));
}

} // namespace
} // namespace dravel::fw::frame
