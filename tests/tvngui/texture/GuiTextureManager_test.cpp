// The texture cache and its two loader threads: requests alternate between
// the loaders, each texture is installed once on the GUI thread, flushes
// cancel what has not been uploaded, failures keep the placeholder for good,
// and the purges, the reload and memory textures keep the byte total true.
#include <GL/glew.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "CapturingSink.h"
#include "GlTestFixture.h"
#include "TempDir.h"
#include "RecordingFileAccess.h"
#include "TestImageFiles.h"
#include "orlet/OlTexture.h"
#include "../../../tvngui/src/file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiSystem.h"
#include "../../../tvngui/src/texture/GuiTexture.h"
#include "../../../tvngui/src/texture/GuiTextureManager.h"

// A named namespace: the fixture carries the suite's name, which other test
// files of the batch use for the class itself.
namespace gui_texture_manager_test {

using dravel::test::Bytes;
using dravel::test::CapturingSink;
using dravel::test::TempDir;
using tvn::gui::GuiFileAccess;
using tvn::gui::GuiManager;
using tvn::gui::GuiSystem;
using tvn::gui::GuiTexture;
using tvn::gui::IGuiFileAccess;
using TextureCache = tvn::gui::GuiTextureManager;

// A solid RGBA picture as a PNG file.
Bytes solidPng(std::uint32_t width, std::uint32_t height, std::uint8_t alpha = 255)
{
    // Four bytes a pixel, rows packed without padding: a 3 x 2 picture gives 24 bytes. The loop
    // steps by 4 over a size that is a multiple of 4, so `i + 3` stays inside the buffer.
    dravel::test::PngDescription png;
    png.width = width;
    png.height = height;
    png.rows.resize(std::size_t{width} * height * 4);
    for (std::size_t i = 0; i < png.rows.size(); i += 4) {
        png.rows[i] = 200;
        png.rows[i + 1] = 100;
        png.rows[i + 2] = 50;
        png.rows[i + 3] = alpha;
    }
    return dravel::test::encodePng(png);
}

// Records the files opened; opening a ".png" may be made slow, to keep a
// loader busy.
class SlowPngAccess {
public:
    // The delay is captured by value, as the hook outlives the constructor argument. The suffix
    // test matches ".png" exactly, so other candidate names such as ".avif" and ".webp" are opened
    // without delay and a configured wait counts once per PNG opened.
    explicit SlowPngAccess(std::chrono::milliseconds pngOpenDelay = {})
        : recorder_(GuiFileAccess::get(), [pngOpenDelay](const char* path) {
              if (std::string_view(path).ends_with(".png")) {
                  std::this_thread::sleep_for(pngOpenDelay);
              }
          })
    {
    }
    std::vector<tvn::gui::test::RecordingFileAccess::Open> opens() const { return recorder_.opens(); }

private:
    tvn::gui::test::RecordingFileAccess recorder_;
};

// A GL context, a GUI system whose queue 0 this thread owns, and a manager
// whose root is a fresh folder holding "textures/".
class GuiTextureManager : public dravel::test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this check
        // the code would go on to build a manager, whose placeholder is a GL texture, with no
        // context behind it.
        ASSERT_FALSE(HasFatalFailure());
        system_ = GuiSystem::getInstance(0);
        system_->setFontWorkerCount(0);
        manager_ = std::make_unique<GuiManager>();
        manager_->setRootPath(temp_.path().string(), "");
    }

    void TearDown() override
    {
        // SetUp may have stopped before the manager or the system existed, hence the two null
        // checks. The order matters: the loaders are pumped idle while the manager still lives,
        // the manager goes next, then the tasks it left behind are run, and the GL context is
        // given up last.
        if (manager_) {
            pumpUntilIdle();
            manager_.reset();
        }
        if (system_ != nullptr) {
            // The loaders' last batches are released here, with the context.
            system_->runPendingTasks();
            GuiSystem::destroyInstance();
        }
        GlTestFixture::TearDown();
    }

    TextureCache& textures() { return *manager_->getTextureManager(); }

    std::string writeTexture(const std::string& relative, const Bytes& bytes) const
    {
        // The view is built from pointer and length because PNG data holds zero bytes, at which a
        // plain C string would end. The returned path is what the tests hand to `request`.
        return temp_.write("textures/" + relative,
                           std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    // Frames of the GUI thread until both loaders are idle and nothing of
    // theirs is left to run; false after 10 seconds.
    bool pumpUntilIdle()
    {
        // A steady clock keeps the limit true when the system time is changed. The result has to
        // be asserted by the caller, since a time-out would otherwise show up as a puzzling
        // failure further on.
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < giveUp) {
            system_->runPendingTasks();
            if (!textures().isLoading()) {
                // A loader may post between the first run and the `isLoading` check, so the queue
                // is run once more before the wait counts as done.
                system_->runPendingTasks();
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    std::int64_t sumOfDataSizes()
    {
        // Adds up one size per request, not per cache entry. It can be compared with the cache's
        // total only when the requests named different files, as a path asked for twice stands in
        // `held_` twice.
        std::int64_t sum = 0;
        for (const auto& texture : held_) {
            sum += texture->getDataSize();
        }
        return sum;
    }

    std::shared_ptr<GuiTexture> request(const std::string& path, bool convert16 = false, bool clearAlphaZero = false,
                                        bool logMissing = true)
    {
        // The last two flags change places here: the helper takes `clearAlphaZero` before
        // `logMissing`, `requestTexture` the other way round.
        auto texture = textures().requestTexture(path.c_str(), convert16, false, logMissing, clearAlphaZero);
        // The extra reference keeps the texture readable after the cache has dropped it. It also
        // makes the texture count as used, so a test of unused entries has to call
        // `requestTexture` directly.
        held_.push_back(texture);
        return texture;
    }

    TempDir temp_;
    GuiSystem* system_ = nullptr;
    std::unique_ptr<GuiManager> manager_;
    std::vector<std::shared_ptr<GuiTexture>> held_;
};

TEST_F(GuiTextureManager, LoadersAlternateAndInstallOnce)
{
    constexpr int kTextures = 200;
    constexpr int kPerFrame = 10;
    std::vector<std::string> paths;
    for (int i = 0; i < kTextures; ++i) {
        // Widths run through 1 to 7 and heights through 1 to 5, so a pair comes back only after 35
        // files; number 10 is 4 x 1. Neighbouring requests differ in size, which makes a picture
        // installed into the wrong entry visible.
        paths.push_back(writeTexture("t" + std::to_string(i) + ".png", solidPng(1 + i % 7, 1 + i % 5)));
    }

    std::vector<int> loaders;
    for (int i = 0; i < kTextures; ++i) {
        request(paths[static_cast<std::size_t>(i)]);
        // Read straight after the request, as the next one overwrites it.
        loaders.push_back(textures().getLastLoader());
        // Running the queue after requests 9, 19, 29 and so on mixes uploads with requests that
        // are still coming in, instead of leaving the uploads to the end.
        if (i % kPerFrame == kPerFrame - 1) {
            system_->runPendingTasks();
        }
    }
    ASSERT_TRUE(pumpUntilIdle());

    for (int i = 0; i < kTextures; ++i) {
        // The first request goes to loader 1 and the second to loader 0, so even indices expect 1.
        EXPECT_EQ(loaders[static_cast<std::size_t>(i)], i % 2 == 0 ? 1 : 0) << "request " << i;
        const GuiTexture& texture = *held_[static_cast<std::size_t>(i)];
        ASSERT_EQ(texture.getKind(), GuiTexture::kPng) << paths[static_cast<std::size_t>(i)];
        // The kind alone would not prove the swap: the entry must also have let go of the shared
        // placeholder, and the size below must be that of its own file.
        EXPECT_NE(texture.getTexture(), textures().getPlaceholder().get());
        EXPECT_EQ(texture.getTexture()->getWidth(), 1 + i % 7);
        EXPECT_EQ(texture.getTexture()->getHeight(), 1 + i % 5);
        EXPECT_EQ(texture.getFormat(), orlet::dw::kTextureRgba8888);
    }
    EXPECT_FALSE(textures().isLoading());
    EXPECT_EQ(textures().getTextureCount(), static_cast<std::size_t>(kTextures));
    // A texture installed twice would have added its bytes twice.
    EXPECT_EQ(textures().getTotalBytes(), sumOfDataSizes());
}

TEST_F(GuiTextureManager, WaitForLoadersCancelsPending)
{
    // Slow files: the loaders are still at work through several poll steps
    // of the wait.
    SlowPngAccess files(std::chrono::milliseconds(10));
    // Shared by two alternating loaders, twelve files are six opens apiece, at least 60 ms of
    // sleep. That is about four steps of the 14.285 ms checked at the end.
    constexpr int kTextures = 12;
    std::vector<std::string> paths;
    for (int i = 0; i < kTextures; ++i) {
        paths.push_back(writeTexture("w" + std::to_string(i) + ".png", solidPng(4, 4)));
    }
    for (const std::string& path : paths) {
        request(path);
    }
    // Each loader meets its flush after these requests: the creation tasks
    // it posted for them are still queued, as this thread ran none.
    textures().waitForLoaders();
    // Idle although the queue still holds the posted uploads: the flush takes them out of the
    // count, whereas without a flush an upload that has not run keeps `isLoading` true.
    EXPECT_FALSE(textures().isLoading());
    std::size_t pngReads = 0;
    for (const auto& open : files.opens()) {
        // One texture can cause several opens, as other file endings are tried too. Counting the
        // ".png" names gives one per texture.
        pngReads += open.path.ends_with(".png") ? 1 : 0;
    }
    EXPECT_EQ(pngReads, static_cast<std::size_t>(kTextures)) << "every file was decoded and its upload posted";

    // The cancelled tasks are run on purpose. They must leave the entries as they were: not
    // loaded, on the placeholder with its alpha format, and with nothing added to the byte total.
    system_->runPendingTasks();
    for (const auto& texture : held_) {
        EXPECT_EQ(texture->getKind(), GuiTexture::kNotLoaded);
        EXPECT_EQ(texture->getTexture(), textures().getPlaceholder().get());
        EXPECT_EQ(texture->getFormat(), orlet::dw::kTextureAlpha8);
    }
    EXPECT_EQ(textures().getTotalBytes(), 0);

    // Idle loaders: one poll step, well short of the time-out.
    const auto start = std::chrono::steady_clock::now();
    textures().waitForLoaders();
    const auto waited = std::chrono::steady_clock::now() - start;
    // The lower bound shows that even an idle wait sleeps one step, the upper bound that it does
    // not run on until a time-out.
    EXPECT_GE(waited, std::chrono::nanoseconds(14'285'000));
    EXPECT_LT(waited, std::chrono::seconds(1));
}

TEST_F(GuiTextureManager, LoadingUntilTheUploadHasRun)
{
    const auto texture = request(writeTexture("u.png", solidPng(2, 2)));
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Waits for the posted upload without running it; `pumpUntilIdle` would run it and so destroy
    // the state this test looks at.
    while (!system_->hasPendingTasks(0) && std::chrono::steady_clock::now() < giveUp) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loader is done and its queue empty, but the upload has not run.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(textures().isLoading());
    EXPECT_EQ(texture->getKind(), GuiTexture::kNotLoaded);
    // A single run both installs the texture and ends the loading state, so the two change
    // together as seen from the GUI thread.
    system_->runPendingTasks();
    EXPECT_EQ(texture->getKind(), GuiTexture::kPng);
    EXPECT_FALSE(textures().isLoading());
}

// The uploads a loader posted before the cache went away must not run into
// it afterwards.
TEST_F(GuiTextureManager, DestroyingCancelsUploadsNotRun)
{
    std::vector<std::string> paths;
    for (int i = 0; i < 8; ++i) {
        paths.push_back(writeTexture("x" + std::to_string(i) + ".png", solidPng(2, 2)));
    }
    std::vector<std::shared_ptr<GuiTexture>> requested;
    {
        // A second cache beside the manager's own, so that it can be destroyed in mid-test while
        // the GUI system and its queue live on. `requested` is declared outside the block so that
        // the textures can still be examined afterwards.
        TextureCache cache(*manager_);
        for (const std::string& path : paths) {
            requested.push_back(cache.requestTexture(path.c_str(), false, false, true, false));
        }
        // Gives the loaders time to post some uploads. The test does not depend on how many: a
        // file not yet read at the closing brace must end up as not loaded just like one whose
        // upload was waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // The uploads come to their turn after the cache has gone; running them must neither touch it
    // nor install anything.
    system_->runPendingTasks();
    for (const auto& texture : requested) {
        EXPECT_EQ(texture->getKind(), GuiTexture::kNotLoaded);
    }
}

TEST_F(GuiTextureManager, OneEntryPerFullPathFirstFlagsWin)
{
    writeTexture("sub/a.png", solidPng(2, 2, 0));
    const std::string root = temp_.path().string();
    // This first request sets both flags and the next one clears them, so the entry's flags tell
    // which of the two was kept.
    const auto first = request(root + "/textures/sub/a.png", true, true);
    // Another spelling of the same file, normalised by loadTexture.
    const auto second =
        textures().loadTexture((root + "\\textures\\sub\\..\\sub\\a.png").c_str(), false, false, true, false);
    EXPECT_EQ(first, second);
    EXPECT_EQ(textures().getTextureCount(), 1u);
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(first->getKind(), GuiTexture::kPng);
    EXPECT_TRUE(first->isConvert16());
    EXPECT_TRUE(first->isClearAlphaZero());
    EXPECT_EQ(first->getFormat(), orlet::dw::kTextureRgba4444);
    // Four pixels of two bytes make 8. Had the second request's flags won, the picture would have
    // stayed 32-bit and counted 16.
    EXPECT_EQ(first->getDataSize(), 2 * 2 * 2);
}

TEST_F(GuiTextureManager, FailedLoadsKeepThePlaceholderAndAreNotRetried)
{
    CapturingSink log;
    SlowPngAccess files;
    const std::string folder = temp_.path().string() + "/textures/";
    const std::string missing = folder + "b.png";
    // This file exists and can be opened but does not decode, which is a different failure from a
    // missing one and has its own message below.
    const std::string broken = writeTexture("broken.png", Bytes{0x89, 'P', 'N', 'G', 1, 2, 3});
    // Cut to 511 bytes it would name another file.
    const std::string overLong = folder + std::string(600, 'n') + ".png";
    const auto empty = request("");
    const auto absent = request(missing);
    const auto refused = request(broken);
    const auto tooLong = request(overLong);
    ASSERT_TRUE(pumpUntilIdle());

    // Four ways to fail, one outcome: the entry stays in the cache on the placeholder and adds no
    // bytes.
    for (const auto& texture : {empty, absent, refused, tooLong}) {
        EXPECT_EQ(texture->getKind(), GuiTexture::kNotLoaded);
        EXPECT_EQ(texture->getTexture(), textures().getPlaceholder().get());
    }
    EXPECT_EQ(textures().getTotalBytes(), 0);
    // A file that is not there is reported as one that can not be opened; a file that does not
    // decode and a name that is too long are both reported as a failed load.
    EXPECT_TRUE(log.contains("can not open texture file: <" + missing + ">"));
    EXPECT_TRUE(log.contains("texture is load failed: <" + broken + ">"));
    EXPECT_TRUE(log.contains("texture is load failed: <" + overLong + ">"));
    // The empty name was skipped and the over-long one refused: neither
    // opened a file, and the empty one logged nothing.
    for (const auto& open : files.opens()) {
        EXPECT_TRUE(open.path.starts_with(folder)) << open.path;
        EXPECT_EQ(open.path.find("nnnn"), std::string::npos) << open.path;
    }
    const auto warnings = log.texts();
    // Four requests but three warnings, because the empty name is silent. Filtering on "texture"
    // keeps unrelated log lines out of the count.
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& text) { return text.find("texture") != std::string::npos; }),
              3);

    // The second round must return the very same entries without opening a file or logging a line.
    // A texture file that appears after its first failed request is therefore not picked up by
    // asking again.
    const std::size_t opensBefore = files.opens().size();
    EXPECT_EQ(request(missing), absent);
    EXPECT_EQ(request(broken), refused);
    EXPECT_EQ(request(overLong), tooLong);
    ASSERT_TRUE(pumpUntilIdle());
    EXPECT_EQ(files.opens().size(), opensBefore);
    EXPECT_EQ(log.texts().size(), warnings.size());
}

TEST_F(GuiTextureManager, NoDecoderRunsOnTheGuiThread)
{
    SlowPngAccess files;
    for (int i = 0; i < 6; ++i) {
        request(writeTexture("d" + std::to_string(i) + ".png", solidPng(3, 3)));
    }
    ASSERT_TRUE(pumpUntilIdle());
    // Every candidate tried (".avif" and ".webp" first) and every file read.
    std::size_t pngReads = 0;
    for (const auto& open : files.opens()) {
        // Files outside the texture folder are left out, as the rule about threads is checked for
        // texture files alone.
        if (open.path.find("/textures/") != std::string::npos) {
            pngReads += open.path.ends_with(".png") ? 1 : 0;
            // The recorder notes the thread that made the open, so one candidate probed on the GUI
            // thread is enough to fail here, even if the decoding itself happened elsewhere.
            EXPECT_NE(open.thread, std::this_thread::get_id()) << open.path;
        }
    }
    EXPECT_EQ(pngReads, 6u);
    for (const auto& texture : held_) {
        EXPECT_EQ(texture->getKind(), GuiTexture::kPng);
    }
}

TEST_F(GuiTextureManager, DataSizeCountsTheFormatTable)
{
    struct Case {
        std::int32_t format;
        std::int64_t bytes; // of a 3 x 2 texture
    };
    // With 6 pixels the sizes stand for 4 bytes a pixel (24), 3 (18) and 2 (12). The values 8 and
    // -1 lie on either side of the known formats and must give 0 instead of reading past a table.
    const Case cases[] = {{0, 24}, {1, 12}, {2, 12}, {3, 18}, {4, 12}, {5, 12}, {6, 12}, {7, 12}, {8, 0}, {-1, 0}};
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> pixels;
    // No pixel data is passed, as only the width and height enter the size.
    orlet::dw::OlTexture::create(pixels, orlet::dw::kTextureRgba8888, 3, 2, nullptr, orlet::dw::kFilterLinear,
                                 orlet::dw::kWrapClamp);
    ASSERT_TRUE(pixels);
    for (const Case& c : cases) {
        GuiTexture texture("n", "p", {}, manager_.get());
        EXPECT_EQ(texture.getDataSize(), 0) << "no texture";
        // The GL texture is RGBA 8888 in each case; the size follows the format given to
        // `install`, not the one the pixels were created with.
        texture.install(pixels, c.format, "p", 1, 0, GuiTexture::kPng, false, false);
        EXPECT_EQ(texture.getDataSize(), c.bytes) << "format " << c.format;
    }
}

TEST_F(GuiTextureManager, PlaceholderIsATransparentNearestClampedAlphaTexture)
{
    // Logging is switched off for this missing file. No queue is run either, so what follows
    // describes a texture from the moment it is requested.
    const auto texture = request(temp_.path().string() + "/textures/none.png", false, false, false);
    EXPECT_EQ(texture->getKind(), GuiTexture::kNotLoaded);
    EXPECT_EQ(texture->getFormat(), orlet::dw::kTextureAlpha8);
    EXPECT_EQ(texture->getScale(), 1);
    EXPECT_EQ(texture->getVariant(), 0);
    const orlet::dw::OlTexture* placeholder = texture->getTexture();
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder, textures().getPlaceholder().get());
    EXPECT_EQ(placeholder->getWidth(), 4);
    EXPECT_EQ(placeholder->getHeight(), 4);
    // Both flags are masked together: a result of 0 means neither linear filtering nor repeat. The
    // GL queries below check that the driver state agrees with the flags.
    EXPECT_EQ(placeholder->getFlags() & (orlet::dw::OlTexture::kFlagLinear | orlet::dw::OlTexture::kFlagRepeat), 0);

    // The `glGet` calls read whatever is bound, so the placeholder has to be bound first.
    placeholder->bind(0);
    GLint minFilter = 0;
    GLint magFilter = 0;
    GLint wrapS = 0;
    GLint wrapT = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, &wrapS);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, &wrapT);
    EXPECT_EQ(minFilter, GL_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);
    EXPECT_EQ(wrapS, GL_CLAMP_TO_EDGE);
    EXPECT_EQ(wrapT, GL_CLAMP_TO_EDGE);
    // Filled with 0xff so that a read-back that wrote nothing fails the alpha check instead of
    // passing on zeros.
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 0xff);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // Alpha is the fourth byte of a pixel, so the loop starts at 3 and visits 16 values in the 64
    // bytes.
    for (std::size_t i = 3; i < rgba.size(); i += 4) {
        EXPECT_EQ(rgba[i], 0) << "alpha of pixel " << i / 4;
    }
}

