// The game pass: every stage layer into the current screen buffer (held
// layers through the stage capture while a transition runs), the screen
// buffer composited into the game target with the window layer and the
// overlays on top, then the screen buffers swap.
#include <GL/glew.h>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/krkrz/base/KAGConfig.h"
#include "game/app/krkrz/base/KagHost.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/module/KagDraw.h"
#include "game/app/krkrz/module/KagDraw_local.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/Renderer/FramebufferObject.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/RendererGL.h"
#include "orlet/OlDwApi.h"

namespace mirel::app::krkrz::Kag {
namespace {

using LayerList = std::vector<std::shared_ptr<KAGLayer>>;

// Where the pass's pending GL errors are reported, as the renderer's own.
constexpr const char* kGlErrorFile = "RendererGL";
constexpr std::int32_t kGlErrorLine = 95;
// A lost context can answer with an error forever; a frame reads a bounded number.
constexpr std::int32_t kMaxGlErrorsRead = 16;

// A layer's draw order and its place in set order, which breaks ties.
struct OrderEntry {
    KAGLayer::DrawOrderKey key;
    std::size_t index = 0;
};

// The keys a list last came with, in list order, and the order the sort
// gave them. The order depends on nothing but the keys, so a list whose
// keys are those of the last pass takes that order again unsorted.
struct SortMemo {
    std::vector<KAGLayer::DrawOrderKey> keys;
    std::vector<std::size_t> order;
};

struct SortedLayers {
    LayerList normal;
    LayerList held; // in set order until a transition draws them
    // The "fgDist" list of this pass, read once.
    std::vector<std::string> classes;
    // Reused by every sort, so that a frame allocates nothing once grown.
    std::vector<OrderEntry> order;
    LayerList scratch;
    SortMemo normalMemo;
    SortMemo heldMemo;
};

bool shockRunning(const KagStageState& stage)
{
    return stage.shockDuration != 0 && stage.shockStart != 0;
}

bool quakeRunning(const KagModuleState& module)
{
    return !module.quake.expired();
}

// With per-call checks; otherwise the pass's one check at its end reads them.
void logPendingGlErrors()
{
    if (!RendererGL::checksEachCall()) {
        return;
    }
    GlBackend& gl = GlBackend::current();
    for (std::int32_t read = 0; read < kMaxGlErrorsRead; ++read) {
        const std::uint32_t error = gl.getError();
        if (error == GL_NO_ERROR) {
            return;
        }
        RendererGL::logGLError("Kag::DrawGameLayer", error, kGlErrorFile, kGlErrorLine);
    }
}

// The pass's lists, kept between frames so that a frame allocates nothing
// once they have grown; emptied at the end of each pass so that no removed
// layer outlives it. Main thread only, as every draw.
SortedLayers& passLists()
{
    static SortedLayers lists;
    return lists;
}

// Bit for bit: equal keys compare alike, whatever their values.
bool sameKey(const KAGLayer::DrawOrderKey& a, const KAGLayer::DrawOrderKey& b)
{
    return std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z) && a.rank == b.rank;
}

// Orders `list` by draw order, keeping set order among equal keys; each
// layer's key is worked out once.
void sortByDrawOrder(LayerList& list, const std::vector<std::string>& classes, SortedLayers& buffers, SortMemo& memo)
{
    std::vector<OrderEntry>& order = buffers.order;
    order.clear();
    bool inOrder = true;
    bool asBefore = memo.keys.size() == list.size();
    for (std::size_t i = 0; i < list.size(); ++i) {
        order.push_back({list[i]->drawOrderKey(classes), i});
        inOrder = inOrder && (i == 0 || !(order[i].key < order[i - 1].key));
        asBefore = asBefore && sameKey(memo.keys[i], order[i].key);
    }
    // The set mostly stays in order from frame to frame.
    if (inOrder) {
        return;
    }
    if (!asBefore) {
        memo.keys.clear();
        for (const OrderEntry& entry : order) {
            memo.keys.push_back(entry.key);
        }
        std::sort(order.begin(), order.end(), [](const OrderEntry& a, const OrderEntry& b) {
            if (a.key < b.key) {
                return true;
            }
            return !(b.key < a.key) && a.index < b.index;
        });
        memo.order.clear();
        for (const OrderEntry& entry : order) {
            memo.order.push_back(entry.index);
        }
    }
    buffers.scratch.swap(list);
    list.clear();
    for (const std::size_t index : memo.order) {
        list.push_back(std::move(buffers.scratch[index]));
    }
    buffers.scratch.clear();
}

// Text layers belong to the text pass and overlays to drawOverlayLayers;
// each list keeps set order among layers of equal draw order. Held layers
// are sorted by drawHeldPass, and only when it draws them.
void sortLayers(const std::list<std::shared_ptr<KAGLayer>>& layers, SortedLayers& sorted)
{
    for (const std::shared_ptr<KAGLayer>& layer : layers) {
        if (layer->kind() == kTextLayerCategory || layer->kind() == kOverlayLayerCategory) {
            continue;
        }
        (isHeld(*layer) ? sorted.held : sorted.normal).push_back(layer);
    }
    // Read once for the pass, not once per comparison.
    sorted.classes = KAGConfig::getStringList("fgDist");
    sortByDrawOrder(sorted.normal, sorted.classes, sorted, sorted.normalMemo);
}

// Binds the current screen buffer; cleared unless a quake or a shock wants
// the previous frame to show through the gaps (texture magnification
// clears anyway). False when the buffer cannot be bound.
bool bindScreenBuffer(const KagModuleState& module, bool shock, bool quake)
{
    Renderer::setRenderTarget(0);
    FramebufferObject* screen = Renderer::screenBuffer(Renderer::currentScreenIndex());
    if (screen == nullptr || !screen->bind()) {
        return false;
    }
    if (module.textureMag != 0 || (!shock && !quake)) {
        Renderer::clearBuffer(0, 0, 0);
    }
    setStageDepthState();
    return true;
}

void drawNormalLayers(const LayerList& normal, bool withLayerFore)
{
    for (const std::shared_ptr<KAGLayer>& layer : normal) {
        if (withLayerFore || !isLayerFore(*layer)) {
            updateAndDraw(layer);
        }
    }
}

// A transition is under way: the held layers go through the stage capture,
// which the running transition draws over the screen buffer.
void drawHeldPass(KagModuleState& module, SortedLayers& sorted)
{
    const KagStageState& stage = module.stage;
    if (stage.waveStart == 0) {
        drawNormalLayers(sorted.normal, true);
    }
    if (stage.scrollStart == 0) {
        sortByDrawOrder(sorted.held, sorted.classes, sorted, sorted.heldMemo);
        drawCapturedLayers(sorted.held);
    }
    FramebufferObject* capture = module.stageCapture.get();
    if (stage.ruleStart != 0 && capture != nullptr) {
        drawRuleTransition(*capture);
    }
    if (stage.fadeStart != 0) {
        drawCrossfade(module);
    }
    if (stage.waveStart != 0 && capture != nullptr) {
        drawWaveTransition(*capture);
    }
    if (stage.scrollStart != 0) {
        drawScrollTransition();
    }
    for (const std::shared_ptr<KAGLayer>& layer : sorted.normal) {
        if (staysAbove(*layer)) {
            updateAndDraw(layer);
        }
    }
}

// The window image takes the configured text background alpha as its
// second value, which its plain draw multiplies into the opacity.
void stepWindowValues(KagModuleState& module)
{
    if (module.windowLayer != nullptr) {
        if (const gamedata::cmn::GameDataRoot* root = KagHost::current().commonData()) {
            module.windowLayer->setAnimatedValueB(root->config.textbgalpha);
        }
        module.windowLayer->updateAnimatedValues();
    }
    if (module.textLayer != nullptr) {
        module.textLayer->updateAnimatedValues();
    }
}

// The screen buffer into the game target, with the window image and the
// overlays above it.
void composite(KagModuleState& module, bool screenBound)
{
    FramebufferObject* screen = Renderer::screenBuffer(Renderer::currentScreenIndex());
    if (screenBound) {
        screen->unbind();
    }
    Renderer::setRenderTarget(2);
    FramebufferObject* game = Renderer::gameTargetBuffer();
    const bool gameBound = game != nullptr && game->bind();
    if (gameBound) {
        setStageDepthState();
    }
    if (screen != nullptr) {
        screen->mesh().drawWithMatrix(0, nullptr, kOpaqueWhite, nullptr, 0.0f, 1.0f, kDrawNearest | kDrawNoQuake);
    }
    if (module.stage.drawWindowLayer != 0 && module.windowLayer != nullptr) {
        module.windowLayer->updateFrame(module.stage.windowDrawSuppressed == 0);
    }
    drawOverlayLayers();
    if (gameBound) {
        game->unbind();
    }
}

} // namespace

