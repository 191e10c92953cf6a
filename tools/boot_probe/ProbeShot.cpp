/*
 * Reads the window's back buffer into an RGB image with its top row first, and checks shot files
 * against golden files. The two halves are separate: readPresentedFrame needs a current GL
 * context, while compareWithGoldens works on files only and hands its pairs to compareShotPair.
 * That one prints a line of result for its pair, or writes the golden when updating is switched
 * on.
 */
#include "ProbeShot.h"

#include <GL/glew.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace boot_probe {
namespace {

bool updatingGoldens()
{
    // Only the exact value "1" switches updating on; unset, empty or "true" leaves the comparison
    // in force.
    const char* update = std::getenv("DRAVEL_UPDATE_GOLDEN");
    return update != nullptr && std::strcmp(update, "1") == 0;
}

bool compareShotPair(const std::string& shotPath, const std::string& goldenPath, int tolerance)
{
    ShotImage shot;
    // The shot is loaded before the mode is looked at, so a missing shot fails in update mode too
    // and leaves the golden as it was.
    if (!loadShot(shotPath, shot)) {
        std::printf("golden mismatch: no shot %s\n", shotPath.c_str());
        return false;
    }
    if (updatingGoldens()) {
        if (!saveGolden(goldenPath, shot)) {
            std::printf("golden mismatch: cannot write %s\n", goldenPath.c_str());
            return false;
        }
        std::printf("golden written\n");
        return true;
    }
    ShotImage golden;
    if (!loadShot(goldenPath, golden)) {
        std::printf("golden mismatch: cannot read %s\n", goldenPath.c_str());
        return false;
    }
    // Zero is a match, a positive result the number of mismatches, and a negative one means the
    // sizes differ.
    const std::int64_t mismatches = countShotMismatches(shot, golden, tolerance);
    if (mismatches == 0) {
        std::printf("golden match\n");
        return true;
    }
    if (mismatches < 0) {
        std::printf("golden mismatch: size %dx%d, golden %dx%d\n", shot.width, shot.height, golden.width,
                    golden.height);
    } else {
        std::printf("golden mismatch %lld\n", static_cast<long long>(mismatches));
    }
    return false;
}

} // namespace

ShotImage readPresentedFrame(int width, int height)
{
    ShotImage image;
    // Refused before any GL call and before the buffer size is worked out from the sides.
    if (width <= 0 || height <= 0 || width > kMaxShotSide || height > kMaxShotSide) {
        return image;
    }
    image.width = width;
    image.height = height;
    GLint framebuffer = 0;
    GLint readBuffer = 0;
    GLint packAlignment = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_READ_BUFFER, &readBuffer);
    glGetIntegerv(GL_PACK_ALIGNMENT, &packAlignment);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // The back buffer still holds the frame after the swap: the offscreen
    // surface has no other, and the X servers the checks run on (Mesa's
    // GLX) copy it to the window, where reading the front buffer gives
    // nothing.
    glReadBuffer(GL_BACK);
    // Rows must come without padding, since the buffer holds exactly width * 3 bytes for each.
    // With an alignment of 4, a width of 5 would take 16 bytes a row instead of 15 and run past
    // the end.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const std::size_t row = static_cast<std::size_t>(image.width) * 3;
    std::vector<std::uint8_t> bottomUp(row * static_cast<std::size_t>(image.height));
    glReadPixels(0, 0, image.width, image.height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const bool read = glGetError() == GL_NO_ERROR;
    glPixelStorei(GL_PACK_ALIGNMENT, packAlignment);
    glReadBuffer(static_cast<GLenum>(readBuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    if (!read) {
        return {};
    }
    image.rgb.resize(bottomUp.size());
    // GL delivers the bottom row first, so the rows are turned over: with a height of 3, row 0 is
    // copied from row 2.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(&image.rgb[static_cast<std::size_t>(y) * row],
                    &bottomUp[static_cast<std::size_t>(image.height - 1 - y) * row], row);
    }
    return image;
}

bool compareWithGoldens(const std::vector<std::string>& shots, const std::vector<std::string>& goldens, int tolerance)
{
    // Without goldens there is nothing to check and the result is true; goldens without a shot
    // give false, with no line printed.
    if (goldens.empty() || shots.empty()) {
        return goldens.empty();
    }
    bool matched = true;
    const std::size_t pairs = goldens.size() == 1 ? 1 : goldens.size();
    for (std::size_t i = 0; i < pairs; ++i) {
        // The comparison stands before "&& matched" so that it still runs after an earlier pair
        // failed; the other way round, later pairs would be neither printed nor written.
        matched = compareShotPair(shots[i], goldens[i], tolerance) && matched;
    }
    return matched;
}

} // namespace boot_probe
