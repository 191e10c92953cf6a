// A loader's work for one 1024 x 1024 texture (probe, read through the
// built-in directory file access, decode, hand-over of the creation task)
// against the bare library decode of the same bytes: WebPDecodeRGBA, and
// libavif's decode plus its RGB conversion. Every texture a menu shows goes
// this way, so the loader should cost at most 1.15 times the bare decode.
//
// The loader posts its creation task to the GUI system's queue 0, whose
// owner is the thread that made the system; the system is made on a thread
// of its own, so the benchmark thread posts as the loader threads do, and
// each posted task is cancelled by its key: no GL is needed and only the
// loader's work is timed.
#include <avif/avif.h>
#include <benchmark/benchmark.h>
#include <webp/decode.h>
#include <webp/encode.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiSystem.h"
#include "../../tvngui/src/texture/GuiTextureManager.h"

namespace {

using TextureBytes = std::vector<std::uint8_t>;

constexpr int kTextureSide = 1024;

// A GUI-like picture: smooth colour ramps, a soft alpha edge and a little
// texture, so neither codec gets a trivially flat image.
TextureBytes rampPicture()
{
    TextureBytes rgba(static_cast<std::size_t>(kTextureSide) * kTextureSide * 4);
    std::uint32_t noise = 12345;
    for (int y = 0; y < kTextureSide; ++y) {
        for (int x = 0; x < kTextureSide; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int grain = static_cast<int>((noise >> 16) & 15);
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * kTextureSide + x) * 4];
            p[0] = static_cast<std::uint8_t>((x / 4 + grain) & 255);
            p[1] = static_cast<std::uint8_t>((y / 4 + grain) & 255);
            p[2] = static_cast<std::uint8_t>(((x + y) / 8) & 255);
            const int edge = std::min({x, y, kTextureSide - 1 - x, kTextureSide - 1 - y});
            p[3] = static_cast<std::uint8_t>(edge >= 64 ? 255 : edge * 4);
        }
    }
    return rgba;
}

TextureBytes encodeRampWebp(const TextureBytes& rgba)
{
    std::uint8_t* out = nullptr;
    const std::size_t size = WebPEncodeRGBA(rgba.data(), kTextureSide, kTextureSide, kTextureSide * 4, 85.0f, &out);
    TextureBytes file(out, out + size);
    WebPFree(out);
    return file;
}

TextureBytes encodeRampAvif(const TextureBytes& rgba)
{
    avifImage* image = avifImageCreate(kTextureSide, kTextureSide, 8, AVIF_PIXEL_FORMAT_YUV420);
    avifRGBImage rgb;
    avifRGBImageSetDefaults(&rgb, image);
    rgb.format = AVIF_RGB_FORMAT_RGBA;
    rgb.pixels = const_cast<std::uint8_t*>(rgba.data());
    rgb.rowBytes = kTextureSide * 4;
    avifEncoder* encoder = avifEncoderCreate();
    encoder->minQuantizer = 20;
    encoder->maxQuantizer = 20;
    encoder->minQuantizerAlpha = 10;
    encoder->maxQuantizerAlpha = 10;
    encoder->speed = AVIF_SPEED_FASTEST;
    avifRWData output = AVIF_DATA_EMPTY;
    TextureBytes file;
    if (avifImageRGBToYUV(image, &rgb) == AVIF_RESULT_OK &&
        avifEncoderWrite(encoder, image, &output) == AVIF_RESULT_OK) {
        file.assign(output.data, output.data + output.size);
    }
    avifRWDataFree(&output);
    avifEncoderDestroy(encoder);
    avifImageDestroy(image);
    return file;
}

// The two files in a folder of their own, and their bytes, made once for
// the run. Their stems differ so that the WebP request does not find the
// AVIF first (".avif" is probed before ".webp").
struct TextureBenchFiles {
    std::filesystem::path folder;
    std::string webpPath;
    std::string avifPath;
    TextureBytes webp;
    TextureBytes avif;

    TextureBenchFiles()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "textureload-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) {
            return; // no files: the loader benchmarks report a failed load
        }
        folder = pattern;
        const TextureBytes rgba = rampPicture();
        webp = encodeRampWebp(rgba);
        avif = encodeRampAvif(rgba);
        webpPath = (folder / "ramp_webp.webp").string();
        avifPath = (folder / "ramp_avif.avif").string();
        std::ofstream(webpPath, std::ios::binary).write(reinterpret_cast<const char*>(webp.data()), webp.size());
        std::ofstream(avifPath, std::ios::binary).write(reinterpret_cast<const char*>(avif.data()), avif.size());
    }
    ~TextureBenchFiles()
    {
        if (!folder.empty()) {
            std::filesystem::remove_all(folder);
        }
    }
};

