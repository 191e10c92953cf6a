// dvtool game gallery and game memory: see game_gallery_commands.h. The
// scenes' layouts are bare ones written into a temporary GUI root, so a
// layout loads as soon as the scene asks for it.
#include "game_gallery_commands.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GameDataRootsScope.h"
#include "GuiManagerScope.h"
#include "NumberArgs.h"
#include "dravel/fw/media/SoundManager.h"
#include "dravel/fw/media/SoundResource.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/SceneState.h"
#include "game/app/frame/gallery/SubFrameGallery.h"
#include "game/app/frame/memory/SubFrameMemory.h"
#include "game/app/krkrz/base/KagGameStatics.h"
#include "game/app/gamedata/cmn/GameDataRoot.h"
#include "game/app/menu/GalleryProgress.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/sysmessage/SysMessageManager.h"
#include "orlet/OlQID.h"
#include "tvn/gui/GuiNode.h"
#include "../../tvngui/src/component/ListItemComponentNode.h"

namespace dvtool {
namespace {

using mirel::app::frame::FrameBase;
using mirel::app::frame::MainFrame;
using mirel::app::frame::gallery::SubFrameGallery;
using mirel::app::frame::memory::SubFrameMemory;

constexpr float kExtraSceneFrame = 1.0f / 60.0f;
// A scene step that has not finished within this many calls never will.
constexpr int kMaxExtraSceneCalls = 100;
// Each name becomes a frame file and a layer file in BareGuiRoot; a scene that asks for a further
// layout needs its name added here.
constexpr const char* kExtraSceneLayouts[] = {"commenubg", "gallery",   "dialog", "picture",    "movie",
                                              "music",     "flowchart", "talvek", "endinglist", "library",
                                              "weapon",    "memory",    "ending", "brummel"};

// A GUI root with one bare layout (one plain layer) per name, removed again
// at the end of the run.
class BareGuiRoot {
public:
    // Creates a unique directory and fills it. If it cannot be created, root_ stays empty, which
    // callers must test through path() before building a GUI manager on it.
    BareGuiRoot()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "dvtool-gallery-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the pattern has to be a writable buffer
        // and holds the real path afterwards.
        if (mkdtemp(pattern.data()) == nullptr) {
            return;
        }
        root_ = pattern;
        std::filesystem::create_directories(root_ / "frame");
        std::filesystem::create_directories(root_ / "layers");
        for (const char* name : kExtraSceneLayouts) {
            // For "gallery" this writes frame/gallery.xml, which names the layer "gallery_h", and
            // layers/gallery_h.gut, which holds it; the two names must match.
            const std::string layer = std::string(name) + "_h";
            std::ofstream(root_ / "frame" / (std::string(name) + ".xml"))
                << "<MenuFile><menu><hLayer><layer>" << layer << "</layer></hLayer></menu></MenuFile>";
            std::ofstream(root_ / "layers" / (layer + ".gut")) << "<Layer><Widgets><WidgetNode/></Widgets></Layer>";
        }
    }
    ~BareGuiRoot()
    {
        if (!root_.empty()) {
            // The overload taking an error code reports a failed removal there instead of throwing
            // out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(root_, ignored);
        }
    }
    BareGuiRoot(const BareGuiRoot&) = delete;
    BareGuiRoot& operator=(const BareGuiRoot&) = delete;