// Two textures on resident atlas images and one plain one; each purge is
// tried with a snapshot held (nothing leaves the cache or the total) and
// without.
TEST_F(GuiTextureManager, PurgesKeepResidentImagesAndTheirBytes)
{
    const std::string root = temp_.path().string();
    const std::string atlasXml =
        R"(<TextureAtlas><SubTexture name="s.png" x="0" y="0" width="1" height="1"/></TextureAtlas>)";
    temp_.write("textures/atlas/ui/keep.xml", atlasXml);
    temp_.write("textures/atlas/ui/drop.xml", atlasXml);
    writeTexture("atlas/ui/sheet.png", solidPng(4, 4));
    writeTexture("atlas/ui/loose.png", solidPng(2, 2));
    writeTexture("plain.png", solidPng(3, 3));
    tvn::gui::GuiAtlasInfo* kept = textures().loadAtlasInfo("ui/", "keep.xml", "sheet.png", true);
    ASSERT_NE(kept, nullptr);
    // Only "keep.xml" is made resident. Its image "sheet.png" is protected through the atlas,
    // while "loose.png" belongs to the atlas left as it was.
    kept->setResident(true);
    ASSERT_NE(textures().loadAtlasInfo("ui/", "drop.xml", "loose.png", true), nullptr);
    request(root + "/textures/plain.png");
    ASSERT_TRUE(pumpUntilIdle());
    const auto sheet = textures().findCached(root + "/textures/atlas/ui/sheet.png");
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->getKind(), GuiTexture::kPng);
    // 4 x 4, 2 x 2 and 3 x 3 pixels at four bytes each make 116 bytes.
    const std::int64_t allBytes = (16 + 4 + 9) * 4;
    ASSERT_EQ(textures().getTotalBytes(), allBytes);
    {
        CapturingSink log;
        textures().dump();
        std::vector<std::string> lines;
        for (const auto& entry : log.entries()) {
            EXPECT_EQ(entry.level, orlet::OlLogLevel::Info) << entry.text;
            lines.push_back(entry.text.substr(0, entry.text.find('\n')));
        }
        // The lines come sorted by name, not in load order: "loose.png" stands before "sheet.png"
        // although it was loaded later. The number before an atlas name is 1 for the resident one.
        // Text after the first line break of an entry is not compared.
        const std::vector<std::string> expected = {"texture count 3",
                                                   " texture : " + root + "/textures/atlas/ui/loose.png",
                                                   " texture : " + root + "/textures/atlas/ui/sheet.png",
                                                   " texture : " + root + "/textures/plain.png",
                                                   "atlas count 2",
                                                   " atlas : 0 drop.xml",
                                                   " atlas : 1 keep.xml"};
        EXPECT_EQ(lines, expected);
    }

    textures().snapshotTextures();
    textures().purgeNonResident();
    EXPECT_EQ(textures().getTextureCount(), 3u);
    EXPECT_EQ(textures().getTotalBytes(), allBytes);
    // The snapshot guards textures, not atlases: "drop.xml" goes at once while its image stays
    // cached.
    EXPECT_EQ(textures().getAtlasCount(), 1u);
    EXPECT_NE(textures().findAtlas("keep.xml"), nullptr);

    textures().clearSnapshot();
    textures().purgeNonResident();
    // "plain.png" leaves the cache although `held_` still refers to it. This purge goes by
    // residence, not by who holds a texture, unlike `purgeUnused`.
    EXPECT_EQ(textures().getTextureCount(), 1u);
    EXPECT_EQ(textures().findCached(root + "/textures/atlas/ui/sheet.png"), sheet);
    EXPECT_EQ(textures().getTotalBytes(), sheet->getDataSize());

    textures().snapshotTextures();
    // This purge ignores the resident mark, so the last atlas goes too; the new snapshot is all
    // that keeps "sheet.png" and its 64 bytes.
    textures().purgeAll();
    EXPECT_EQ(textures().getTextureCount(), 1u);
    EXPECT_EQ(textures().getAtlasCount(), 0u);
    EXPECT_EQ(textures().getTotalBytes(), sheet->getDataSize());

    textures().clearSnapshot();
    // The test still holds `sheet`, yet the total drops to 0: the bytes count what the cache
    // contains, not what is alive.
    textures().purgeAll();
    EXPECT_EQ(textures().getTextureCount(), 0u);
    EXPECT_EQ(textures().getTotalBytes(), 0);
    // A later purge has nothing left to take off.
    textures().purgeNonResident();
    EXPECT_EQ(textures().getTotalBytes(), 0);
}

