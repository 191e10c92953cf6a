/*
 * Builds a flipbook from one WebP file: it resolves the path, reads the file whole, lets the
 * decoder hand over each frame for upload as a texture, and settles the loop values. The resolved
 * path, not the name passed in, becomes the flipbook's name and the stem of its loop file. Frames
 * gather in a local list, so a failure half way drops the textures made so far.
 */
#include "GuiFlipbookLoader.h"

#include <strings.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "orlet/OlLogger.h"
#include "orlet/OlTexture.h"
#include "../file/GuiFileAccess.h"
#include "GuiFlipbookDecoder.h"

namespace tvn::gui {
namespace {

constexpr std::size_t kFlipbookPathSize = 512;
constexpr std::size_t kFlipbookFileAlignment = 16;

bool hasWebpExtension(const char* path)
{
    // The last dot of the whole path counts, so "a.webp/b" yields ".webp/b" and does not match.
    // Case is ignored.
    const char* dot = std::strrchr(path, '.');
    return dot != nullptr && strcasecmp(dot, ".webp") == 0;
}

} // namespace

orlet::dw::OlRefPtr<GuiFlipbook> GuiFlipbookLoader::loadFlipbook(const char* name, bool logMissing)
{
    // A std::string cannot be built from null, so a null name goes on as an empty one.
    std::string normalised = name != nullptr ? name : "";
    GuiFileAccess::normalizePath(normalised.data());
    char path[kFlipbookPathSize];
    GuiFileAccess::get().getFullPath(path, normalised.c_str(), sizeof path);

    const std::unique_ptr<GuiFileBuffer> file = GuiFileAccess::readWholeFile(path, kFlipbookFileAlignment);
    if (file == nullptr) {
        if (logMissing) {
            orlet::OlLogger::warn("can not open flipbook file: <%s>", path);
        }
        return {};
    }
    if (!hasWebpExtension(path) || file->isBusy() || file->size() == 0) {
        orlet::OlLogger::warn("texture is load failed: <%s>", path);
        return {};
    }

    // Marks the buffer while the decoder reads from it. The mark is cleared before the result is
    // examined, so both outcomes pass through that line.
    file->setBusy(true);
    std::vector<GuiFlipbookFrame> frames;
    const std::optional<GuiFlipbookAnimation> animation = decodeFlipbookFrames(
        reinterpret_cast<const std::uint8_t*>(file->data()), file->size(),
        [&frames](const GuiFlipbookAnimation& headers, const std::uint8_t* rgba, std::int32_t endTime) {
            GuiFlipbookFrame frame{endTime, {}};
            // The upload has to happen inside the callback, as the pixels are gone once it
            // returns.
            orlet::dw::OlTexture::create(frame.texture, orlet::dw::kTextureRgba8888, headers.canvasWidth,
                                         headers.canvasHeight, rgba, orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
            if (!frame.texture) {
                return false;
            }
            frames.push_back(std::move(frame));
            return true;
        });
    file->setBusy(false);
    // A file with no frame would leave nothing to show and no end to loop
    // at; it is refused like any other that does not decode.
    if (!animation) {
        orlet::OlLogger::warn("texture is load failed: <%s>", path);
        return {};
    }

    // Without a loop file the whole animation is the range. Frames ending at 100 and 250 with
    // count 0 repeat 0 to 250, so time 350 becomes 100 and shows the first frame. A successful
    // decode has delivered at least one frame, which back() needs.
    GuiFlipbookLoop loop{animation->loopCount, 0, frames.back().endTime};
    const std::string loopPath = std::string(path) + ".loop";
    if (GuiFileAccess::exists(loopPath.c_str())) {
        // The result is not needed: a loop file that fails to load leaves the defaults above in
        // force.
        readFlipbookLoopFile(loopPath.c_str(), loop);
    }
    return orlet::dw::OlRefPtr<GuiFlipbook>(new GuiFlipbook(path, owner_, std::move(frames), loop));
}

} // namespace tvn::gui
