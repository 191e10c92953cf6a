/*
 * Loads a sprite sheet for one of two cursor kinds, cuts it into textured quads and plays them as
 * a looping animation. The constructor takes the grid and frame time from a table; the sheet then
 * goes through path lookup and PNG decoding into setImage, which makes the texture and rebuilds
 * the quads. draw picks a quad by elapsed time and then moves that time on, so a hidden cursor
 * resumes where it stopped. A sheet given to setImage later is cut into the same grid.
 */
#include "game/app/krkrz/text/KAGTextCursor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileUtil.h"
#include "game/app/util/DebugAssert.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/base/KagClock.h"
#include "game/app/krkrz/Renderer/ComponentMesh.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/MeshVertex.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "orlet/OlMemory.h"
#include "tvn/gui/GuiImageCodec.h"

namespace mirel::app::krkrz {
namespace {

struct CursorKind {
    const char* imageName;
    std::int32_t columns;
    std::int32_t rows;
    std::int32_t frameTime; // milliseconds
};

// The index is the kind number. A full loop lasts 15 * 2 * 33 = 990 ms for the first entry and 27
// * 4 * 22 = 2376 ms for the second.
constexpr std::array<CursorKind, 2> kKinds{{
    {"LineBreak_a", 15, 2, 33},
    {"PageBreak_a", 27, 4, 22},
}};

// The cursor frames blend with the message window's own code.
constexpr std::int32_t kCursorBlendMode = 4;

struct PixelsDeleter {
    void operator()(std::uint8_t* pixels) const { orlet::OlMemoryProvider::deallocate(pixels); }
};
using DecodedPixels = std::unique_ptr<std::uint8_t, PixelsDeleter>;

// The developer's copy below the data path overrides the packaged sheet, so
// an artist can try a new cursor without rebuilding the packs.
std::string sheetPath(const std::string& name)
{
    if (const auto base = dravel::fw::util::EnginePaths::dataPath(); base && !base->empty()) {
        const std::string debugPath = *base + "/debug/resource/" + name + ".png";
        if (dravel::fw::util::FileUtil::exists(debugPath)) {
            return debugPath;
        }
    }
    return KAGResource::makePath(name + ".png");
}

// An empty path, an unreadable file and a failed decode all give null with both sizes at 0, so a
// size other than 0 comes only with pixels.
DecodedPixels decodeSheet(const std::string& path, std::int32_t& width, std::int32_t& height)
{
    width = 0;
    height = 0;
    if (path.empty()) {
        return nullptr;
    }
    const std::shared_ptr<dravel::fw::util::FileBuffer> file = dravel::fw::util::FileUtil::readFile(path, 0);
    if (!file) {
        return nullptr;
    }
    std::int32_t w = 0;
    std::int32_t h = 0;
    DecodedPixels pixels(tvn::gui::GuiImageUtil::decodePngFromMemory(file->data, file->size, w, h));
    if (pixels) {
        // The decoder has taken the file's bytes over and freed them.
        file->data = nullptr;
        width = w;
        height = h;
    }
    return pixels;
}

} // namespace

KAGTextCursor::KAGTextCursor(std::int32_t kind)
{
    if (kind < 0 || kind >= static_cast<std::int32_t>(kKinds.size())) {
        MIREL_ASSERT(false);
        return;
    }
    const CursorKind& values = kKinds[static_cast<std::size_t>(kind)];
    columns_ = values.columns;
    rows_ = values.rows;
    frameTime_ = values.frameTime;
    // The grid must be set first, since loading ends in buildFrames, which reads it. setImage is
    // virtual, but from a constructor this class's own version runs.
    loadSheet(values.imageName);
}

KAGTextCursor::~KAGTextCursor() = default;

void KAGTextCursor::loadSheet(const std::string& name)
{
    std::int32_t width = 0;
    std::int32_t height = 0;
    const DecodedPixels pixels = decodeSheet(sheetPath(name), width, height);
    setImage(width, height, pixels.get(), name);
}

void KAGTextCursor::setImage(std::int32_t width, std::int32_t height, const std::uint8_t* rgba, const std::string& name)
{
    if (rgba == nullptr) {
        width = 0;
        height = 0;
    }
    texture_ = ComponentTexture::CreateTextureRO(0, width, height, rgba, 1.0f, name, 0);
    // The texture refuses sides beyond its limit; the frames follow what it kept.
    imageWidth_ = texture_->width();
    imageHeight_ = texture_->height();
    buildFrames();
}

std::int32_t KAGTextCursor::cellWidth() const
{
    return columns_ > 0 ? imageWidth_ / columns_ : 0;
}

std::int32_t KAGTextCursor::cellHeight() const
{
    return rows_ > 0 ? imageHeight_ / rows_ : 0;
}

// The quads keep the window width read here until the next rebuild. A sheet smaller than its grid
// still gives a full list of frames, which draw then rejects by their cell size.
void KAGTextCursor::buildFrames()
{
    frames_.clear();
    if (!texture_ || columns_ <= 0 || rows_ <= 0) {
        return;
    }
    const float windowWidth = Renderer::intScreenWidth();
    // Half extents: clip space is 2 units wide, so a 64-pixel cell in a 1280-pixel window spans
    // 0.1 and a is 0.05. b is divided by the width too, so both axes share one unit.
    const float a = static_cast<float>(cellWidth()) / windowWidth;
    const float b = static_cast<float>(cellHeight()) / windowWidth;
    const auto storageWidth = static_cast<float>(texture_->storageWidth());
    const auto storageHeight = static_cast<float>(texture_->storageHeight());
    // Texture steps stay fractional where cellWidth truncates: 1000 pixels in 15 columns give
    // steps of 66.67 for a 66-pixel quad, so the last column still ends at the image's edge.
    const float cellU = static_cast<float>(imageWidth_) / static_cast<float>(columns_);
    const float cellV = static_cast<float>(imageHeight_) / static_cast<float>(rows_);
    for (std::int32_t r = 0; r < rows_; ++r) {
        const float v0 = static_cast<float>(r) * cellV / storageHeight;
        const float v1 = static_cast<float>(r + 1) * cellV / storageHeight;
        for (std::int32_t k = 0; k < columns_; ++k) {
            const float u0 = static_cast<float>(k) * cellU / storageWidth;
            const float u1 = static_cast<float>(k + 1) * cellU / storageWidth;
            const std::array<MeshVertex, 4> quad{texturedVertex(-a, b, u0, v0), texturedVertex(-a, -b, u0, v1),
                                                 texturedVertex(a, b, u1, v0), texturedVertex(a, -b, u1, v1)};
            auto mesh = std::make_shared<ComponentMesh>(0);
            mesh->setTexture(texture_, 0);
            mesh->uniforms.blendMode = kCursorBlendMode;
            mesh->uploadQuad(quad);
            frames_.push_back(std::move(mesh));
        }
    }
}

std::int32_t KAGTextCursor::frameIndex() const
{
    if (frames_.empty() || frameTime_ <= 0) {
        return 0;
    }
    return (elapsed_ / frameTime_) % static_cast<std::int32_t>(frames_.size());
}

void KAGTextCursor::draw(float x, float y, float size, float displayScale)
{
    // Past this test the divisors below are above zero: frames exist only with a grid from the
    // table, which brings its frame time along, and a cell is at least one pixel high.
    if (!visible_ || frames_.empty() || cellWidth() <= 0 || cellHeight() <= 0) {
        return;
    }
    const std::shared_ptr<ComponentMesh>& frame = frames_[static_cast<std::size_t>(frameIndex())];
    // Kept inside one cycle: the same frames, and no overflow in a long
    // session or from a clock step that went backwards.
    const std::int32_t cycle = frameTime_ * static_cast<std::int32_t>(frames_.size());
    // With a cycle of 990, 980 + 16 wraps to 6, and 10 - 20 gives -10, which the added cycle turns
    // into 980. In C++ % keeps the dividend's sign, so a single one could leave a negative time
    // and frame index.
    elapsed_ =
        static_cast<std::int32_t>(((static_cast<std::int64_t>(elapsed_) + Kag::frameStep()) % cycle + cycle) % cycle);

    const float fh = static_cast<float>(imageHeight_) / static_cast<float>(rows_);
    const float s = size / fh;
    MeshDrawParams params;
    params.hasPosition = true;
    // For a cell 60 pixels high and a size of 30, s is 0.5: y is lowered by 0.5 * 54 / 2 = 13.5
    // and the scale is 0.6.
    params.position = {x + size / 2.0f, y - s * (fh - 6.0f) / 2.0f, depth_ + 0.01f};
    params.scale = {1.2f * s, 1.2f * s, 1.0f};
    if (displayScale < 1.0f) {
        params.position[0] *= displayScale;
        params.position[1] *= displayScale;
        params.scale[0] *= displayScale;
        params.scale[1] *= displayScale;
    }
    frame->draw(params);
}

} // namespace mirel::app::krkrz