// A scene change drops the textures only the cache holds, with their bytes;
// one a node holds and one still loading stay, and a snapshot keeps all.
TEST_F(GuiTextureManager, PurgeUnusedDropsOnlyWhatNothingHolds)
{
    const std::string root = temp_.path().string();
    writeTexture("held.png", solidPng(2, 2));
    writeTexture("unused.png", solidPng(3, 3));
    std::shared_ptr<GuiTexture> held = request(root + "/textures/held.png");
    // Requested without the `request` helper and with the result dropped, because a reference in
    // `held_` would make this texture count as used.
    textures().requestTexture((root + "/textures/unused.png").c_str(), false, false, true, false);
    ASSERT_TRUE(pumpUntilIdle());
    ASSERT_EQ(textures().getTextureCount(), 2u);

    textures().snapshotTextures();
    textures().purgeUnused();
    EXPECT_EQ(textures().getTextureCount(), 2u);
    textures().clearSnapshot();

    writeTexture("loading.png", solidPng(1, 1));
    // Its load is in flight: only the load holds it beside the cache.
    textures().requestTexture((root + "/textures/loading.png").c_str(), false, false, true, false);
    // The GUI queue has not been run since the request, so the upload can not have finished and
    // the purge surely meets the load in flight.
    textures().purgeUnused();
    EXPECT_EQ(textures().findCached(root + "/textures/unused.png"), nullptr);
    EXPECT_EQ(textures().findCached(root + "/textures/held.png"), held);
    EXPECT_EQ(textures().getTextureCount(), 2u);
    ASSERT_TRUE(pumpUntilIdle());
    // The held texture has 4 pixels and the one that was loading 1, which makes 20 bytes. The 36
    // bytes of the dropped 3 x 3 texture are gone.
    EXPECT_EQ(textures().getTotalBytes(), (4 + 1) * 4);
}

