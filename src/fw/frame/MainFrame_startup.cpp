// The root frame's start-up: one step per onInitialize call, in the order
// 2, 3, 5, 4, 6, 7, 8, 11, 12, 13, 14, 16, so that slow components (sound
// device, store client, game-engine data) are waited for across main-loop
// iterations without blocking the window. A component that never answers is
// given up after componentWaitTimeout_ and start-up goes on without it.
#include "fw/frame/MainFrame_local.h"

#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/db/Database.h"
#include "dravel/fw/db/DatabasePackUpdateMonitor.h"
#include "dravel/fw/debug/DebugFont.h"
#include "dravel/fw/debug/R2velManager.h"
#include "dravel/fw/frame/BuildMarkerConstants.h"
#include "dravel/fw/thread/MainFrameJobs.h"
#include "dravel/fw/gui/TextInputState.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/io/hid/HidSys.h"
#include "dravel/fw/media/MediaManager.h"
#include "dravel/fw/media/MovieManager.h"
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
#include "hiscore/IHiScore.h"
#include "purchase/MemoryPool.h"

namespace dravel::fw::frame {
namespace {

constexpr int kSampleRate = 48000;
constexpr int kMovieOption = 1025;
constexpr int kTextInputTextureSide = 8;
constexpr int kCameraKindDriver = world::World::kKindSceneCamera;
constexpr int kCameraKindDebug = world::World::kKindDebugCamera;
constexpr const char* kDriverCameraId = "drivercam";
constexpr const char* kDebugCameraId = "debugcam";

// Curl, the managers, the configuration, the log file, the boot packs, the
// resident data, the marks, the cursor and the text-input state.
void stepCreateManagers(MainFrameLocal& f)
{
    // The pack reader's scramble table was made once by the construction,
    // before any pack could be opened.
    f.userDataDir_.clear();
    f.result_ = 0;
    net::CurlManager::initialize();

    f.appId_ = std::string(BuildMarkerConstants::kProjects.front());
    const std::vector<std::string> parts = StringUtil::split(f.appId_, ".");
    if (!parts.empty()) {
        f.appShortName_ = parts.back();
    }
    purchase::initMemoryPool();

    if (!f.debugMenu_) {
        f.debugMenu_ = std::make_unique<debug::DebugMenuManager>();
    }
    debug::R2velManager::createInstance();
    db::Database::create();
    if (vfx::VfxManager::getInstance() == nullptr) {
        vfx::VfxManager::createInstance().start(0.0, vfx::VfxManager::StartValue{});
    }
    media::MediaManager::create(f.workDir_);

    f.readEngineConfiguration();
    debugPrint("workdir <%s>\n", f.workDir_.c_str());
    debugPrint("bootdatdir <%s>\n", f.bootDatDir_.c_str());
    debugPrint("bootdatfile <%s>\n", f.bootDatFile_.c_str());
    debugPrint("sbootdatfile <%s>\n", f.sbootDatFile_.c_str());
    f.setupLogFile();

    if (f.debugMode_ && f.enableDatabasePackMonitor_ && db::DatabasePackUpdateMonitor::instance() == nullptr) {
        db::DatabasePackUpdateMonitor::setConfigSwitch(true);
        db::DatabasePackUpdateMonitor::create();
    }

    // A new boot data set invalidates everything unpacked from the old one.
    const std::string hashFile = f.workDir_ + "/.hash_bootdat_dravel.dat";
    if (util::FileUtil::exists(hashFile)) {
        util::FileControl::unlink(hashFile);
        util::FileUtil::removeDirectoryTree(f.workDir_ + "/.dravel");
    }
    debugPrint("<FileUtil::addPackFileEntry(%s)>", f.sbootDatFile_.c_str());
    util::FileUtil::addPackFile(f.sbootDatFile_, nullptr, true);
    util::FileControl::unlink(f.workDir_ + "/.hash_bootdat_app.dat");
    util::FileUtil::addPackFileEntry(f.bootDatFile_, f.workDir_.c_str());

    f.loadResidentData();
    f.createMarks();
    f.createTapMark();

    f.cursor_ = std::make_shared<DrawCursor>(f.workDir_, "root/system/cursor.config", f.screenWidth_,
                                             f.screenHeight_);
    if (!f.cursor_->isLoaded()) {
        f.cursor_.reset();
        f.mousepad_ = false;
    }
    menu::MenuApi::loadDialogColor(f.workDir_ + "/root/system/gui.config");

    // "dravel.TextInput.black": the background behind the text being typed.
    gui::TextInputState& textInput = gui::TextInputState::getInstance();
    textInput.reset();
    const std::vector<std::uint32_t> black(kTextInputTextureSide * kTextInputTextureSide, 0xFF000000u);
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::createNearest(texture, orlet::dw::kTextureRgba8888, kTextInputTextureSide,
                                        kTextInputTextureSide, black.data());
    textInput.background_ = texture;

    const std::shared_ptr<util::FileBuffer> hiscoreConf = util::FileUtil::readFile(f.workDir_ + "/root/data/hiscore.conf", 0);
    if (hiscoreConf != nullptr) {
        f.hiscoreConfig_.assign(reinterpret_cast<const char*>(hiscoreConf->data),
                                static_cast<std::size_t>(hiscoreConf->size));
    }
    f.initState_ = 3;
}

void finishStoreClientStart(MainFrameLocal& f)
{
    f.initState_ = 5;
    hiscore::setDebugLog(f.debugLogPrintf_);
    if (hiscore::IHiScore* store = hiscore::instance()) {
        store->setDebugLog(f.debugLogPrintf_);
    }
}

void stepStoreClient(MainFrameLocal& f)
{
    if (!f.hiscoreEvent_) {
        // The cache key is a setting, so a build can change it without code.
        f.hiscoreEvent_ = std::make_unique<HiScoreEvent>(
            f.serverClient(), f.hiscoreRequests_,
            util::DravelConfig::getString("hiscore_cache_key", HiScoreEvent::kDefaultCacheKeyText));
    }
    const int result = hiscore::initialize(f.debugLogPrintf_,
                                           f.hiscoreConfig_.empty() ? nullptr : f.hiscoreConfig_.c_str(), 0,
                                           f.hiscoreEvent_.get());
    if (result != 0) {
        f.componentWait_.finish();
        finishStoreClientStart(f);
    } else if (f.componentWait_.expired(f.componentWaitTimeout_, "hiscore::initialize")) {
        finishStoreClientStart(f);
    }
}

void stepLanguage(MainFrameLocal& f)
{
    const std::shared_ptr<util::FileBuffer> file = util::FileUtil::readFile(f.languageFilePath(), 0);
    if (file != nullptr && file->size == 2) {
        const std::string code(reinterpret_cast<const char*>(file->data), 2);
        f.languageIndex_ = findLanguageIndex(code.c_str());
    } else if (hiscore::IHiScore* store = hiscore::instance()) {
        const int storeLanguage = store->getLanguageIndex();
        if (storeLanguage >= 0) {
            f.languageIndex_ = storeLanguage;
        }
    }
    f.applyLocale();
    f.applyLanguage();
    f.initState_ = 4;
}

void startSoundAndGui(MainFrameLocal& f, int soundResult)
{
    if (soundResult > 0) {
        tvn::movie::MovieManager::setCallback(
            [](int notification) { debugPrint("engine movie notification %d\n", notification); });
        tvn::movie::MovieManager::setOption(kMovieOption);
    }
    f.setupGui();
    media::SystemSound::load();
    f.initState_ = 6;
}

void stepSoundAndGui(MainFrameLocal& f)
{
    const int result = tvn::sound::SoundManager::getInstance().doInitialize(kSampleRate);
    if (result != 0) {
        f.componentWait_.finish();
        startSoundAndGui(f, result);
    } else if (f.componentWait_.expired(f.componentWaitTimeout_, "SoundManager::doInitialize")) {
        startSoundAndGui(f, -1);
    }
}

void stepInput(MainFrameLocal& f)
{
    io::hid::HidSys::createInstance();
    if (input::Input* input = input::Input::createInstance()) {
        input->initialize();
        if (f.cursor_) {
            input->mousepad = f.mousepad_;
            input->autoswitchMousepad = f.autoswitchMousepad_;
        }
    }
    f.initState_ = 7;
}

void stepDebugText(MainFrameLocal& f)
{
    if (!debug::publishDebugFontTexture()) {
        debugPrint("the debug font texture could not be made; no on-screen debug text\n");
    }
    f.initState_ = 11;
}

void dropGameEngine(MainFrameLocal& f)
{
    unbindGameEngine(f.gameEngine_);
    f.gameEngine_ = nullptr;
    f.initState_ = 13;
}

void stepGameEngineData(MainFrameLocal& f)
{
    if (f.gameEngine_ == nullptr) {
        f.initState_ = 13;
        return;
    }
    const std::string path = StringUtil::ensureUtf8(f.workDir_) + "/" + f.gameEngine_->dataFolderName();
    const int result = f.gameEngine_->loadData(path);
    if (result == 0) {
        if (f.componentWait_.expired(f.componentWaitTimeout_, "the game-engine data")) {
            dropGameEngine(f);
        }
        return;
    }
    f.componentWait_.finish();
    if (result < 0) {
        debugPrint("the game-engine data <%s> could not be loaded (%d); no world\n", path.c_str(), result);
        dropGameEngine(f);
        return;
    }
    f.gameEngine_->setScreenSize(f.screenWidth_, f.screenHeight_);
    f.world_ = std::make_unique<world::World>(f.gameEngine_);
    f.gameEngine_->setFileApi(GameEngineFileApi{&util::FileUtil::lseek, &util::FileUtil::openWithSystemFlags,
                                                &util::FileUtil::close, &util::FileUtil::read});
    f.initState_ = 13;
}

void stepCameras(MainFrameLocal& f)
{
    world::World* world = f.world_.get();
    if (world == nullptr) {
        f.initState_ = 14;
        return;
    }
    switch (world->stepCounter_) {
    case 0:
        world->createObject(kCameraKindDriver, kDriverCameraId);
        world->createObject(kCameraKindDebug, kDebugCameraId);
        world->stepCounter_ = 1;
        break;
    case 1: {
        world->updateObjects(0.0f);
        auto* driver = world->findObject(kDriverCameraId);
        auto* debugCamera = dynamic_cast<world::scene::SceneDebugCamera*>(world->findObject(kDebugCameraId));
        if (driver != nullptr && debugCamera != nullptr) {
            world->driverCamera_ = driver;
            world->debugCamera_ = debugCamera;
            world->setDefaultCamera(debugCamera);
            world->setCurrentCamera(debugCamera);
            world->stepCounter_ = 2;
        }
        break;
    }
    default:
        if (vfx::VfxManager* effects = vfx::VfxManager::getInstance()) {
            effects->world_ = world;
        }
        f.initState_ = 14;
        break;
    }
}

int stepFinish(MainFrameLocal& f)
{
    if (input::Input* input = input::Input::getInstance()) {
        input->addListener(&f);
    }
    if (io::hid::HidSys* hid = io::hid::HidSys::getInstance()) {
        hid->addListener(&f);
    }
    f.initState_ = 0;
    f.initialized_ = true;
    // No threads: its jobs run on the main thread, in the root's update.
    thread::JobManager* man = thread::JobManager::createAndStart("mth_invoke", 0);
    DRAVEL_ASSERT(man);
    f.mainJobs_ = man;
    setMainFrameJobManager(man);
    return 1;
}

} // namespace

int MainFrameLocal::onInitialize()
{
    // Window input during start-up meets the closed gates of the entry points.
    drainWindowEvents();
    switch (initState_) {
    case 0:
    case 1:
    case 2:
        stepCreateManagers(*this);
        return 0;
    case 3:
        stepStoreClient(*this);
        return 0;
    case 5:
        stepLanguage(*this);
        return 0;
    case 4:
        stepSoundAndGui(*this);
        return 0;
    case 6:
        stepInput(*this);
        return 0;
    case 7:
        initState_ = 8;
        return 0;
    case 8:
        stepDebugText(*this);
        return 0;
    case 11:
        gameEngine_ = bindGameEngine();
        initState_ = 12;
        return 0;
    case 12:
        stepGameEngineData(*this);
        return 0;
    case 13:
        stepCameras(*this);
        return 0;
    case 14:
        initState_ = 16;
        return 0;
    case 16:
        return stepFinish(*this);
    default:
        return 0;
    }
}

} // namespace dravel::fw::frame