    const std::filesystem::path& path() const { return root_; }

private:
    std::filesystem::path root_;
};

// Calls a start or teardown step until it returns non-zero, at most 100 times. Nothing else is
// updated in between, so the step has to finish by its own calls.
template <class Step>
bool runExtraSceneStep(Step step)
{
    for (int call = 0; call < kMaxExtraSceneCalls; ++call) {
        if (step() != 0) {
            return true;
        }
    }
    return false;
}

// Base 0 lets the prefix choose the number system: "16" and "0x10" both give 16, while "010" is
// octal and gives 8. The whole text must be used up and fit in 32 bits.
bool parseRequestBits(const std::string& text, std::uint32_t& bits)
{
    char* end = nullptr;
    // strtoul sets errno on overflow but does not clear it on success, so an old value would look
    // like a failure.
    errno = 0;
    const unsigned long value = std::strtoul(text.c_str(), &end, 0);
    // strtoul accepts a minus sign and wraps the value round, hence the check for it. The upper
    // bound matters where unsigned long has 64 bits.
    if (text.empty() || text[0] == '-' || *end != '\0' || errno != 0 || value > 0xFFFFFFFFul) {
        return false;
    }
    bits = static_cast<std::uint32_t>(value);
    return true;
}

// The lowest page bit is asked for as its button's decision asks; bit 1
// alone as the cursor reaching a button.
void raiseRequest(mirel::app::menu::MenuGallery& top, std::uint32_t bits)
{
    // Only the first matching entry is served, so the table's order decides when several bits are
    // set.
    for (const auto& button : mirel::app::menu::gallery::kGalleryButtons) {
        if ((bits & button.flag) != 0) {
            top.onButtonSignal(nullptr, orlet::OlQID(button.signal));
            return;
        }
    }
    if ((bits & mirel::app::menu::kGalleryRequestCursor) != 0) {
        // The node lives on the stack for this one call and needs only the name of the first
        // button, by which the menu can tell what was reached.
        tvn::gui::GuiNode button;
        button.setName(orlet::OlQID(mirel::app::menu::gallery::kGalleryButtons[0].node));
        top.onEndAnimation(&button, orlet::OlQID("on_start"));
    }
}

// Starts the scene, raises one request and follows the update state until it settles. The
// temporary root is declared first, so its files outlast the GUI manager and the frame that use
// them.
int showGallery(std::uint32_t bits)
{
    const BareGuiRoot root;
    if (root.path().empty()) {
        return failure("no temporary GUI root");
    }
    const GameDataRootsScope roots;
    const GuiNodeFactoryScope factory;
    const GuiManagerPtr gui = makeRootedGuiManager(root.path().string());
    MainFrame frame(1280, 720);
    frame.guiManager_ = gui.get();
    frame.sysMessageManager_ = mirel::app::sysmessage::SysMessageManager::create(gui.get());

    auto scene = std::make_unique<SubFrameGallery>();
    int result = kExitOk;
    if (!runExtraSceneStep([&scene] { return scene->onInitialize(); })) {
        result = failure("the gallery did not start");
    } else {
        // One update runs before the request is raised; the state read after the request is the
        // baseline for the loop.
        scene->onUpdate(kExtraSceneFrame);
        raiseRequest(scene->menus().top, bits);
        std::int32_t state = scene->updateState();
        for (int update = 0; update < kMaxExtraSceneCalls; ++update) {
            scene->onUpdate(kExtraSceneFrame);
            // The first update that leaves the state unchanged ends the loop, so a request that
            // starts nothing prints no page at all.
            if (scene->updateState() == state) {
                break;
            }
            state = scene->updateState();
            // A change of state without a current page prints nothing. Otherwise an even state is
            // reported as "load" and an odd one as "open".
            if (const char* page = scene->currentPage()) {
                std::printf("%s %s\n", state % 2 == 0 ? "load" : "open", page);
            }
        }
        // The flags are read after the scene has settled, so a request it has taken and cleared no
        // longer shows here.
        std::printf("bits %#x\n", scene->menus().top.selectFlags());
    }
    if (!runExtraSceneStep([&scene] { return scene->onTerminate(); })) {
        result = failure("the gallery's teardown did not finish");
    }
    // The scene and the message manager are destroyed while gui still exists, and the frame's
    // borrowed pointer is cleared last.
    scene.reset();
    frame.sysMessageManager_.reset();
    frame.guiManager_ = nullptr;
    return result;
}

// The index stays -1 for "back" and "prologue", which take no number; applyMemoryChoice does not
// read it for them.
struct MemoryChoice {
    std::string what;
    std::int32_t index = -1;
};

// Without a colon only "back" and "prologue" pass. With one, the name selects the highest index:
// "reward:3" is accepted and "reward:4" is not. A name outside the three menus, such as "back:1",
// leaves highest at -1 and is refused before the number is parsed.
bool parseMemoryChoice(const std::string& text, MemoryChoice& choice)
{
    std::string name;
    std::string number;
    if (!splitPair(text, ':', name, number)) {
        choice.what = text;
        return text == "back" || text == "prologue";
    }
    choice.what = name;
    // The highest index of each menu: "reward_final", the stamp list's last
    // entry, the fifth ending.
    std::int32_t highest = -1;
    if (name == "reward") {
        highest = 3;
    } else if (name == "stamp") {
        highest = 39;
    } else if (name == "ending") {
        highest = 4;
    }
    return highest >= 0 && parseInt32(number, 0, highest, choice.index);
}

// The choice as the memory scene's layouts make it: a button's signal, a
// reward node or a stamp item's "t_button" on the stamp board, a cleared
// ending's list item decided.
void applyMemoryChoice(SubFrameMemory& scene, const MemoryChoice& choice)
{
    // The position in this array is the index given on the command line, so reward:3 presses
    // "reward_final". It must have as many entries as parseMemoryChoice allows.
    constexpr const char* kRewardNodes[] = {"reward01", "reward02", "reward03", "reward_final"};
    if (choice.what == "back") {
        scene.memoryMenu().onButtonSignal(orlet::OlQID("to_back"));
    } else if (choice.what == "prologue") {
        scene.memoryMenu().onButtonSignal(orlet::OlQID("jmp_prologue"));
    } else if (choice.what == "reward") {
        tvn::gui::GuiNode reward;
        reward.setName(orlet::OlQID(kRewardNodes[choice.index]));
        scene.stampMenu().onButtonSignal(&reward);
    } else {
        tvn::gui::ListItemComponentNode item;
        // The item carries the chosen index for both the stamp and the ending case.
        item.setGridPlace(0, 0, choice.index);
        if (choice.what == "stamp") {
            // The stamp menu is handed the button, not the item, so the button is made a child of
            // the item that holds the index.
            auto* button = new tvn::gui::GuiNode(nullptr, &item);
            button->setName(orlet::OlQID("t_button"));
            item.appendChild(button, false);
            scene.stampMenu().onButtonSignal(button);
        } else {
            // The ending's bit is set before the decision so that the menu finds it cleared:
            // ending:4 adds 1 << 4, which is 16. Bits already set are kept. This needs the
            // game-data roots that playMemory creates.
            mirel::app::gamedata::cmn::GameDataRoot::instance()->system.gameclear |= 1u << choice.index;
            scene.endingMenu().onListItemDecided(&item);
        }
    }
}

// The sound output for the menu music (the null device in the checks): the
// music is never heard, so its data may be any bytes.
class MenuMusicSounds {
public:
    MenuMusicSounds()
    {
        // Static storage keeps the bytes valid after the constructor returns, for as long as the
        // provider may read them.
        static const char kBytes[64] = {};
        sounds_ = tvn::sound::SoundManager::createInstance(
            std::make_shared<tvn::sound::SoundResourceProviderMemory>(kBytes, sizeof kBytes, false), -1);
        // Both a missing manager and a result of zero or less count as not started, which
        // playMemory turns into a failure.
        started_ = sounds_ != nullptr && sounds_->doInitialize(48000) > 0;
    }
    // Runs after a failed start too, so no instance is left behind.
    ~MenuMusicSounds() { tvn::sound::SoundManager::releaseInstance(); }
    MenuMusicSounds(const MenuMusicSounds&) = delete;
    MenuMusicSounds& operator=(const MenuMusicSounds&) = delete;

