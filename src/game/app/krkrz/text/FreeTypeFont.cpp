#include "game/app/krkrz/text/FreeTypeFont.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <map>
#include <new>
#include <utility>

#include "game/app/krkrz/text/FreeTypeFontMesh.h"
#include "game/app/krkrz/text/GlyphAtlas.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/ZymMalloc.h"
#include "tvn/gui/FontContext.h"
#include "tvn/gui/FontGlyph.h"
#include "tvn/gui/FontStyle.h"
#include "tvn/gui/GuiFontBitmap.h"
#include "tvn/gui/GuiFontCreator.h"

namespace mirel::app::krkrz {
namespace {

// A story glyph is rendered at once on the calling thread.
constexpr std::uint32_t kSynchronousGlyphRequest = 0x2000000;

// Fonts of one creator and id alive at once: several sizes of one file share
// the creator's registration, which must outlive all of them.
using LiveFontTable = std::map<std::pair<const tvn::gui::GuiFontCreator*, std::string>, std::int32_t>;

LiveFontTable& liveFreeTypeFonts()
{
    // Never destroyed: fonts held by statics are released after the
    // static destructors have run. Placed in static storage rather than on
    // the heap, so the exit report does not count it as a leak.
    alignas(LiveFontTable) static unsigned char storage[sizeof(LiveFontTable)];
    static LiveFontTable* table = new (storage) LiveFontTable();
    return *table;
}

enum class GlyphMeshKind {
    Atlas,      // a cell of the atlas page, plain quad
    Stretched,  // a cell of the atlas page, three slices
    OwnTexture, // a texture of its own, plain quad
};

GlyphMeshKind glyphMeshKindOf(std::uint16_t code, std::int32_t repeat)
{
    const auto within = [code](std::uint16_t first, std::uint16_t last) { return code >= first && code <= last; };
    if (code == 0x2014 || code == 0x25A0 || (code == 0x21A0 && repeat != 1) || within(0x21AC, 0x21B4)) {
        return GlyphMeshKind::Stretched;
    }
    if (within(0x20A0, 0x20A5) || code == 0x21A0 || within(0x21A4, 0x21AB) || within(0x21B5, 0x21BE)) {
        return GlyphMeshKind::OwnTexture;
    }
    return GlyphMeshKind::Atlas;
}

// The dashes and bars advance by 21/38 of their width.
bool hasShortGlyphAdvance(std::uint16_t code)
{
    return code == 0x2014 || (code >= 0x21AC && code <= 0x21B4);
}

// The coloured pixel of each coverage value for one edge colour; coverage 0
// paints nothing (all zero). A text run keeps its edge colour, so the table
// is made once for many glyphs.
struct GlyphFringeTable {
    std::uint32_t color = 0;
    bool ready = false;
    std::array<std::array<std::uint8_t, 4>, 256> pixels{};
};

const GlyphFringeTable& glyphFringeTableFor(std::uint32_t color)
{
    thread_local GlyphFringeTable table;
    if (table.ready && table.color == color) {
        return table;
    }
    const float edge[3] = {static_cast<float>(color & 0xFF) / 255.0f, static_cast<float>((color >> 8) & 0xFF) / 255.0f,
                           static_cast<float>((color >> 16) & 0xFF) / 255.0f};
    for (std::size_t v = 1; v < table.pixels.size(); ++v) {
        const float level = static_cast<float>(v) / 255.0f;
        for (std::size_t i = 0; i < 3; ++i) {
            table.pixels[v][i] =
                static_cast<std::uint8_t>(static_cast<int>(((1.0f - level) * edge[i] + level) * 255.0f));
        }
        table.pixels[v][3] = static_cast<std::uint8_t>(static_cast<int>(level * 255.0f));
    }
    table.color = color;
    table.ready = true;
    return table;
}

// The block glyph pictures are drawn in, kept from glyph to glyph and grown
// when a picture needs more: every picture writes all of its pixels, so the
// block is neither made nor zeroed anew per glyph.
class GlyphPictureStore {
public:
    GlyphPictureStore() = default;
    ~GlyphPictureStore() { zymFree(block_); }
    GlyphPictureStore(const GlyphPictureStore&) = delete;
    GlyphPictureStore& operator=(const GlyphPictureStore&) = delete;

    // Null when the block cannot be had.
    std::uint8_t* reserve(std::size_t bytes)
    {
        if (bytes > capacity_) {
            zymFree(block_);
            capacity_ = 0;
            block_ = static_cast<std::uint8_t*>(zymMalloc(bytes));
            if (block_ != nullptr) {
                capacity_ = bytes;
            }
        }
        return block_;
    }

    static GlyphPictureStore& forThisThread()
    {
        thread_local GlyphPictureStore store;
        return store;
    }

private:
    std::uint8_t* block_ = nullptr;
    std::size_t capacity_ = 0;
};

// The RGBA picture of one glyph: the coloured bitmap at the top-left corner
// of a buffer with room for the edge and the margin, zero elsewhere. A glyph
// the atlas holds already needs only the picture's size.
class GlyphRenderBuffer {
public:
    GlyphRenderBuffer(std::int32_t room, std::uint16_t code, std::uint32_t edgeColor, bool sizeOnly)
        : room_(room), code_(code), edgeColor_(edgeColor), sizeOnly_(sizeOnly)
    {
    }

