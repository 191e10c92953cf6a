#pragma once
// A KAG resource root of one test's own: a temporary data directory with a
// loader installed over it, so `KAGResource::makePath` names files inside
// it. The previous data directory and loader are put back afterwards.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"
#include "game/app/loader/Loader.h"

namespace dravel::test::kag {

class KagResourceFolder {
public:
    KagResourceFolder()
        : previousDirectory_(fw::util::EnginePaths::dataDirectory()),
          previousLoader_(mirel::app::loader::Loader::getInstance())
    {
        fw::util::EnginePaths::setDataDirectory(dir_.path().generic_string());
        mirel::app::loader::Loader::setInstance(
            std::shared_ptr<mirel::app::loader::Loader>(new mirel::app::loader::Loader()));
    }

    ~KagResourceFolder()
    {
        mirel::app::loader::Loader::setInstance(previousLoader_);
        if (previousDirectory_.empty()) {
            fw::util::EnginePaths::clearDataDirectory();
        } else {
            fw::util::EnginePaths::setDataDirectory(previousDirectory_);
        }
    }

    KagResourceFolder(const KagResourceFolder&) = delete;
    KagResourceFolder& operator=(const KagResourceFolder&) = delete;

    // Writes a resource file below the root; returns its path.
    std::string write(std::string_view name, std::string_view bytes) const
    {
        return dir_.write(std::string(kResourceFolder) + std::string(name), bytes);
    }
    void remove(std::string_view name) const
    {
        std::filesystem::remove(dir_.file(std::string(kResourceFolder) + std::string(name)));
    }

private:
    // The loader's resource root below the data directory.
    static constexpr std::string_view kResourceFolder = "data/root/data/tolvan/release/root/resident/";

    TempDir dir_;
    std::string previousDirectory_;
    std::shared_ptr<mirel::app::loader::Loader> previousLoader_;
};

} // namespace dravel::test::kag
