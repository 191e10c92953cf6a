// The game main frame's timed start-up: steps 0-17, spread over updates so
// the window keeps drawing. Each named step logs its time when it took more
// than 10 ms; a step that waits gives up after the wait time-out.
#include <chrono>
#include <memory>
#include <vector>

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/debug/DebugFont.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/view/Service.h"
#include "game/app/debug/DebugStoryBot.h"
#include "game/app/tool/TimelineRecorder.h"
#include "game/app/debug/DebugMenuManager.h"
#include "game/app/debug/DebugString.h"
#include "game/app/util/GameLog.h"
#include "game/app/debug/StoredDebugLog.h"
#include "game/app/frame/DebugConfig.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/gamedata/GameData.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/input/GameKeyMap.h"
#include "game/app/krkrz/Renderer/GlBackend.h"
#include "game/app/krkrz/Renderer/GlewGlBackend.h"
#include "game/app/krkrz/Renderer/RendererGLSL.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/media/MediaManager.h"
#include "game/app/menu/MenuDialogUtil.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/menu/MenuWorkPool.h"
#include "game/app/saveload/SaveDatabaseAccess.h"
#include "game/app/saveload/SaveloadAccess.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "game/app/util/TimerList.h"
#include "game/app/vfx/VfxManager.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiManager.h"

namespace mirel::app::frame {
namespace {

namespace DravelConfig = dravel::fw::util::DravelConfig;

// The names of the timed steps; the others are not logged.
constexpr const char* kStepNames[] = {
    nullptr,
    "INIT_MANAGERS",
    "INIT_LOADER",
    "INIT_MEDIA",
    "INIT_EPK_STATIC",
    "INIT_GAMEDATA",
    "DEBUG_RM_ALLDATA_WAIT initAllGameData",
    "DEBUG_INIT_SYSDATA_WAIT",
    "INIT_LOAD_SYSDATA",
    "INIT_LOAD_GAMEDATA",
    nullptr,
    nullptr,
    "INIT_GUIMANAGER",
    nullptr,
    "INIT_HID_WAIT",
    "INIT_DEBUG_STR",
    "INIT_MENU",
    "INIT_END",
};
// The table groups of ResidentEpk::LoadEpkAll: the start-up tables.
constexpr std::int32_t kStaticTables = 1;
constexpr std::uint8_t kServiceStartOption = 0x01;

bool saveDataBusy()
{
    const dravel::fw::db::Database* database = dravel::fw::db::Database::getInstance();
    return (database != nullptr && database->isBusy()) || saveload::saveloadBusy();
}

void applyVolumes(media::MediaManager* media)
{
    if (media != nullptr) {
        media->applyVolumes();
    }
}

// The loader's data root with one '/' before `leaf`.
std::string underDataRoot(const loader::Loader& loader, const char* leaf)
{
    std::string path = loader.getResourceRoot();
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    return path + leaf;
}

// Whether the loader holds the sound: a developer copy, a loose file in the
// sound folder or a pack entry (the places its sound face reads).
bool canServeSound(const loader::Loader& loader, const char* name)
{
    if (const std::string* debugPath = loader.findDebugSound(name);
        debugPath != nullptr && dravel::fw::util::FileUtil::exists(*debugPath)) {
        return true;
    }
    if (dravel::fw::util::FileUtil::exists(underDataRoot(loader, "sound/") + name)) {
        return true;
    }
    return loader.resolveResource(name) != nullptr;
}

} // namespace

std::int32_t MainFrame::onInitialize()
{
    for (;;) {
        const std::int32_t step = initStep_;
        if (!stepEntered_) {
            stepStart_ = std::chrono::steady_clock::now();
            stepEntered_ = true;
        }
        const std::int32_t next = runInitStep();
        if (next == kWait) {
            return 0;
        }
        stepEntered_ = false;
        if (next == kFail) {
            return -1;
        }
        logStepTime(kStepNames[step]);
        if (next == kDone) {
            initStep_ = 0;
            initialized_ = true;
            exitRequested_ = false;
            return 1;
        }
        initStep_ = next;
    }
}

std::int32_t MainFrame::runInitStep()
{
    switch (initStep_) {
    case 0:
        return 1;
    case 1:
        return initManagers();
    case 2: {
        const auto loader = loader::Loader::getInstance();
        return loader == nullptr || loader->startWorker() ? 3 : waitOrFail(kStepNames[2]);
    }
    case 3:
        return 4;
    case 4: {
        gamedata::ResidentEpk* epk = gamedata::ResidentEpk::instance();
        const bool done = epk == nullptr || epk->LoadEpkAll(kStaticTables) != 0;
        return done ? 5 : waitOrFail(kStepNames[4]);
    }
    case 5:
        gamedata::GameData::initialize();
        menu::MenuDialogUtil::setInstance(std::make_unique<menu::MenuDialogUtil>());
        resetSavedata_ = DravelConfig::getAppBool("reset_savedata", false);
        return resetSavedata_ ? 9 : 8;
    case 8:
        if (!saveload::readSystemSave()) {
            // Going on with default data would save it over the player's own.
            stopThreads_.store(true, std::memory_order_release);
            return kFail;
        }
        saveload::SaveloadManager::instance()->getSystemDataToLoad();
        applyVolumes(mediaManager_.get());
        return 9;
    case 9:
        saveload::SaveloadManager::instance()->initGameDataList();
        return 10;
    case 10:
        saveload::SaveloadManager::instance()->update();
        if (saveDataBusy()) {
            return waitOrFail("INIT_LOAD_GAMEDATA");
        }
        if (!resetSavedata_) {
            return 11;
        }
        saveload::SaveloadManager::instance()->removeAllGameData();
        return 6;
    case 6:
        saveload::SaveloadManager::instance()->update();
        if (saveDataBusy()) {
            return waitOrFail(kStepNames[6]);
        }
        gamedata::GameData::initialize();
        saveload::SaveloadManager::instance()->saveSystemDataAsync(true);
        return 7;
    case 7:
        saveload::SaveloadManager::instance()->update();
        if (saveDataBusy()) {
            return waitOrFail(kStepNames[7]);
        }
        applyVolumes(mediaManager_.get());
        return 11;
    case 11:
        localeEpkDone_.store(0, std::memory_order_release);
        return startLocaleEpkThread() ? 12 : kFail;
    case 12:
        return initGuiManager();
    case 13:
        return initSystemMessages();
    case 14:
        if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
            keys->registerPadLayouts();
        }
        return 15;
    case 15:
        buildDebugFont();
        return 16;
    case 16:
        return initMenu();
    case 17:
        return finishInit();
    default:
        MIREL_LOG_ERROR("<MainFrame::onInitialize> unknown step %d", initStep_);
        return kFail;
    }
}