void setStageDepthState()
{
    GlBackend& gl = GlBackend::current();
    gl.enable(GL_DEPTH_TEST);
    gl.depthFunc(GL_LEQUAL);
    gl.disable(GL_LIGHT0);
    gl.disable(GL_LIGHTING);
}

void updateAndDraw(const std::shared_ptr<KAGLayer>& layer)
{
    if (!layer->updateFrame(true)) {
        removeLayer(layer);
    }
}

std::int32_t DrawGameLayer()
{
    KagModuleState& module = moduleState();
    if (module.renderer == nullptr) {
        return 1;
    }
    const orlet::dw::ScopedGlDebugGroup group("Kag::DrawGameLayer");
    const bool shock = shockRunning(module.stage);
    const bool quake = quakeRunning(module);

    if (Renderer::requestedFramebufMode() != Renderer::currentFramebufMode()) {
        Renderer::applyFramebufMode();
    }
    const bool screenBound = bindScreenBuffer(module, shock, quake);

    const auto manager = moduleService().stateManager();
    // Kept alive through the pass even when a finished layer replaces it.
    const std::shared_ptr<KAGLayer> frontBase = manager->foreBase();
    SortedLayers& sorted = passLists();
    sortLayers(manager->layerSet()->layers(), sorted);
    if (sorted.held.empty()) {
        module.stageCapture.reset();
        drawNormalLayers(sorted.normal, false);
    } else {
        drawHeldPass(module, sorted);
    }
    stepTransAnimations(module);
    for (const std::shared_ptr<KAGLayer>& layer : sorted.normal) {
        if (isLayerFore(*layer)) {
            updateAndDraw(layer);
        }
    }
    stepWindowValues(module);
    logPendingGlErrors();

    composite(module, screenBound);
    logPendingGlErrors();
    RendererGL::endPassCheck("Kag::DrawGameLayer");
    module.renderer->SwapScreenBuffers();
    sorted.normal.clear();
    sorted.held.clear();
    return 1;
}

} // namespace mirel::app::krkrz::Kag
