// The movie player's two file tables: the engine file API table (negative
// handles answered 0 without touching a file, reads of element size × count
// bytes) and the loader table with no loader to forward to.
#include "game/app/media/MovieStreams.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TempDir.h"
#include "game/app/loader/Loader.h"

namespace mirel::app::media {
namespace {

TEST(MovieStreams, FileTableReadSeekTellRoundTrip)
{
    dravel::test::TempDir dir;
    const std::string path = dir.write("m.ogv", "0123456789abcdefghij");
    const tvn::movie::MovieFileCallbacks& streams = fileMovieStreams;

    const std::intptr_t handle = streams.open(path.c_str());
    ASSERT_GT(handle, 0);
    char buffer[16] = {};
    // 3 elements of 4 bytes: 12 bytes asked, the byte count answered.
    EXPECT_EQ(streams.read(buffer, 4, 3, handle), 12);
    EXPECT_EQ(std::string(buffer, 12), "0123456789ab");
    EXPECT_EQ(streams.tell(handle), 12);
    EXPECT_EQ(streams.seek(handle, -5, 2), 15);
    EXPECT_EQ(streams.read(buffer, 1, 16, handle), 5);
    EXPECT_EQ(std::string(buffer, 5), "fghij");
    EXPECT_EQ(streams.seek(handle, -7, 1), 13);
    EXPECT_EQ(streams.seek(handle, 2, 0), 2);
    EXPECT_EQ(streams.read(buffer, 2, 1, handle), 2);
    EXPECT_EQ(std::string(buffer, 2), "23");
    EXPECT_EQ(streams.close(handle), 0);
}

TEST(MovieStreams, FileTableRefusesMissingFilesAndNegativeHandles)
{
    dravel::test::TempDir dir;
    EXPECT_EQ(fileMovieStreams.open(dir.file("missing.ogv").c_str()), 0);
    EXPECT_EQ(fileMovieStreams.open(nullptr), 0);

    char buffer[4] = {'x', 'x', 'x', 'x'};
    for (const std::intptr_t handle : {std::intptr_t{-1}, std::intptr_t{-268435456}, INTPTR_MIN}) {
        EXPECT_EQ(fileMovieStreams.read(buffer, 1, 4, handle), 0) << handle;
        EXPECT_EQ(fileMovieStreams.seek(handle, 10, 0), 0) << handle;
        EXPECT_EQ(fileMovieStreams.tell(handle), 0) << handle;
        EXPECT_EQ(fileMovieStreams.close(handle), 0) << handle;
    }
    EXPECT_EQ(std::string(buffer, 4), "xxxx");
}

TEST(MovieStreams, LoaderTableWithoutLoaderFails)
{
    loader::Loader::setInstance(nullptr);
    char buffer[4] = {};
    EXPECT_EQ(loaderMovieStreams.open("op01.ogv"), 0);
    EXPECT_LT(loaderMovieStreams.read(buffer, 1, 4, 1), 0);
    EXPECT_LT(loaderMovieStreams.seek(1, 0, 0), 0);
    EXPECT_LT(loaderMovieStreams.tell(1), 0);
    EXPECT_EQ(loaderMovieStreams.close(1), 0);
}

} // namespace
} // namespace mirel::app::media