    bool started() const { return started_; }

private:
    tvn::sound::SoundManager* sounds_ = nullptr;
    bool started_ = false;
};

// Runs the memory scene through the main frame's scene machine, because the result includes the
// state that the machine enters next. The sound output is made before the frame and, being a
// local, is released after it.
int playMemory(const MemoryChoice& choice)
{
    namespace frame = mirel::app::frame;
    const BareGuiRoot root;
    if (root.path().empty()) {
        return failure("no temporary GUI root");
    }
    const MenuMusicSounds sounds;
    if (!sounds.started()) {
        return failure("no sound output");
    }
    const GameDataRootsScope roots;
    const GuiNodeFactoryScope factory;
    const GuiManagerPtr gui = makeRootedGuiManager(root.path().string());
    mirel::app::krkrz::GameStatics& statics = mirel::app::krkrz::GameStatics::instance();
    // The entry mode and index printed at the end come from this shared object, so values from
    // before the run are cleared first.
    statics.reset();
    auto& music = mirel::app::menu::MenuSoundPlayer::instance();

    MainFrame mainFrame(1280, 720);
    mainFrame.guiManager_ = gui.get();
    mainFrame.sysMessageManager_ = mirel::app::sysmessage::SysMessageManager::create(gui.get());
    // The reader chooses once the memory menu has opened (and its set-up
    // started the menu music).
    SubFrameMemory* scene = nullptr;
    // The scene machine creates the scene itself, so the factory notes the pointer on the way. It
    // captures the local by reference, which is sound because scene is declared in the same
    // function and the loop runs within it.
    mainFrame.sceneFrames().setFactory(frame::SCENE_MEMORY, [&scene]() -> FrameBase* {
        scene = new SubFrameMemory();
        return scene;
    });
    mainFrame.setSceneState(frame::SCENE_MEMORY);
    bool chosen = false;
    // The loop stops once the machine has left the memory state, or after 100 updates if it never
    // does.
    for (int update = 0; update < kMaxExtraSceneCalls && mainFrame.sceneState() == frame::SCENE_MEMORY; ++update) {
        mainFrame.onUpdate(kExtraSceneFrame);
        gui->update(kExtraSceneFrame);
        // The scene pointer is null until the factory has run, and the menu takes further updates
        // to open. The flag makes sure that the choice is applied once, even if the menu stays
        // open.
        if (!chosen && scene != nullptr && scene->memoryMenu().isOpen()) {
            applyMemoryChoice(*scene, choice);
            chosen = true;
        }
    }
    // Sampled before the music is stopped on the next line, so that the output tells what the
    // scene itself left playing.
    const bool musicPlays = music.menuBgm() != nullptr;
    music.stopMenuBgm(false);
    mainFrame.sysMessageManager_.reset();
    mainFrame.guiManager_ = nullptr;
    // Still being in the memory state means the updates ran out; the flag tells whether that was
    // before or after the choice.
    if (mainFrame.sceneState() == frame::SCENE_MEMORY) {
        return failure(chosen ? "the memory scene did not end" : "the memory menu did not open");
    }
    // Going back starts no replay, so the mode, index and music are left out of the line.
    if (mainFrame.childResult() == SubFrameMemory::kBackExitCode) {
        std::printf("exit %d\n", mainFrame.childResult());
    } else {
        std::printf("mode %d index %d menubgm %s exit %d\n", statics.entryMode, statics.subIndex,
                    musicPlays ? "playing" : "stopped", mainFrame.childResult());
    }
    std::printf("scene %d\n", mainFrame.sceneState());
    // The shared objects are put back only after their values have been printed.
    statics.reset();
    mirel::app::menu::MenuApi::initialize();
    return kExitOk;
}

} // namespace

// Exactly one option with its value is accepted, and it is parsed before anything is set up, so a
// usage error creates no temporary files.
int game::gallery(const Arguments& args)
{
    std::uint32_t bits = 0;
    if (args.size() != 2 || args[0] != "--request" || !parseRequestBits(args[1], bits)) {
        return kExitUsage;
    }
    attachStderrSink();
    return showGallery(bits);
}

int game::memory(const Arguments& args)
{
    MemoryChoice choice;
    if (args.size() != 2 || args[0] != "--choose" || !parseMemoryChoice(args[1], choice)) {
        return kExitUsage;
    }
    attachStderrSink();
    return playMemory(choice);
}

} // namespace dvtool
