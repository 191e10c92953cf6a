/*
 * Answers whether a script can be loaded by trying the loose file first, then making a real load
 * request and waiting for its outcome.
 */
#include "kag_script_check.h"

#include <cstdint>
#include <optional>

#include "LoaderWait.h"
#include "game/app/krkrz/base/KAGResource.h"
#include "game/app/krkrz/module/KagScenarioSwitch.h"
#include "game/app/loader/Loader.h"

namespace dvtool {

bool kagScriptFound(mirel::app::loader::Loader& loader, const std::string& script)
{
    // An empty loose file counts as none and leaves the answer to the loader.
    if (!mirel::app::krkrz::Kag::readTextFile(mirel::app::krkrz::KAGResource::makePath(script)).empty()) {
        return true;
    }
    const std::int32_t handle = loader.requestLoad(script.c_str(), "scenario", 1);
    if (handle <= 0) {
        return false;
    }
    // A load the loader cannot serve finishes without data.
    std::optional<mirel::app::loader::LoadedEntry> entry;
    const bool finished = waitForLoader([&] {
        entry = loader.findLoaded(handle);
        return entry.has_value();
    });
    // Also reached after a timeout, so the request is given back either way.
    loader.release(handle);
    // finished is tested first, because entry holds nothing after a timeout.
    return finished && entry->image != nullptr;
}

} // namespace dvtool
