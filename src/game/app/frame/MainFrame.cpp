#include "game/app/frame/MainFrame.h"

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/debug/StoredDebugLog.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/GlewGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/media/MediaManager.h"
#include "orlet/OlDwApi.h"

namespace mirel::app::frame {
namespace {

// The title screen's background, RGBA packed red first.
constexpr uint32_t kTitleColor = 0xFF291A14u;

} // namespace

MainFrame* MainFrame::instance = nullptr;

MainFrame::MainFrame(int screenWidth, int screenHeight) : width_(screenWidth), height_(screenHeight)
{
    instance = this;
}

MainFrame::~MainFrame()
{
    if (instance == this) {
        instance = nullptr;
    }
}

int MainFrame::onInitialize()
{
    switch (initStep_) {
    case 0:
        if (dravel::fw::util::DravelConfig::getAppBool("use_stored_debug_log", false) &&
            !debug::StoredDebugLog::exists()) {
            debug::StoredDebugLog::create();
        }
        // The engine frame's pack folder plugs in here; until then the
        // packs lie in the data folder.
        if (loader::environment::packFolder().empty()) {
            if (const auto data = dravel::fw::util::EnginePaths::dataPath()) {
                loader::environment::setPackFolder(*data);
            }
        }
        loader_ = std::make_shared<loader::Loader>();
        loader::Loader::setInstance(loader_);
        startRenderer();
        initStep_ = 1;
        return 0;
    case 1:
        if (!loader_->startWorker()) {
            return 0;
        }
        mediaManager_ = std::make_unique<media::MediaManager>(loader_);
        mediaManager_->setAreaSize(width_, height_);
        mediaManager_->applyVolumes();
        mediaManager_->openMovie(kOpeningMovie, media::MovieOpenOptions{});
        mediaManager_->playMovie();
        openingPlaying_ = true;
        initStep_ = 0;
        return 1;
    default:
        return 0;
    }
}

int MainFrame::onUpdate(float dt)
{
    ++updateCount_;
    if (loader_) {
        loader_->update(dt);
    }
    if (mediaManager_) {
        mediaManager_->updateFade(dt);
        followOpeningMovie();
    }
    return exitRequested_ ? 1 : 0;
}

// The opening movie is released as soon as it has ended (or could not be
// opened), so the title colour shows.
void MainFrame::followOpeningMovie()
{
    if (openingPlaying_ && !mediaManager_->isMoviePlaying()) {
        mediaManager_->closeMovie();
        openingPlaying_ = false;
    }
}

void MainFrame::onDraw()
{
    if (mediaManager_ && mediaManager_->isMoviePlaying()) {
        mediaManager_->drawMovie();
        return;
    }
    orlet::dw::OlDwApi::clear(kTitleColor);
}

int MainFrame::onTerminate()
{
    switch (terminateStep_) {
    case 0:
        if (mediaManager_) {
            mediaManager_->closeMovie();
            mediaManager_->finalize();
            mediaManager_.reset();
        }
        openingPlaying_ = false;
        terminateStep_ = 1;
        return 0;
    case 1:
        if (loader_ && !loader_->stopWorker()) {
            return 0;
        }
        loader::Loader::setInstance(nullptr);
        loader_.reset();
        endRenderer();
        debug::StoredDebugLog::destroy();
        terminateStep_ = 0;
        return 1;
    default:
        return 0;
    }
}

void MainFrame::startRenderer()
{
    // The host made the context current on this thread; without one (a
    // headless host) the renderer keeps the null GL backend.
    if (krkrz::GlewGlBackend::contextReady()) {
        krkrz::GlBackend::install(&krkrz::GlewGlBackend::instance());
    }
    krkrz::RendererGLSL::loadShaderTable();
}

void MainFrame::endRenderer()
{
    krkrz::RendererGLSL::destroyShaderTable();
    krkrz::GlBackend::install(nullptr);
}

void MainFrame::onResize(int width, int height)
{
    width_ = width;
    height_ = height;
    if (mediaManager_) {
        mediaManager_->setAreaSize(width, height);
    }
}

void MainFrame::onEndFrame()
{
    ++endFrameCount_;
}

} // namespace mirel::app::frame
