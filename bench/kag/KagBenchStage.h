#pragma once
// The stage the Kag benchmarks draw: the module started on the null GL
// backend with picture layers "0", "1", ... of one grey picture side by side.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"

namespace dravel::bench {

constexpr int kStageLayers = 20;
constexpr std::int32_t kPictureSide = 64;

// Forgets what the null backend recorded. The programs it made go with the
// record, so the shader table is made again: a pass that switches programs
// would otherwise fail each switch and pay for an error report per frame
// that no player makes.
inline void resetBackendRecord()
{
    namespace krkrz = mirel::app::krkrz;
    krkrz::RendererGLSL::destroyShaderTable();
    krkrz::NullGlBackend::instance().reset();
    krkrz::RendererGLSL::loadShaderTable();
}

// Starts the module afresh (another benchmark of the run may have left a
// stage of its own) with kStageLayers picture layers.
inline void startBenchStage()
{
    namespace krkrz = mirel::app::krkrz;
    krkrz::GlBackend::install(nullptr);
    krkrz::RendererGLSL::loadShaderTable();
    krkrz::Kag::terminate();
    krkrz::Kag::initialize();
    // The module holds fonts and textures that must go before the libraries
    // under them do at exit, as the player's shutdown has it.
    static const bool stopAtExit = [] { return std::atexit([] { krkrz::Kag::terminate(); }) == 0; }();
    (void)stopAtExit;
    const auto manager = krkrz::KAGService::instance().stateManager();
    const std::vector<std::uint8_t> pixels(std::size_t{kPictureSide} * kPictureSide * 4, 0x7F);
    for (int i = 0; i < kStageLayers; ++i) {
        const std::string code = std::to_string(i);
        const auto layer = manager->layerSet()->createLayer(nullptr, krkrz::kPictureLayerKind, code.c_str());
        layer->setImageTexture(
            krkrz::ComponentTexture::CreateTextureRO(0, kPictureSide, kPictureSide, pixels.data(), 1.0f, "bench", 0), 0,
            0);
        layer->setCoordinates(static_cast<float>(40 * i), layer->y());
    }
}

} // namespace dravel::bench