    // The render callback. The picture is made on the first call; a later
    // call must fit into it.
    bool draw(const tvn::gui::GuiFontBitmap& bitmap)
    {
        const std::int32_t width = bitmap.width + room_;
        const std::int32_t height = bitmap.rows + room_;
        if (ready_) {
            if (width > width_ || height > height_) {
                return false;
            }
        } else {
            if (!sizeOnly_) {
                const auto bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
                pixels_ = GlyphPictureStore::forThisThread().reserve(bytes);
                if (pixels_ == nullptr) {
                    return false;
                }
            }
            width_ = width;
            height_ = height;
            ready_ = true;
        }
        if (pixels_ == nullptr) {
            return true;
        }
        if (code_ == 0x21AC) {
            // An opaque white bar, stretched by the three slices.
            std::memset(pixels_, 0xFF, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
        } else {
            paintGlyphPicture(pixels_, width_, height_, bitmap.buffer, bitmap.width, bitmap.rows, edgeColor_);
        }
        return true;
    }

    bool ready() const { return ready_; }
    // Null until drawn, and for a picture of its size only.
    const std::uint8_t* pixels() const { return pixels_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

private:
    std::int32_t room_;
    std::uint16_t code_;
    std::uint32_t edgeColor_;
    bool sizeOnly_;
    bool ready_ = false;
    std::uint8_t* pixels_ = nullptr;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
};

} // namespace

void paintGlyphPicture(std::uint8_t* rgba, std::int32_t pictureWidth, std::int32_t pictureHeight,
                       const std::uint8_t* coverage, std::int32_t width, std::int32_t rows, std::uint32_t color)
{
    const GlyphFringeTable& fringe = glyphFringeTableFor(color);
    const auto rowBytes = static_cast<std::size_t>(pictureWidth) * 4;
    const auto columns = static_cast<std::size_t>(width);
    const std::int32_t painted = std::min(rows, pictureHeight);
    for (std::int32_t y = 0; y < painted; ++y) {
        const std::uint8_t* source = coverage + static_cast<std::size_t>(y) * columns;
        std::uint8_t* target = rgba + static_cast<std::size_t>(y) * rowBytes;
        for (std::size_t x = 0; x < columns; ++x) {
            std::memcpy(target + x * 4, fringe.pixels[source[x]].data(), 4);
        }
        std::memset(target + columns * 4, 0, rowBytes - columns * 4);
    }
    std::memset(rgba + static_cast<std::size_t>(painted) * rowBytes, 0,
                static_cast<std::size_t>(pictureHeight - painted) * rowBytes);
}

std::uint32_t mainFamilyGlyphIndex(std::uint32_t character, std::uint32_t index)
{
    if (character == 0x201C && index == 108) {
        return 672;
    }
    if (character == 0x201D && index == 122) {
        return 673;
    }
    return index;
}

std::int32_t glyphMargin(std::int32_t pixelSize)
{
    return (static_cast<std::int32_t>(static_cast<double>(pixelSize) * 0.05 + 0.5) + 10) & ~1;
}

orlet::OlQID FreeTypeFont::fontId(const std::string& fileName)
{
    // An id holds 15 characters.
    constexpr std::size_t kIdLength = 15;
    if (fileName.size() <= kIdLength) {
        return orlet::OlQID(fileName.c_str());
    }
    orlet::OlQID id;
    orlet::OlQID::fromHash(id, fileName.c_str());
    return id;
}

FreeTypeFont::FreeTypeFont(std::shared_ptr<tvn::gui::GuiFontCreator> creator, std::string fileName,
                           std::int32_t screenWidth, std::int32_t screenHeight, std::int32_t pixelSize)
    : id_(fontId(fileName)),
      pixelSize_(pixelSize),
      fileName_(std::move(fileName)),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      mainFamily_(fileName_.find("mainfam_") != std::string::npos),
      creator_(std::move(creator))
{
    if (creator_ == nullptr) {
        return;
    }
    ++liveFreeTypeFonts()[{creator_.get(), id_.c_str()}];
    if (!creator_->hasFont(id_)) {
        // An empty path (a refused name) reads as a missing file.
        const std::string path = KAGResource::makePath("gui/font/" + fileName_);
        creator_->loadFont(id_, path.c_str());
    }
}

FreeTypeFont::~FreeTypeFont()
{
    if (creator_ == nullptr) {
        return;
    }
    auto& table = liveFreeTypeFonts();
    const auto entry = table.find({creator_.get(), id_.c_str()});
    if (entry != table.end() && --entry->second == 0) {
        table.erase(entry);
        creator_->unloadFont(id_);
    }
}

std::shared_ptr<GlyphComponentMesh> FreeTypeFont::createGlyphMesh(std::uint16_t code, std::uint8_t style,
                                                                  std::int32_t repeat, std::uint8_t /*style2*/,
                                                                  std::uint32_t edgeColor) const
{
    const GlyphMeshKind kind = glyphMeshKindOf(code, repeat);
    std::shared_ptr<GlyphComponentMesh> mesh;
    if (kind == GlyphMeshKind::Stretched) {
        mesh = std::make_shared<SpCharaComponentMesh>(screenWidth_, screenHeight_);
        mesh->repeat_ = repeat;
    } else {
        mesh = std::make_shared<GlyphComponentMesh>(screenWidth_, screenHeight_);
    }
    mesh->code_ = code;
    mesh->pixelsize_ = pixelSize_;

    const std::int32_t margin = glyphMargin(pixelSize_);
    // A glyph whose cell the atlas already holds keeps the picture it has.
    const GlyphAtlasPage* heldIn =
        kind != GlyphMeshKind::OwnTexture ? GlyphAtlas::findPage(static_cast<std::uint32_t>(pixelSize_)) : nullptr;
    GlyphRenderBuffer buffer(2 * kEdgeWidth + margin, code, edgeColor,
                             heldIn != nullptr && heldIn->holds(code, style != 0));
    GlyphSource source;
    float advance = 0.0f;
    if (creator_ != nullptr) {
        tvn::gui::FontStyle fontStyle;
        fontStyle.assign(id_, orlet::OlQID(), pixelSize_, false, kSynchronousGlyphRequest, kEdgeWidth, 0, 0, 0, 0);
        tvn::gui::FontContext context(*creator_, fontStyle);
        if (mainFamily_) {
            context.setGlyphIndexOverride(mainFamilyGlyphIndex);
        }
        tvn::gui::FontGlyph glyph(context, code, false);
        if (glyph.isLoaded()) {
            glyph.render([&buffer](tvn::gui::GuiFontBitmap* bitmap) { return buffer.draw(*bitmap); });
        }
        source.rendered = glyph.isLoaded() && buffer.ready();
        source.metrics = {glyph.getBitmapLeft(),
                          glyph.getBitmapTop(),
                          glyph.getBitmapWidth(),
                          glyph.getBitmapRows(),
                          glyph.getBearingX(),
                          glyph.getBearingY(),
                          static_cast<std::int32_t>(glyph.getAdvance())};
        advance = glyph.getAdvance();
    }
    const GlyphCell& metrics = source.metrics;
    mesh->glyphw_ = metrics.bitmapWidth;
    mesh->glyphh_ = metrics.bitmapRows;
    mesh->advbase_ = metrics.bitmapWidth;
    if (hasShortGlyphAdvance(code)) {
        mesh->advbase_ = mesh->advbase_ * 21 / 38;
    }

    if (kind == GlyphMeshKind::OwnTexture) {
        mesh->rendered_ = true;
        std::shared_ptr<ComponentTexture> texture;
        if (buffer.pixels() != nullptr && metrics.bitmapWidth > 0 && metrics.bitmapRows > 0) {
            ComponentTexture::CreateTextureRO(texture, 0, buffer.width(), buffer.height(), buffer.pixels(), 1.0f,
                                              nullptr, nullptr, metrics.bitmapWidth, metrics.bitmapRows, -1, -1);
        } else {
            static constexpr std::uint8_t kClear[4] = {};
            texture = ComponentTexture::CreateTextureRO(0, 1, 1, kClear, 1.0f, std::string(), 0);
        }
        mesh->setTexture(texture, 0);
        mesh->buildPlainQuad({0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()),
                              static_cast<float>(texture->storageWidth()), static_cast<float>(texture->storageHeight()),
                              texture->scale()});
    } else {
        const GlyphPlacement placement =
            GlyphAtlas::getGlyph(static_cast<std::uint32_t>(pixelSize_), code, source, buffer.pixels(), buffer.width(),
                                 buffer.height(), style != 0);
        const GlyphAtlasPage* page = GlyphAtlas::findPage(static_cast<std::uint32_t>(pixelSize_));
        if (placement.cell != nullptr && page != nullptr) {
            const ComponentTexture& texture = *page->texture();
            const GlyphPicture picture{static_cast<float>(placement.x),
                                       static_cast<float>(placement.y),
                                       static_cast<float>(placement.width),
                                       static_cast<float>(placement.height),
                                       static_cast<float>(texture.storageWidth()),
                                       static_cast<float>(texture.storageHeight()),
                                       texture.scale()};
            if (kind == GlyphMeshKind::Stretched) {
                mesh->buildThreeSliceQuad(picture);
            } else {
                mesh->buildPlainQuad(picture);
            }
        }
    }

    const std::int32_t halfMargin = margin / 2;
    mesh->bearingx_ = metrics.bitmapLeft + halfMargin;
    mesh->bearingy_ = metrics.bitmapTop - halfMargin;
    if (style != 0) {
        mesh->bearingx_ -= 4;
        mesh->bearingy_ += 4;
    }
    mesh->advance_ = static_cast<std::int32_t>(advance);
    return mesh;
}

} // namespace mirel::app::krkrz
