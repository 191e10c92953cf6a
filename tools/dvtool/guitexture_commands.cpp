// dvtool gui texture: which file an image asset of a GUI root loads for a
// language, resolution level and texture variant, through a real GUI system
// and manager (loader threads, creation tasks on an offscreen GL context).
#include "guitexture_commands.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "Command.h"
#include "GuiManagerScope.h"
#include "NumberArgs.h"
#include "fw/platform/null/OffscreenGl.h"
#include "orlet/OlTexture.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiSystem.h"
#include "../../tvngui/src/texture/GuiTextureManager.h"
#include "tvn/gui/ImageAsset.h"

namespace dvtool {
namespace {

struct TextureOptions {
    std::string root;
    std::string name;
    std::int32_t language = 0;
    std::int32_t level = 1;
    std::int32_t variant = 0;
};

bool parseTextureOptions(const Arguments& args, TextureOptions& options)
{
    // args[0] is "texture".
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (name.rfind("--", 0) != 0) {
            if (!options.name.empty()) {
                return false;
            }
            options.name = name;
            continue;
        }
        if (i + 1 >= args.size()) {
            return false;
        }
        const std::string& value = args[++i];
        if (name == "--root") {
            options.root = value;
        } else if (name == "--lang") {
            if (!parseInt32(value, 0, 10, options.language)) {
                return false;
            }
        } else if (name == "--level") {
            if (!parseInt32(value, 1, 4, options.level) || options.level == 3) {
                return false;
            }
        } else if (name == "--variant") {
            if (!parseInt32(value, 0, 9999, options.variant)) {
                return false;
            }
        } else {
            return false;
        }
    }
    return !options.root.empty() && !options.name.empty();
}

// The system's queue 0 is run here, on the thread that owns the context.
struct GuiSystemScope {
    tvn::gui::GuiSystem* system = tvn::gui::GuiSystem::getInstance(0);
    GuiSystemScope() { system->setFontWorkerCount(0); }
    ~GuiSystemScope() { tvn::gui::GuiSystem::destroyInstance(); }
    GuiSystemScope(const GuiSystemScope&) = delete;
    GuiSystemScope& operator=(const GuiSystemScope&) = delete;
};

// A missing file is found at once; a decode of the largest image allowed
// takes seconds, not minutes.
constexpr auto kLoadTimeout = std::chrono::seconds(60);

} // namespace

int runGuiTexture(const Arguments& args, const Command& command)
{
    TextureOptions options;
    if (!parseTextureOptions(args, options)) {
        return usageError(command);
    }
    attachStderrSink();
    const std::unique_ptr<dravel::fw::platform::OffscreenGl> gl = dravel::fw::platform::OffscreenGl::create(16, 16);
    if (gl == nullptr) {
        return failure("no offscreen GL context");
    }
    const GuiSystemScope scope;
    const GuiManagerPtr manager = makeRootedGuiManager(options.root);
    manager->setLanguageIndex(options.language);
    manager->setResolutionLevel(options.level);
    manager->setTextureLevel(options.variant);

    const orlet::dw::OlRefPtr<tvn::gui::ImageAsset> asset(new tvn::gui::ImageAsset(manager.get()));
    asset->setPath(orlet::OlQID("texture"), options.name.c_str(), false, false);
    asset->ensureLoaded();
    const auto deadline = std::chrono::steady_clock::now() + kLoadTimeout;
    while (manager->getTextureManager()->isLoading()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return failure("the texture did not load in time");
        }
        scope.system->runPendingTasks();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    scope.system->runPendingTasks();

    const std::shared_ptr<tvn::gui::GuiTexture>& texture = asset->getTexture();
    if (texture == nullptr || texture->getKind() == tvn::gui::GuiTexture::kNotLoaded) {
        // The texture manager has logged why.
        return kExitFailed;
    }
    const orlet::dw::OlTexture* pixels = texture->getTexture();
    std::printf("%s scale %d variant %d kind %d %dx%d\n", texture->getPath().c_str(), texture->getScale(),
                texture->getVariant(), texture->getKind(), pixels->getWidth(), pixels->getHeight());
    std::fflush(stdout);
    return kExitOk;
}

} // namespace dvtool