const TextureBenchFiles& textureFiles()
{
    static const TextureBenchFiles made;
    return made;
}

// The GUI system, made on another thread so that it owns queue 0, and one
// manager whose texture manager loads.
struct LoaderSetup {
    std::unique_ptr<tvn::gui::GuiManager> manager;

    LoaderSetup()
    {
        std::thread([] { tvn::gui::GuiSystem::getInstance(0); }).join();
        manager = std::make_unique<tvn::gui::GuiManager>();
    }
    ~LoaderSetup()
    {
        manager.reset();
        tvn::gui::GuiSystem::destroyInstance();
    }
};

void loadThroughLoader(benchmark::State& state, const std::string& path)
{
    const LoaderSetup setup;
    tvn::gui::GuiTextureManager& textures = *setup.manager->getTextureManager();
    tvn::gui::GuiSystem& system = *tvn::gui::GuiSystem::instance();
    const tvn::gui::TextureLoadCompletion completion = [](std::int64_t) {};
    for (auto _ : state) {
        tvn::gui::TextureLoadRequest request;
        request.name = path;
        request.texture = std::make_shared<tvn::gui::GuiTexture>(
            path, path, orlet::dw::OlRefPtr<orlet::dw::OlTexture>(), setup.manager.get());
        const std::int32_t key = textures.loadTextureFile(request, completion);
        if (key <= 0) {
            state.SkipWithError("the loader did not load the texture");
            return;
        }
        system.cancelTask(0, static_cast<std::uint32_t>(key));
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kTextureSide * kTextureSide);
}

void TextureLoadWebpLoader(benchmark::State& state)
{
    loadThroughLoader(state, textureFiles().webpPath);
}
BENCHMARK(TextureLoadWebpLoader)->Unit(benchmark::kMillisecond)->UseRealTime();

void TextureLoadWebpBareDecode(benchmark::State& state)
{
    const TextureBytes& webp = textureFiles().webp;
    for (auto _ : state) {
        int width = 0;
        int height = 0;
        std::uint8_t* pixels = WebPDecodeRGBA(webp.data(), webp.size(), &width, &height);
        if (pixels == nullptr) {
            state.SkipWithError("libwebp did not decode the texture");
            return;
        }
        benchmark::DoNotOptimize(pixels);
        WebPFree(pixels);
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kTextureSide * kTextureSide);
}
BENCHMARK(TextureLoadWebpBareDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

void TextureLoadAvifLoader(benchmark::State& state)
{
    loadThroughLoader(state, textureFiles().avifPath);
}
BENCHMARK(TextureLoadAvifLoader)->Unit(benchmark::kMillisecond)->UseRealTime();

void TextureLoadAvifBareDecode(benchmark::State& state)
{
    const TextureBytes& avif = textureFiles().avif;
    for (auto _ : state) {
        avifDecoder* decoder = avifDecoderCreate();
        bool decoded = avifDecoderSetIOMemory(decoder, avif.data(), avif.size()) == AVIF_RESULT_OK &&
                       avifDecoderParse(decoder) == AVIF_RESULT_OK && avifDecoderNextImage(decoder) == AVIF_RESULT_OK;
        if (decoded) {
            avifRGBImage rgb;
            avifRGBImageSetDefaults(&rgb, decoder->image);
            rgb.format = AVIF_RGB_FORMAT_RGBA;
            rgb.depth = 8;
            avifRGBImageAllocatePixels(&rgb);
            decoded = avifImageYUVToRGB(decoder->image, &rgb) == AVIF_RESULT_OK;
            benchmark::DoNotOptimize(rgb.pixels);
            avifRGBImageFreePixels(&rgb);
        }
        avifDecoderDestroy(decoder);
        if (!decoded) {
            state.SkipWithError("libavif did not decode the texture");
            return;
        }
    }
    state.SetItemsProcessed(std::int64_t(state.iterations()) * kTextureSide * kTextureSide);
}
BENCHMARK(TextureLoadAvifBareDecode)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