std::int32_t MainFrame::initManagers()
{
    if (DravelConfig::getAppBool("use_stored_debug_log", false) && !debug::StoredDebugLog::exists()) {
        debug::StoredDebugLog::create();
    }
    debug::DebugMenuManager::create();
    if (saveload::SaveloadManager::instance() == nullptr) {
        saveload::SaveloadManager::create();
    }
    // The engine frame's expansion-data folder plugs in here; until then
    // the packs lie in the data folder. Set before the loader is made: it
    // keeps the folder it was made with.
    if (loader::environment::packFolder().empty()) {
        if (const auto data = dravel::fw::util::EnginePaths::dataPath()) {
            loader::environment::setPackFolder(*data);
        }
    }
    MIREL_LOG_INFO("*** GET OBB PATH <%s>", loader::environment::packFolder().c_str());
    std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    if (loader == nullptr) {
        loader = std::make_shared<loader::Loader>();
        loader::Loader::setInstance(loader);
    }
    if (mediaManager_ == nullptr) {
        mediaManager_ = std::make_unique<media::MediaManager>(loader);
        mediaManager_->setAreaSize(contentRect_.width + 2 * contentRect_.x, contentRect_.height + 2 * contentRect_.y);
    }
    if (gamedata::cmn::GameDataRoot::instance() == nullptr) {
        gamedata::cmn::GameDataRoot::setInstance(new gamedata::cmn::GameDataRoot());
    }
    if (gamedata::zym::GameDataRoot::instance() == nullptr) {
        gamedata::zym::GameDataRoot::setInstance(new gamedata::zym::GameDataRoot());
    }
    // A second start-up reloads every table.
    delete gamedata::ResidentEpk::instance();
    gamedata::ResidentEpk::setInstance(new gamedata::ResidentEpk());
    vfx::VfxManager* vfx = vfx::VfxManager::create();
    vfx->setNoFadeSwitch(&fadeLocked_);
    // The effects' pictures are drawn in fractions of the screen area, which
    // the movie quad takes in pixels.
    vfx->setQuadDrawer([this](orlet::dw::OlTexture* texture, const media::QuadRect& source,
                              const media::QuadRect& destination, float alpha) {
        const int width = contentRect_.width + 2 * contentRect_.x;
        const int height = contentRect_.height + 2 * contentRect_.y;
        if (mediaManager_ == nullptr || width <= 0 || height <= 0) {
            return;
        }
        tvn::gui::Matrix4 matrix = tvn::gui::Matrix4::identity();
        matrix.m[0] = static_cast<float>(width);
        matrix.m[5] = static_cast<float>(height);
        mediaManager_->drawMovieQuad(texture, source, destination, matrix, alpha, width, height);
    });
    if (!fadeLocked_) {
        vfx->resetFade();
    }

    viewLoadDone_.store(0, std::memory_order_release);
    return startViewLoadThread() ? 2 : kFail;
}

