// dvtool kag flags --data DIR [--back-to LINE] SCRIPT: plays SCRIPT over the
// data folder DIR (as `dvtool kag run` does, for a fixed second of frames)
// with a game main frame whose system notices are kept but never shown,
// then, with --back-to, jumps back to the first span at or after the
// 0-based LINE: the story flags between are taken back newest first, as a
// backward jump does. The play is not resumed, so the records show the
// jump's own effect. Prints:
//   notice KEY                      each notice still queued, in order
//   system|context talvekN statusopen=A listopen=B
//   system|context talvekN knowpatron=A knowhiddenname=B
//   context talvekN listbyst=A
//   system|context talvekN currentpatron=P
//   system|context talvekN useskillmask=M usespecialmask=M
//   system|context weapon MASK
//   context route R
//   flowopen word I MASK            each word with a node open
// for the companions by number 0 to 9; masks in hexadecimal ("0" for none).
#include "kag_flags_commands.h"

#include <cstdio>
#include <limits>
#include <memory>
#include <string>

#include "DataFolderOptions.h"
#include "GameDataRootsScope.h"
#include "LoaderWait.h"
#include "NumberArgs.h"
#include "game/app/frame/MainFrame.h"
#include "game/app/frame/story/StoryKagHost.h"
#include "game/app/gamedata/zym/GameDataRoot.h"
#include "game/app/gamedata/zym/ZymDataUtil.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/krkrz/compile/ScenarioSpan.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"
#include "game/app/sysmessage/SysMessageManager.h"

namespace dvtool {
// Named: unity builds join this file with other commands' helpers of the
// same names.
namespace flagscommand {

namespace krkrz = mirel::app::krkrz;
namespace zym = mirel::app::gamedata::zym;
using mirel::app::loader::Loader;

constexpr std::int32_t kFrames = 60;
constexpr float kFrameTime = 1.0f / 60.0f;
constexpr std::int32_t kNoJump = -1;

struct FlagsOptions {
    DataFolderOptions data;
    std::int32_t backTo = kNoJump;
    std::string script;
};

bool readFlagsOptions(const Arguments& args, FlagsOptions& options)
{
    std::size_t at = 1;
    for (; at + 1 < args.size() && args[at].starts_with("--"); at += 2) {
        const std::string& value = args[at + 1];
        if (args[at] == "--data") {
            options.data.dataDirectory = value;
        } else if (args[at] != "--back-to" ||
                   !parseInt32(value, 0, std::numeric_limits<std::int32_t>::max(), options.backTo)) {
            return false;
        }
    }
    if (at + 1 != args.size() || options.data.dataDirectory.empty()) {
        return false;
    }
    options.script = args[at];
    return true;
}

// The first span at or after `line`, else the last one.
krkrz::ScenarioSpan* spanAtLine(const krkrz::KagScenario& scenario, std::int32_t line)
{
    auto* span = static_cast<krkrz::ScenarioSpan*>(scenario.track()->head());
    while (span != nullptr && span->line() < line && span->nextSpan() != nullptr) {
        span = span->nextSpan();
    }
    return span;
}

template <class Entry>
void printCompanion(const char* record, std::int32_t number, const Entry& entry)
{
    std::printf("%s talvek%d statusopen=%d listopen=%d\n", record, number, entry.statusopen, entry.listopen);
    std::printf("%s talvek%d knowpatron=%d knowhiddenname=%d\n", record, number, entry.knowpatron,
                entry.knowhiddenname);
    if constexpr (requires { entry.listbyst; }) {
        std::printf("%s talvek%d listbyst=%d\n", record, number, entry.listbyst);
    }
    std::printf("%s talvek%d currentpatron=%d\n", record, number, entry.currentpatron);
    std::printf("%s talvek%d useskillmask=%#x usespecialmask=%#x\n", record, number, entry.useskillmask,
                entry.usespecialmask);
}

void printRecords(const mirel::app::sysmessage::SysMessageManager& notices)
{
    for (const auto& message : notices.messages()) {
        std::printf("notice %s\n", message.name.c_str());
    }
    const zym::GameDataRoot& root = *zym::GameDataRoot::instance();
    for (std::int32_t number = 0; number < zym::ZymDataUtil::kTalvekSlots; ++number) {
        const auto slot = static_cast<std::size_t>(zym::ZymDataUtil::talvekSlot(number));
        printCompanion("system", number, root.system.statusChara[slot]);
        printCompanion("context", number, root.context.statusChara[slot]);
    }
    std::printf("system weapon %#llx\n", static_cast<unsigned long long>(root.system.weaponlist));
    std::printf("context weapon %#llx\n", static_cast<unsigned long long>(root.context.weaponlist));
    std::printf("context route %d\n", root.context.route);
    for (std::size_t word = 0; word < root.system.flowopen.size(); ++word) {
        if (root.system.flowopen[word] != 0) {
            std::printf("flowopen word %zu %#llx\n", word, static_cast<unsigned long long>(root.system.flowopen[word]));
        }
    }
}

int playAndJump(const FlagsOptions& options, Loader& loader, const mirel::app::frame::MainFrame& frame)
{
    const GameDataRootsScope roots;
    zym::GameDataRoot::instance()->system.reset();
    zym::GameDataRoot::instance()->context.reset();
    krkrz::Kag::initialize(mirel::app::frame::story::storyKagHost());
    krkrz::Kag::LoadScenario(options.script, nullptr, 0);
    int result = kExitOk;
    for (std::int32_t count = 0; count < kFrames && result == kExitOk; ++count) {
        if (!dvtool::waitForLoader([&loader] { return !loader.hasPendingWork(); })) {
            result = failure("the loader did not finish its work within 30 s");
            break;
        }
        loader.update(kFrameTime);
        if (krkrz::Kag::update(kFrameTime) != 0) {
            result = failure("the script ended before the records were taken; end it with @s");
        }
    }
    const std::shared_ptr<krkrz::KagScenario> scenario = krkrz::Kag::runningScenario();
    if (result == kExitOk && (scenario == nullptr || scenario->track() == nullptr)) {
        result = failure("no scenario is running");
    }
    if (result == kExitOk) {
        if (options.backTo != kNoJump) {
            std::int32_t elapsed = 0;
            scenario->seekToSpan(spanAtLine(*scenario, options.backTo), &elapsed, nullptr, nullptr);
        }
        printRecords(*frame.sysMessageManager_);
    }
    krkrz::Kag::terminate();
    return result;
}

} // namespace flagscommand

std::optional<int> runKagFlagsCommand(const Arguments& args)
{
    if (args.empty() || args[0] != "flags") {
        return std::nullopt;
    }
    flagscommand::FlagsOptions options;
    if (!flagscommand::readFlagsOptions(args, options)) {
        return kExitUsage;
    }
    attachStderrSink();
    // The frame keeps the notices. It is made before the data folder is
    // named, so that the loose files it hides without developer support are
    // none of the folder's, and the loader's setting is put back.
    const bool developer = mirel::app::loader::environment::isDeveloperSupport();
    mirel::app::frame::MainFrame frame(640, 480);
    mirel::app::loader::environment::setDeveloperSupport(developer);
    frame.sysMessageManager_ = std::make_shared<mirel::app::sysmessage::SysMessageManager>(nullptr);

    applyDataFolderOptions(options.data);
    return runWithLoader(options.data.dataDirectory, [&](mirel::app::loader::Loader& loader) {
        return flagscommand::playAndJump(options, loader, frame);
    });
}

} // namespace dvtool
