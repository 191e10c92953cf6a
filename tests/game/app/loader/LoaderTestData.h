#pragma once
// A game data folder for loader tests: packs written as fileinfo text plus
// a data file, loose files, and the process-wide settings the loader reads,
// put back when the scope ends.
#include <cstdint>
#include <string>
#include <vector>

#include "TempDir.h"
#include "dravel/fw/util/EnginePaths.h"
#include "dravel/fw/util/Language.h"
#include "game/app/loader/LoaderEnvironment.h"

namespace mirel::app::loader::test {

struct PackedFile {
    std::string name;
    std::string ext;
    std::string bytes;
    std::string scale = "1";
    std::string hash = "0";
};

// "<name>::<ext>::unit::<offset>::<size>::<hash>::::<scale>::1::0::" per file
// the bytes laid one after another in the data file.
inline std::string fileInfoText(const std::vector<PackedFile>& files)
{
    std::string text;
    std::size_t offset = 0;
    for (const PackedFile& file : files) {
        text += file.name + "::" + file.ext + "::unit::" + std::to_string(offset) +
                "::" + std::to_string(file.bytes.size()) + "::" + file.hash + "::::" + file.scale + "::1::0::\n";
        offset += file.bytes.size();
    }
    return text;
}

class GameData {
public:
    GameData()
    {
        namespace env = mirel::app::loader::environment;
        dravel::fw::util::EnginePaths::setDataDirectory(dir_.path().string());
        env::setPackFolder(dataPath());
        env::setPhysicalMemoryText("8192MB");
        env::setDeveloperSupport(true);
        env::setResolutionDivide(0);
        env::setLargeImageLimit(false);
        dravel::fw::setLanguage(0);
    }
    ~GameData()
    {
        namespace env = mirel::app::loader::environment;
        dravel::fw::util::EnginePaths::clearDataDirectory();
        env::setPackFolder("");
        env::clearPhysicalMemoryText();
        env::setDeveloperSupport(true);
        env::setResolutionDivide(0);
        env::setLargeImageLimit(false);
        dravel::fw::setLanguage(0);
    }
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    std::string dataPath() const { return dir_.file("data"); }
    std::string packFolder() const { return dataPath() + "/pack/"; }

    void writePack(const std::string& pack, const std::vector<PackedFile>& files) const
    {
        std::string bytes;
        for (const PackedFile& file : files) {
            bytes += file.bytes;
        }
        dir_.write("data/pack/fileinfo_" + pack + ".txt", fileInfoText(files));
        dir_.write("data/pack/" + pack + ".dat", bytes);
    }
    // A file below the data path ("root/data/kag/a.ks").
    std::string writeData(const std::string& relative, const std::string& content) const
    {
        return dir_.write("data/" + relative, content);
    }

private:
    dravel::test::TempDir dir_;
};

inline std::string asString(const std::vector<std::uint8_t>& bytes)
{
    return std::string(bytes.begin(), bytes.end());
}

} // namespace mirel::app::loader::test