TEST_F(GuiTextureManager, ReloadReplacesOnlyChangedScaleOrVariantKeepingFlags)
{
    const std::string root = temp_.path().string();
    writeTexture("fixed.png", solidPng(2, 2));
    // The widths 2, 4 and 6 tell which of the three files was read. The alpha of 0 and the flags
    // in the request below give the reload something to preserve.
    writeTexture("grows.png", solidPng(2, 2, 0));
    writeTexture("grows@2x.png", solidPng(4, 4, 0));
    writeTexture("grows@v1@2x.png", solidPng(6, 6, 0));
    writeTexture("late@2x.png", solidPng(2, 2));
    const auto fixed = request(root + "/textures/fixed.png");
    const auto grows = request(root + "/textures/grows.png", true, true);
    // Fails at level 1; a failed entry is not tried again by a reload.
    const auto late = request(root + "/textures/late.png", false, false, false);
    ASSERT_TRUE(pumpUntilIdle());
    ASSERT_EQ(grows->getScale(), 1);
    ASSERT_EQ(late->getKind(), GuiTexture::kNotLoaded);
    // Kept to compare addresses: the same pointer later means the texture was left alone, not
    // loaded again with equal contents.
    const orlet::dw::OlTexture* fixedPixels = fixed->getTexture();

    EXPECT_FALSE(textures().reloadTextures()) << "nothing changed at level 1";

    manager_->setResolutionLevel(2);
    textures().requestReload();
    // A task still queued for the GUI thread holds the reload back.
    std::thread poster([this] { system_->postTask(0, [] {}); });
    // Joining here guarantees that the task is in the queue before the reload is tried.
    poster.join();
    // The reload is put off, not lost: it stays pending, and the same call succeeds once the queue
    // has been run.
    textures().applyPendingReload();
    EXPECT_TRUE(textures().isReloadPending());
    EXPECT_EQ(grows->getScale(), 1);
    system_->runPendingTasks();
    textures().applyPendingReload();
    EXPECT_FALSE(textures().isReloadPending());

    EXPECT_EQ(grows->getScale(), 2);
    EXPECT_EQ(grows->getVariant(), 0);
    EXPECT_EQ(grows->getPath(), root + "/textures/grows@2x.png");
    EXPECT_EQ(grows->getTexture()->getWidth(), 4);
    EXPECT_TRUE(grows->isConvert16());
    EXPECT_TRUE(grows->isClearAlphaZero());
    EXPECT_EQ(grows->getFormat(), orlet::dw::kTextureRgba4444);
    EXPECT_EQ(fixed->getTexture(), fixedPixels);
    EXPECT_EQ(fixed->getScale(), 1);
    EXPECT_EQ(late->getKind(), GuiTexture::kNotLoaded);
    // The old size has to be taken off when the new one is added: 16 bytes for the fixed texture
    // and 4 x 4 x 2 = 32 for the other make 48, without the 8 bytes "grows" had before.
    EXPECT_EQ(textures().getTotalBytes(), fixed->getDataSize() + grows->getDataSize());

    manager_->setTextureLevel(1);
    EXPECT_TRUE(textures().reloadTextures());
    EXPECT_EQ(grows->getVariant(), 1);
    EXPECT_EQ(grows->getTexture()->getWidth(), 6);
    EXPECT_EQ(fixed->getTexture(), fixedPixels);
    EXPECT_EQ(textures().getTotalBytes(), fixed->getDataSize() + grows->getDataSize());
}

