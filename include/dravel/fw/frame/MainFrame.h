#pragma once
// The engine's root frame: the one frame the run function constructs, the
// main loop drives and the run function deletes at exit.
//
// Construction sets the data, boot and patch paths, identifies the build
// environment from "inf.dat", builds the version text, reads the system
// information and finally asks the host for the window. The engine
// configuration keys are read by readEngineConfiguration (start-up).
//
// Still to come: the start-up steps, the boot state machine and the timed
// shutdown. Until then onInitialize, onUpdate and onTerminate run the
// application sub-frame (which hosts the game) until the game quits or the
// window is closed.
#include <cstdint>
#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "dravel/fw/frame/FrameBase.h"
#include "dravel/fw/platform/SystemInfo.h"
#include "dravel/fw/frame/InputSignal.h"
#include "dravel/fw/input/GamePad.h"

namespace dravel::fw::frame {

class MainFrame : public FrameBase {
public:
    // Called as the constructor's last act; fills the framebuffer size.
    using CreateWindowCallback = std::function<void(MainFrame&, int& width, int& height)>;
    using KeyInjection = std::function<void(int action, int key, int modifiers)>;
    using ChildFactory = FrameBase::ChildFactory;

    // Where the frame finds its files: the executable's directory and the data
    // directory (equal outside install mode).
    struct Directories {
        std::string executableDirectory;
        std::string dataDirectory;
    };
    // The effective server environment name (override, mapped names, patch
    // environment); see effectiveServerEnvironment.
    using ServerEnvironmentResolver = std::function<std::string(const MainFrame&)>;

    // Takes the directories from the application environment.
    explicit MainFrame(const CreateWindowCallback& createWindow);
    MainFrame(const CreateWindowCallback& createWindow, const Directories& directories);
    ~MainFrame() override;

    int onInitialize() override;
    int onUpdate(float dt) override;
    void onDraw() override;
    void onDrawBack() override;
    int onTerminate() override;
    void onSuspend() override;
    void onResume() override;

    void onEndFrame();
    void onResolutionUpdated(int width, int height);
    // The swap interval alone paces the loop until the root frame's fixed
    // frame-rate modes exist.
    void frameLimiter() {}

    void onMouseButton(int button, bool pressed);
    void onCursorMove(int x, int y);
    void onWheel(float value);
    void onKey(int action, int key, int modifiers);

    void setCommandLine(int argc, char** argv);

    // isRelease_ := serverenv_ is exactly "rel".
    void updateReleaseFlag() { isRelease_ = serverenv_ == "rel"; }
    // versionText_ from the environment, dep.dat and ver.dat texts.
    void buildVersionText();
    const char* versionText() const { return versionText_.c_str(); }
    // Logs the server environment, the effective one and the version text.
    void printServerInfo() const;
    // Reads the engine's keys of "dravel.config" (section "dravel"); in a
    // release build the file is released unread and every key keeps its
    // default. Ends with bootState_ := 0.
    void readEngineConfiguration();

    // The server environment the services address. The server-environment
    // component plugs in here through setServerEnvironmentResolver; without
    // one it is serverenv_.
    std::string effectiveServerEnvironment() const;
    void setServerEnvironmentResolver(ServerEnvironmentResolver resolver) { serverEnvironmentResolver_ = std::move(resolver); }
    bool isInputBlocked() const { return (inputBlocked_ || inputLockCount_ > 0) && inputPassMask_ == 0; }

    // The game's screen rectangle size. Stands in for the game engine's
    // screen rectangle until the game-engine plug-in exists.
    int gameScreenWidth() const { return screenWidth_; }
    int gameScreenHeight() const { return screenHeight_; }

    // The sub-frame that hosts the game; tests replace it.
    void setApplicationFactory(ChildFactory factory) { applicationFactory_ = std::move(factory); }

    int initState_ = 0;
    int termstate_ = 0;
    int bootState_ = 0;
    int result_ = 0;
    float speedRate_ = 1.0f;
    float timeScale_ = 1.0f;
    int languageIndex_ = -1;

    std::string appShortName_;
    std::string appId_;
    std::string appVersionText_;
    std::string versionText_;
    std::string serverenv_;
    std::string serverenvex_;
    std::string patchPlatform_;
    std::string platform_;
    std::string projectname_;
    std::string workDir_;
    std::string patchDir_;
    std::string patchRootDir_;
    std::string bootDatDir_;
    std::string bootDatFile_;
    std::string sbootDatFile_;

    bool isRelease_ = false;
    bool steamBuild_ = false;
    bool guiTextureLow_ = false;
    bool mousepad_ = true;
    bool autoswitchMousepad_ = true;
    bool saveStorageReliable_ = false;

    // Engine configuration (readEngineConfiguration).
    bool dispDebugString_ = false;
    bool dispDebugMenu_ = false;
    bool debugLogPrintf_ = false;
    bool networkingMark_ = true;
    bool accessingMark_ = true;
    bool enablePatch_ = false;
    bool enableDatabasePackMonitor_ = true;
    uint8_t dispDebugMode_ = 1;
    uint8_t debugHeapInfoMode_ = 0;

    platform::SystemInfo systemInfo_;
    int memoryLevel_ = 2;
    int cpuLevel_ = 0;

    bool vsync_ = true;
    bool guiReady_ = false;
    bool guiDrawSections_ = true;
    bool pointerInside_ = false;
    bool debugMode_ = false;
    bool initialized_ = false;
    bool inputBlocked_ = false;
    bool cursorInWindow_ = true;
    int inputLockCount_ = 0;
    int inputPassMask_ = 0;
    int screenWidth_ = 0;
    int screenHeight_ = 0;
    float idleBase_ = 0.0f;
    float idleTime_ = 0.0f;
    float drawTime_ = 0.0f;
    int64_t drawStartNs_ = 0;
    uint32_t frameCounter_ = 0;
    std::vector<std::string> commandLine_;
    // The main loop's deferred tasks: true when finished.
    std::list<std::function<bool()>> mainLoopTasks_;
    KeyInjection keyInjection_;
    InputSignals signals_;
    input::PadInput padInput_;

    // Latest pointer and key input, kept until the input system takes it.
    int cursorX_ = 0;
    int cursorY_ = 0;
    uint32_t mouseButtons_ = 0;
    float wheelTotal_ = 0.0f;
    int lastKey_ = -1;
    int lastKeyAction_ = -1;

private:
    void setPaths(const Directories& directories);
    void identifyBuildEnvironment(const std::string& executableDirectory);
    void readAppVersionText();
    void updateMemoryLevel();

    ChildFactory applicationFactory_;
    ServerEnvironmentResolver serverEnvironmentResolver_;
};

// The process's one root frame; null when none exists.
MainFrame* mainFrameInstance();
void setMainFrameInstance(MainFrame* frame);

// The patch platform name of a platform name: win, ios, android, osx and nx
// map to "win", air and ubuntu to themselves, anything else to "unknown".
std::string mapPatchPlatform(std::string_view platform);

// The memory level of a graphics memory text "<n>MB": 0 from 2048 MB, 1 from
// 768 MB, else 2.
int memoryLevelFromText(std::string_view videoMemory);

} // namespace dravel::fw::frame
