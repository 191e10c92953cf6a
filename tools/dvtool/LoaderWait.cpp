/*
 * Brackets a piece of work with the setup and removal of the global resource loader. With "game"
 * as the data directory, packs are looked up in the absolute path of "game/data".
 */
#include "LoaderWait.h"

#include <filesystem>
#include <memory>

#include "Command.h"
#include "game/app/loader/Loader.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace dvtool {

int runWithLoader(const std::string& dataDirectory, const std::function<int(mirel::app::loader::Loader&)>& play)
{
    using mirel::app::loader::Loader;
    const std::filesystem::path packFolder = std::filesystem::absolute(dataDirectory).lexically_normal() / "data";
    mirel::app::loader::environment::setPackFolder(packFolder.string());
    auto loader = std::make_shared<Loader>();
    Loader::setInstance(loader);
    int result = kExitOk;
    if (!waitForLoader([&loader] { return loader->startWorker(); })) {
        result = failure("the loader's worker did not start");
    } else {
        result = play(*loader);
        // The stop is awaited even when `play` failed, and a stop that times out replaces its exit
        // code.
        if (!waitForLoader([&loader] { return loader->stopWorker(); })) {
            result = failure("the loader's worker did not stop");
        }
    }
    Loader::setInstance(nullptr);
    return result;
}

} // namespace dvtool
