/*
 * Checks how the digest stored in inf.dat selects a build's server environment, project name and
 * Steam flag. The first test pins computeBuildMarker to fixed hex digests; the later ones use that
 * same function to write marker files and read them back, so they alone would not notice a changed
 * hash input. Failures show in two places: the fields of the record, and the assertion texts that
 * a CapturingSink has to be collecting before the identification runs.
 */
#include "dravel/fw/frame/BuildMarker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "CapturingSink.h"
#include "TempDir.h"
#include "dravel/fw/frame/BuildMarkerConstants.h"

namespace dravel {
namespace {

using fw::frame::BuildEnvironment;
using fw::frame::computeBuildMarker;
namespace Constants = fw::frame::BuildMarkerConstants;

std::string hex(const fw::MD5::Digest& digest)
{
    std::string text;
    // Two digits and the terminating zero; %02x keeps a leading zero, so byte 13 becomes "0d" and
    // 16 bytes give 32 characters.
    char pair[3];
    for (const auto byte : digest) {
        std::snprintf(pair, sizeof pair, "%02x", byte);
        text += pair;
    }
    return text;
}

std::string markerBytes(std::string_view project, std::string_view marker)
{
    const auto digest = computeBuildMarker(project, marker);
    // The size is passed because a digest may hold zero bytes, at which a string built from the
    // pointer alone would end.
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

// Digests computed outside the engine (Python's hashlib over the generator's
// salt): they pin the salt, the field order and the platform text.
TEST(BuildMarker, DigestIsSaltProjectPlatformMarker)
{
    EXPECT_EQ(hex(computeBuildMarker("com.tolvan.mirelvantor", "dev")), "d88d18ff603f592cf7df8fcb94297442");
    EXPECT_EQ(hex(computeBuildMarker("com.tolvan.mirelvantor.store", "relsteam")), "30c73a9a6d01c0d01ac79ce96608ea13");
    EXPECT_EQ(Constants::kProjects.front(), "com.tolvan.mirelvantor");
}

TEST(BuildMarker, EveryProjectAndRowIsIdentified)
{
    struct Case {
        const char* marker;
        const char* environment;
        bool steam;
    };
    // Only relsteam differs from its environment: it maps to rel and sets the Steam flag, which
    // plain rel leaves false.
    const Case cases[] = {
        {"relsteam", "rel", true}, {"rel", "rel", false}, {"dev", "dev", false},
        {"stg", "stg", false},     {"qa", "qa", false},
    };
    test::TempDir dir;
    for (const std::string_view project : Constants::kProjects) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(project) + " " + c.marker);
            dir.write("inf.dat", markerBytes(project, c.marker));
            // A fresh record per pass, so a value left from the previous marker cannot satisfy the
            // checks.
            BuildEnvironment record;
            fw::frame::identifyBuildEnvironment(record, dir.path().string());
            EXPECT_EQ(record.serverenv_, c.environment);
            EXPECT_EQ(record.projectname_, project);
            EXPECT_EQ(record.steamBuild_, c.steam);
            EXPECT_EQ(fw::frame::identifyServerEnvironment(dir.path().string()), c.environment);
        }
    }
}

TEST(BuildMarker, UnidentifiedMarkersAssertAndIdentifyNothing)
{
    struct Case {
        const char* name;
        bool writeFile;
        std::string content;
        const char* fileAssertion; // null when the file itself is sound
    };
    const std::string noPlatformMarker = [] {
        // Same salt, project and marker name without the platform text.
        std::string text(Constants::kSalt, Constants::kSaltLength);
        // The result is still 16 bytes long, so it passes the size check and fails only because no
        // known marker has this digest.
        text += std::string(Constants::kProjects.front()) + "dev";
        const auto digest = fw::MD5::digest(text.data(), text.size());
        return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
    }();
    // A missing file fails the first check; 17 bytes and 0 bytes fail the size check. The last
    // case has no file assertion to look for.
    const Case cases[] = {
        {"missing", false, "", "MainFrame(508): fb != nullptr"},
        {"too long", true, markerBytes(Constants::kProjects.front(), "dev") + "x",
         "MainFrame(509): fb->getSize() == 16"},
        {"empty", true, "", "MainFrame(509): fb->getSize() == 16"},
        {"unknown digest", true, noPlatformMarker, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        if (c.writeFile) dir.write("inf.dat", c.content);
        test::CapturingSink sink;
        BuildEnvironment record;
        fw::frame::identifyBuildEnvironment(record, dir.path().string());
        EXPECT_EQ(record.serverenv_, "");
        EXPECT_EQ(record.projectname_, "");
        EXPECT_FALSE(record.steamBuild_);
        if (c.fileAssertion != nullptr) {
            EXPECT_TRUE(sink.contains(std::string(c.fileAssertion) + " <dravel assertion failed>"));
        }
        // Both fields started empty and stay so in all four cases, so these two assertions follow
        // whatever went wrong before.
        EXPECT_TRUE(sink.contains("MainFrame(538): serverenv_.length() > 0 <dravel assertion failed>"));
        EXPECT_TRUE(sink.contains("MainFrame(539): projectname_.length() > 0 <dravel assertion failed>"));
    }
}

TEST(BuildMarker, AMissingMarkerKeepsTheGivenRecord)
{
    test::TempDir dir;
    test::CapturingSink sink;
    // With the fields already filled, the missing file is still reported, but the length
    // assertions hold and stay silent.
    BuildEnvironment record{"dev", "given.project", true};
    fw::frame::identifyBuildEnvironment(record, dir.path().string());
    EXPECT_EQ(record.serverenv_, "dev");
    EXPECT_EQ(record.projectname_, "given.project");
    EXPECT_TRUE(record.steamBuild_);
    EXPECT_TRUE(sink.contains("fb != nullptr"));
    EXPECT_FALSE(sink.contains("serverenv_.length() > 0"));
}

} // namespace
} // namespace dravel
