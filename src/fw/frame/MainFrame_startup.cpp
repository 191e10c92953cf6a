// The root frame's start-up, in the order 2, 3, 5, 4, 6, 7, 8, 11, 12, 13,
// 14, 16. A step that waits for nothing goes on to the next in the same
// onInitialize call, since every call costs a drawn frame; only a component
// still starting (sound device, store client, game-engine data) ends the
// call, so it is waited for across main-loop iterations without blocking the
// window. A component that never answers is given up after
// componentWaitTimeout_ and start-up goes on without it.
#include "fw/frame/MainFrame_local.h"

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabasePackUpdateMonitor.h"
#include "dravel/fw/debug/DebugString.h"
#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/frame/BuildMarkerConstants.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/gui/TextInputState.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SystemSound.h"
#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/net/CurlManager.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/FileControl.h"
#include "dravel/fw/util/FileUtil.h"
#include "dravel/fw/util/Language.h"
#include "dravel/fw/util/LogOutput.h"
#include "dravel/fw/util/PackRegistry.h"
#include "dravel/fw/util/StringUtil.h"
#include "dravel/fw/vfx/VfxManager.h"
#include "hiscore/HiScore.h"
#include "purchase/MemoryPool.h"

namespace dravel::fw::frame {
namespace {

constexpr int kTextInputTextureSide = 8;
constexpr int kCameraKindDriver = 3;
constexpr int kCameraKindDebug = 2;
constexpr const char* kDriverCameraId = "drivercam";
constexpr const char* kDebugCameraId = "debugcam";

} // namespace

// Curl, the managers, the configuration, the log file, the boot packs, the
// resident data, the marks, the cursor and the text-input state.
void MainFrameLocal::stepCreateManagers()
{
    // The pack reader's scramble table was made once by the construction,
    // before any pack could be opened.
    userDataDir_.clear();
    result_ = 0;
    net::CurlManager::initialize();

    appId_ = std::string(BuildMarkerConstants::kProjects.front());
    const std::vector<std::string> parts = StringUtil::split(appId_, ".");
    if (!parts.empty()) {
        appShortName_ = parts.back();
    }
    purchase::initMemoryPool();

    if (!debugMenu_) {
        debugMenu_ = std::make_unique<debug::DebugMenuManager>();
    }
    debug::R2velManager::createInstance(isRelease_)
        .setFrameCalls({[this](int action, int key, int modifiers) { queueRemoteKeyAction(action, key, modifiers); },
                        [this] { onConfigReloaded(); }});
    db::Database::create();
    if (vfx::VfxManager::getInstance() == nullptr) {
        // Covered from the first frame until the first sub-frame uncovers.
        vfx::VfxManager::createInstance().fadeOut(0.0f, orlet::OlQID());
    }
    media::MediaManager::create(workDir_).setSubtitleDisplay(
        {&menu::MenuApi::openSubtitle, &menu::MenuApi::clearSubtitle});

    readEngineConfiguration();
    // The cloud copies of the save container carry the project's name.
    db::Database::setProjectName(projectname_);
    debugPrint("workdir <%s>\n", workDir_.c_str());
    debugPrint("bootdatdir <%s>\n", bootDatDir_.c_str());
    debugPrint("bootdatfile <%s>\n", bootDatFile_.c_str());
    debugPrint("sbootdatfile <%s>\n", sbootDatFile_.c_str());
    setupLogFile();

    if (debugMode_ && enableDatabasePackMonitor_ && db::DatabasePackUpdateMonitor::instance() == nullptr) {
        db::DatabasePackUpdateMonitor::setConfigSwitch(true);
        db::DatabasePackUpdateMonitor::create();
    }

    // A new boot data set invalidates everything unpacked from the old one.
    const std::string hashFile = workDir_ + "/.hash_bootdat_dravel.dat";
    if (util::FileUtil::exists(hashFile)) {
        util::FileControl::unlink(hashFile);
        util::FileUtil::removeDirectoryTree(workDir_ + "/.dravel");
    }
    debugPrint("<FileUtil::addPackFileEntry(%s)>", sbootDatFile_.c_str());
    util::FileUtil::addPackFile(sbootDatFile_, nullptr, true);
    util::FileControl::unlink(workDir_ + "/.hash_bootdat_app.dat");
    util::FileUtil::addPackFileEntry(bootDatFile_, workDir_.c_str());

    loadResidentData();
    createMarks();
    createTapMark();

    cursor_ = std::make_shared<DrawCursor>(workDir_, DrawCursor::kConfigName, screenWidth_, screenHeight_);
    if (!cursor_->hasVisual()) {
        // Without a picture of its own the pointer stays the system's.
        cursor_.reset();
        mousepad_ = false;
    }
    menu::MenuApi::loadDialogColor(workDir_ + "/root/system/gui.config");

    // "dravel.TextInput.black": the background behind the text being typed.
    gui::TextInputState& textInput = gui::TextInputState::getInstance();
    textInput.reset();
    const std::vector<std::uint32_t> black(kTextInputTextureSide * kTextInputTextureSide, 0xFF000000u);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::createNearest(texture, orlet::dw::kTextureRgba8888, kTextInputTextureSide,
                                        kTextInputTextureSide, black.data());
    textInput.background_ = texture;

    const std::shared_ptr<util::FileBuffer> hiscoreConf =
        util::FileUtil::readFile(workDir_ + "/root/data/hiscore.conf", 0);
    if (hiscoreConf != nullptr) {
        hiscoreConfig_.assign(reinterpret_cast<const char*>(hiscoreConf->data),
                              static_cast<std::size_t>(hiscoreConf->size));
    }
    initState_ = 3;
}

void MainFrameLocal::finishStoreClientStart(int result)
{
    initState_ = 5;
    hiscore::setLogEnabled(debugLogPrintf_);
    if (hiscore::IHiScore* store = hiscore::getImpl()) {
        store->setLogEnabled(debugLogPrintf_);
        // Nothing else asks for a sign-in, and unlocks need the store's stats.
        if (result > 0) hiscoreSigner_->requestSignIn();
    }
    if (result == hiscore::kErrorNoStoreClient && startupError_ == 0) startupError_ = result;
}

void MainFrameLocal::stepStoreClient()
{
    if (!hiscoreEvent_) {
        // The cache key is a setting, so a build can change it without code.
        hiscoreEvent_ = std::make_unique<HiScoreEvent>(
            serverClient(), hiscoreRequests_,
            util::DravelConfig::getString("hiscore_cache_key", HiScoreEvent::kDefaultCacheKeyText));
    }
    const hiscore::InitParams params{hiscoreConfig_.c_str(), std::int64_t(hiscoreConfig_.size()), 0,
                                     hiscoreEvent_.get()};
    const int result = hiscore::initialize(debugLogPrintf_, params);
    if (result != 0) {
        componentWait_.finish();
        finishStoreClientStart(result);
    } else if (componentWait_.expired(componentWaitTimeout_, "hiscore::initialize")) {
        finishStoreClientStart(0);
    }
}

void MainFrameLocal::stepLanguage()
{
    const std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(getLocaleFilePath(), 0);
    if (file != nullptr && file->size == 2) {
        const std::string code(reinterpret_cast<const char*>(file->data), 2);
        languageIndex_ = findLanguageIndex(code.c_str());
    } else if (hiscore::IHiScore* store = hiscore::getImpl()) {
        const int storeLanguage = store->getLanguage();
        if (storeLanguage >= 0) {
            languageIndex_ = storeLanguage;
        }
    }
    applyLanguage();
    initState_ = 4;
}

void MainFrameLocal::startSoundAndGui(int soundResult)
{
    media::MediaManager* media = media::MediaManager::instance();
    if (soundResult > 0 && media != nullptr) {
        media->configureMovies();
    }
    setupGui();
    media::SystemSound::load();
    initState_ = 6;
}

void MainFrameLocal::stepSoundAndGui()
{
    tvn::sound::SoundManager* sound = tvn::sound::SoundManager::getInstance();
    const int result = sound != nullptr ? sound->doInitialize(media::MediaManager::kSampleRate) : -1;
    if (result != 0) {
        componentWait_.finish();
        startSoundAndGui(result);
    } else if (componentWait_.expired(componentWaitTimeout_, "SoundManager::doInitialize")) {
        startSoundAndGui(-1);
    }
}

void MainFrameLocal::stepInput()
{
    io::hid::HidSys::createInstance().startVibrationLoader(workDir_);
    if (input::Input* input = input::Input::createInstance()) {
        input->initialize();
        input->setValidPadHold(input::Input::kEngineValidPadHolds);
        if (cursor_) {
            input->setMousePadMode(mousepad_);
            input->setMousePadAutoSwitch(autoswitchMousepad_);
        }
    }
    initState_ = 7;
}

void MainFrameLocal::stepDebugText()
{
    // The null host counts as headless yet draws offscreen; without a GL
    // context no font texture is made and the text stays off.
    if (!debug::DebugString::setUp()) {
        debugPrint("the debug font texture could not be made; no on-screen debug text\n");
    }
    initState_ = 11;
}

void MainFrameLocal::dropGameEngine()
{
    unbindGameEngine(gameEngine_);
    gameEngine_ = nullptr;
    initState_ = 13;
}

void MainFrameLocal::stepGameEngineData()
{
    if (gameEngine_ == nullptr) {
        initState_ = 13;
        return;
    }
    const std::string path = StringUtil::ensureUtf8(workDir_) + "/" + gameEngine_->dataFolderName();
    const int result = gameEngine_->loadData(path);
    if (result == 0) {
        if (componentWait_.expired(componentWaitTimeout_, "the game-engine data")) {
            dropGameEngine();
        }
        return;
    }
    componentWait_.finish();
    if (result < 0) {
        debugPrint("the game-engine data <%s> could not be loaded (%d); no world\n", path.c_str(), result);
        dropGameEngine();
        return;
    }
    gameEngine_->setScreenSize(screenWidth_, screenHeight_);
    world_ = std::make_unique<world::World>(gameEngine_);
    gameEngine_->setFileApi(GameEngineFileApi{&util::FileUtil::lseek, &util::FileUtil::openWithSystemFlags,
                                              &util::FileUtil::close, &util::FileUtil::read});
    initState_ = 13;
}

void MainFrameLocal::stepCameras()
{
    world::World* world = world_.get();
    if (world == nullptr) {
        initState_ = 14;
        return;
    }
    switch (world->startStep()) {
    case 0:
        world->factory().create(kCameraKindDriver, orlet::OlQID(kDriverCameraId), {}, {}, nullptr, 0);
        world->factory().create(kCameraKindDebug, orlet::OlQID(kDebugCameraId), {}, {}, nullptr, 0);
        world->setStartStep(1);
        [[fallthrough]];
    case 1: {
        world->factory().update(1.0f);
        world::scene::SceneObject* driver = world->findObject(orlet::OlQID(kDriverCameraId));
        world::scene::SceneObject* debugCamera = world->findObject(orlet::OlQID(kDebugCameraId));
        if (driver == nullptr || debugCamera == nullptr) {
            // The factory makes them in a later update.
            break;
        }
        world->setEngineCamera(driver->asCamera());
        world->setDefaultCamera(debugCamera->asCamera());
        world->setCamera(orlet::OlQID(kDebugCameraId));
        world->setStartStep(2);
        [[fallthrough]];
    }
    default:
        if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
            effects->setWorld(world);
        }
        initState_ = 14;
        break;
    }
}