std::int32_t MainFrame::initGuiManager()
{
    loadDebugConfig();
    applyDebugProgressKeys();
    debug::DebugStoryBot::create();
    const auto loader = loader::Loader::getInstance();
    const std::string guiDir = loader != nullptr ? underDataRoot(*loader, "gui/") : std::string("gui/");
    if (guiManager_ != nullptr) {
        guiManager_->setup(guiDir, contentRect_.width, contentRect_.height);
        if (loader != nullptr && loader->getImageScale() < 1.0f) {
            guiManager_->setTextureHostByte(true);
        }
    }
    applyAspectFix(guiDir);
    return 13;
}

std::int32_t MainFrame::initSystemMessages()
{
    if (localeEpkDone_.load(std::memory_order_acquire) == 0) {
        return waitOrFail("INIT_EPK_LOCALE");
    }
    if (localeEpkThread_.joinable()) {
        localeEpkThread_.join();
    }
    sysMessageManager_ = sysmessage::SysMessageManager::create(guiManager_);
    menu::MenuWorkPool::create();
    menu::StorySharedMap::create();
    if (util::TimerList::instance() == nullptr) {
        util::TimerList::create();
    }
    input::GameKeyMap::create(guiManager_);
    return 14;
}

std::int32_t MainFrame::initMenu()
{
    if (tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance()) {
        const auto loader = loader::Loader::getInstance();
        for (const char* name : kUiSounds) {
            // The loader treats a sound it cannot find as a broken data set
            // and stops a development build; a data set without the menu
            // sounds still starts, silent where they would play.
            if (loader != nullptr && !canServeSound(*loader, name)) {
                MIREL_LOG_WARN("<MainFrame::onInitialize::INIT_MENU> %s is missing", name);
                continue;
            }
            sound->loadRequest({name});
        }
    }
    menu::MenuSoundPlayer::instance().resetLastPlayed();
    // The host made the context current on this thread; without one (a
    // headless host) the renderer keeps the null GL backend.
    if (krkrz::GlewGlBackend::contextReady()) {
        krkrz::GlBackend::install(&krkrz::GlewGlBackend::instance());
    }
    krkrz::RendererGLSL::loadShaderTable();
    if (viewService_) {
        viewService_->setOptions(viewService_->options() & ~kServiceStartOption);
    }
    return 17;
}

std::int32_t MainFrame::finishInit()
{
    if (viewLoadDone_.load(std::memory_order_acquire) == 0) {
        return waitOrFail(kStepNames[17]);
    }
    // The saved pad layout style ("gamepad" 1: the single layout) reaches
    // the key map before the first scene reads it.
    if (input::GameKeyMap* keys = input::GameKeyMap::instance()) {
        if (const gamedata::cmn::GameDataRoot* root = gamedata::cmn::GameDataRoot::instance()) {
            keys->setPadLayoutStyle(root->config.gamepad == 1 ? input::GameKeyMap::kPadSingle
                                                              : input::GameKeyMap::kPadBoth);
        }
        keys->applyPadLayout();
    }
    if (dravel::fw::io::hid::HidSys* hid = dravel::fw::io::hid::HidSys::getInstance(); hid && !hidListening_) {
        hid->addListener(this);
        hidListening_ = true;
    }
    installViewDefinition();
    // The timeline recorder's job is read before the first scene, so that
    // the capture size is in place before a story starts.
    tool::TimelineRecorder::getInstance();
    return kDone;
}

void MainFrame::buildDebugFont()
{
    // Set bits become opaque white, clear ones transparent; a texture made
    // before (a second start-up) is replaced.
    const std::vector<std::uint32_t> pixels =
        dravel::fw::debug::buildDebugFontPixels(dravel::fw::debug::kDebugFontBitmap);
    debugFontTexture_.release();
    orlet::dw::OlTexture::createNearest(debugFontTexture_, orlet::dw::kTextureRgba8888,
                                        dravel::fw::debug::kDebugFontSide, dravel::fw::debug::kDebugFontSide,
                                        pixels.data());
    if (!debugFontTexture_) {
        MIREL_LOG_WARN("<MainFrame::onInitialize::INIT_DEBUG_STR> the debug font texture could not be made");
    }
    debug::DebugString::setFontTexture(debugFontTexture_.get());
    debug::DebugString::buildFontTable();
}

std::int32_t MainFrame::waitOrFail(const char* name)
{
    if (std::chrono::steady_clock::now() - stepStart_ < waitTimeout_) {
        return kWait;
    }
    MIREL_LOG_ERROR("<MainFrame::onInitialize::%s> timed out", name);
    stopThreads_.store(true, std::memory_order_release);
    return kFail;
}

void MainFrame::logStepTime(const char* name) const
{
    if (name == nullptr) {
        return;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stepStart_).count();
    if (ms > kLogAboveMs) {
        MIREL_LOG_DEBUG("<MainFrame::onInitialize::%s> %g ms", name, ms);
    }
}

} // namespace mirel::app::frame