TEST_F(GuiTextureManager, MemoryTexturesAreKeptByName)
{
    CapturingSink log;
    const Bytes first = solidPng(8, 6);
    const Bytes other = solidPng(2, 2);
    textures().setHalfSize(true);
    // The texture is ready on return, with no loader or queue involved. With half size on, the 8 x
    // 6 picture comes out as 4 x 3. The cache name gets a prefix and the path stays empty.
    const auto pad = textures().createMemoryTexture(2, "pad", first.data(), first.size(), true, false);
    ASSERT_NE(pad, nullptr);
    EXPECT_EQ(pad->getName(), "tvn_mem_tex_pad");
    EXPECT_EQ(pad->getPath(), "");
    EXPECT_EQ(pad->getKind(), GuiTexture::kPng);
    EXPECT_TRUE(pad->isConvert16());
    EXPECT_EQ(pad->getFormat(), orlet::dw::kTextureRgba4444);
    EXPECT_EQ(pad->getTexture()->getWidth(), 4);
    EXPECT_EQ(pad->getTexture()->getHeight(), 3);
    EXPECT_EQ(textures().findCached("tvn_mem_tex_pad"), pad);

    // The name decides: the first texture comes back, and the new type, bytes and flags are
    // ignored. The width of 4 shows that the 2 x 2 picture was not taken.
    EXPECT_EQ(textures().createMemoryTexture(3, "pad", other.data(), other.size(), false, false), pad);
    EXPECT_EQ(pad->getTexture()->getWidth(), 4);
    EXPECT_EQ(textures().getTotalBytes(), pad->getDataSize());

    // The same bytes loaded well under type 2, so the data is read as the stated type and not by
    // its contents. Unlike a file that fails, a failed memory texture returns null and leaves no
    // entry in the cache.
    EXPECT_EQ(textures().createMemoryTexture(3, "bad", first.data(), first.size(), false, false), nullptr);
    EXPECT_TRUE(log.contains("texture is load failed: <tvn_mem_tex_bad>"));
    EXPECT_EQ(textures().findCached("tvn_mem_tex_bad"), nullptr);
    EXPECT_EQ(textures().getTotalBytes(), pad->getDataSize());
}

} // namespace gui_texture_manager_test
