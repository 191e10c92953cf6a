// dvtool tga-to-ppm on the checked-in TGA inputs.
#include "Fixtures.h"
#include "ImageCompare.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

namespace {

// Runs dvtool as a child process and checks its exit code and the PPM it writes. runDvtool puts
// the tool path in front of the arguments, waits for the child and returns its exit code, or -1
// when it could not start or did not exit normally.
int runDvtool(std::vector<std::string> args)
{
    args.insert(args.begin(), dravel::test::toolPath("dvtool"));
    // These pointers refer into the strings of args, so args must not change until the spawn is
    // done.
    std::vector<char*> argv;
    for (std::string& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), nullptr) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TgaTool, WritesTheDecodedColoursOrFails)
{
    dravel::test::TempDir temp;
    const std::string ppm = temp.file("out.ppm");
    ASSERT_EQ(runDvtool({"tga-to-ppm", dravel::test::fixturePath("malformed/tga/origin_bits_all_set.tga"), ppm}), 0);
    dravel::test::RgbaImage image;
    ASSERT_TRUE(dravel::test::loadPpm(ppm, image));
    ASSERT_EQ(image.width, 2);
    ASSERT_EQ(image.height, 2);
    // Top-right origin: the first stored pixel (B, G, R = 0, 1, 2) lands top right.
    EXPECT_EQ(image.at(1, 0)[0], 2);
    EXPECT_EQ(image.at(1, 0)[2], 0);
    EXPECT_EQ(image.at(0, 0)[0], 6);

    // Exit code 1 stands for an image that cannot be decoded, 2 for missing arguments.
    EXPECT_EQ(runDvtool({"tga-to-ppm", dravel::test::fixturePath("malformed/tga/pixels_cut_short.tga"), ppm}), 1);
    EXPECT_EQ(runDvtool({"tga-to-ppm"}), 2);
}

} // namespace
