// Which file stands behind a texture name: candidate order, localised names
// and the reload's best file, observed through a file access that records
// the paths it is asked to open.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../tvngui/src/texture/TextureFileProbe.h"
#include "../GutTestFiles.h"
#include "RecordingFileAccess.h"

namespace tvn::gui {
namespace {

class TextureProbe : public ::testing::Test {
protected:
    void addFile(const std::string& path, const std::string& bytes = "x") { files_.files[path] = bytes; }
    std::vector<std::string> opened() const { return access_.openedPaths(); }

    dravel::test::MemoryFileAccess files_;
    test::RecordingFileAccess access_{files_};
};

TEST_F(TextureProbe, CandidateOrder)
{
    // Scale 2 then 1; at each the variant file before the plain one; each
    // name in the order .avif, .webp, .png.
    TextureNameContext context;
    context.level = 2;
    context.variant = 3;
    TextureFileProbe probe;
    EXPECT_FALSE(probeTextureFile(probe, "r/textures/a.png", context));
    const std::vector<std::string> expected = {
        "r/textures/a@v3@2x.avif", "r/textures/a@v3@2x.webp", "r/textures/a@v3@2x.png", "r/textures/a@2x.avif",
        "r/textures/a@2x.webp",    "r/textures/a@2x.png",     "r/textures/a@v3.avif",   "r/textures/a@v3.webp",
        "r/textures/a@v3.png",     "r/textures/a.avif",       "r/textures/a.webp",      "r/textures/a.png",
    };
    EXPECT_EQ(opened(), expected);
    EXPECT_EQ(probe.stem, "r/textures/a");
    EXPECT_EQ(probe.path, "r/textures/a.png"); // the last candidate tried
    EXPECT_EQ(probe.buffer, nullptr);
}

TEST_F(TextureProbe, FirstReadableCandidateWins)
{
    struct Case {
        const char* name;
        std::int32_t level;
        std::int32_t variant;
        std::vector<std::string> files;
        const char* found;
        std::int32_t scale;
        std::int32_t foundVariant;
        std::size_t opens;
    };
    const Case cases[] = {
        // A plain ".png" request finds the ".avif" of the same stem first.
        {"avif before png", 1, 0, {"t/a.avif", "t/a.png"}, "t/a.avif", 1, 0, 1},
        // No file with a scale suffix of 4 or 2: the plain file, scale 1.
        {"level 4 falls to scale 1", 4, 0, {"t/a.png"}, "t/a.png", 1, 0, 9},
        {"level 4 finds scale 2", 4, 0, {"t/a@2x.webp", "t/a.png"}, "t/a@2x.webp", 2, 0, 5},
        // The variant file wins over the plain one at the same scale.
        {"variant first", 1, 2, {"t/a@v2.png", "t/a.avif"}, "t/a@v2.png", 1, 2, 3},
        {"variant falls to plain", 2, 2, {"t/a@2x.png"}, "t/a@2x.png", 2, 0, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files_.files.clear();
        access_.clear();
        for (const std::string& file : c.files) {
            addFile(file, "bytes of " + file);
        }
        TextureNameContext context;
        context.level = c.level;
        context.variant = c.variant;
        TextureFileProbe probe;
        ASSERT_TRUE(probeTextureFile(probe, "t/a.png", context));
        EXPECT_EQ(probe.path, c.found);
        EXPECT_EQ(probe.scale, c.scale);
        EXPECT_EQ(probe.variant, c.foundVariant);
        EXPECT_EQ(opened().size(), c.opens);
        ASSERT_NE(probe.buffer, nullptr);
        EXPECT_EQ(std::string(probe.buffer->data(), probe.buffer->size()), "bytes of " + std::string(c.found));
    }
}

TEST_F(TextureProbe, OverlongNamesAreNotProbed)
{
    // 511 bytes fit a path buffer; one more would be cut into another name.
    TextureFileProbe probe;
    const std::string longest = std::string(507, 'a') + ".png";
    addFile(longest);
    EXPECT_TRUE(probeTextureFile(probe, longest, {}));
    access_.clear();
    EXPECT_FALSE(probeTextureFile(probe, "b" + longest, {}));
    EXPECT_TRUE(opened().empty());
    // A candidate with suffixes past the limit is skipped, the plain one tried.
    TextureNameContext context;
    context.level = 2;
    EXPECT_TRUE(probeTextureFile(probe, longest, context));
    EXPECT_EQ(probe.path, longest);
}

TEST(TextureNames, LocalisedName)
{
    struct Case {
        const char* path;
        std::int32_t languageIndex;
        const char* defaultCode;
        std::string expected;
    };
    const Case cases[] = {
        {"r/textures/a_jp.png", 2, "jp", "r/textures/a_en.png"}, // default suffix cut
        {"r/textures/a.png", 3, "jp", "r/textures/a_fr.png"},
        {"r/textures/a_jp_b.png", 2, "jp", "r/textures/a_jp_b_en.png"}, // only a trailing suffix
        {"r/textures/a_en.png", 2, "en", "r/textures/a_en.png"},
        {"r/textures/a", 10, "jp", "r/textures/a_ru"},       // no '.': no extension
        {"r/textures/a.png", 11, "jp", "r/textures/a_.png"}, // an index without a code
        {"r/textures/a_jp.png", 0, "jp", ""},                // index 0: no localised name
        // The suffix "_%s%s" of code and extension is held in 32 bytes.
        {"r/a.0123456789012345678901234567", 2, "jp", ""},
        {"r/a.012345678901234567890123456", 2, "jp", "r/a_en.012345678901234567890123456"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        TextureNameContext context;
        context.languageIndex = c.languageIndex;
        context.defaultCode = c.defaultCode;
        EXPECT_EQ(localisedTextureName(c.path, context), c.expected);
    }
    TextureNameContext english;
    english.languageIndex = 2;
    EXPECT_EQ(localisedTextureName(std::string(505, 'a') + ".png", english), "");
}

TEST_F(TextureProbe, FindBestFilePreference)
{
    struct Case {
        const char* name;
        std::int32_t languageIndex;
        std::int32_t variant;
        std::vector<std::string> files;
        const char* key;
        const char* found;
        std::int32_t scale;
        std::int32_t foundVariant;
    };
    const Case cases[] = {
        // A larger plain file wins over a smaller localised one.
        {"plain larger scale", 2, 0, {"t/a_en.png", "t/a@2x.png"}, "t/a.png", "t/a@2x.png", 2, 0},
        // At one scale the localised name comes first.
        {"localised first", 2, 0, {"t/a@2x.avif", "t/a_en@2x.png"}, "t/a.png", "t/a_en@2x.png", 2, 0},
        // No default-language cut: "a_jp" looks for "a_jp_en".
        {"no default cut", 2, 0, {"t/a_en.png", "t/a_jp.png"}, "t/a_jp.png", "t/a_jp.png", 1, 0},
        {"variant", 0, 3, {"t/a@v3.webp", "t/a@2x.png"}, "t/a.png", "t/a@2x.png", 2, 0},
        {"variant at scale", 0, 3, {"t/a@v3@2x.webp", "t/a@2x.png"}, "t/a.png", "t/a@v3@2x.webp", 2, 3},
        {"nothing", 2, 3, {"t/b.png"}, "t/a.png", "", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files_.files.clear();
        for (const std::string& file : c.files) {
            addFile(file);
        }
        TextureNameContext context;
        context.level = 2;
        context.variant = c.variant;
        context.languageIndex = c.languageIndex;
        const BestTextureFile best = findBestFile(c.key, context);
        EXPECT_EQ(best.path, c.found);
        EXPECT_EQ(best.scale, c.scale);
        EXPECT_EQ(best.variant, c.foundVariant);
    }
}

} // namespace
} // namespace tvn::gui