int MainFrameLocal::stepFinish()
{
    if (input::Input* input = input::Input::getInstance()) {
        input->addListener(this);
        input->setHost(this);
    }
    if (io::hid::HidSys* hid = io::hid::HidSys::getInstance()) {
        hid->addListener(this);
    }
    initState_ = 0;
    initialized_ = true;
    // No threads: its jobs run on the main thread, in the root's update.
    thread::JobManager* man = thread::JobManager::createAndStart("mth_invoke", 0);
    DRAVEL_ASSERT(man);
    mainJobs_ = man;
    setMainFrameJobManager(man);
    setMainFrameWindowHost(&host_);
    return 1;
}

int MainFrameLocal::runStartupStep()
{
    switch (initState_) {
    case 0:
    case 1:
    case 2:
        stepCreateManagers();
        return 0;
    case 3:
        stepStoreClient();
        return 0;
    case 5:
        stepLanguage();
        return 0;
    case 4:
        stepSoundAndGui();
        return 0;
    case 6:
        stepInput();
        return 0;
    case 7:
        initState_ = 8;
        return 0;
    case 8:
        stepDebugText();
        return 0;
    case 11:
        gameEngine_ = bindGameEngine();
        initState_ = 12;
        return 0;
    case 12:
        stepGameEngineData();
        return 0;
    case 13:
        stepCameras();
        return 0;
    case 14:
        initState_ = 16;
        return 0;
    case 16:
        return stepFinish();
    default:
        return 0;
    }
}

int MainFrameLocal::onInitialize()
{
    // Window input during start-up meets the closed gates of the entry points.
    drainWindowEvents();
    for (;;) {
        const int state = initState_;
        if (const int result = runStartupStep(); result != 0) {
            return result;
        }
        if (initState_ == state) {
            // The step waits for its component: the next call asks again.
            return 0;
        }
    }
}

} // namespace dravel::fw::frame
