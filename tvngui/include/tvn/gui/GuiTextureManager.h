#pragma once
// The texture and atlas cache of one GUI manager.
//
// Stand-in: the real cache with its two loader threads, file loading and
// atlas descriptions plugs in here. Until then textures and atlases enter
// through addTexture and addAtlas, no loader runs (so nothing is ever queued
// and waitForLoaders returns at once), a texture is only its name and byte
// size, and a reload, having no file to read again, is only counted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tvn::gui {

class GuiManager;

class GuiTextureManager {
public:
    explicit GuiTextureManager(GuiManager& manager);
    ~GuiTextureManager();
    GuiTextureManager(const GuiTextureManager&) = delete;
    GuiTextureManager& operator=(const GuiTextureManager&) = delete;

    void addTexture(std::string name, std::int64_t bytes);
    // A resident atlas keeps itself and the textures whose names contain one
    // of its texture names across unloadNonResident.
    void addAtlas(std::string name, bool resident, std::vector<std::string> textureNames);

    bool hasTexture(const std::string& name) const;
    bool hasAtlas(const std::string& name) const;

    // Blocks until both loader queues are empty.
    void waitForLoaders() {}
    bool isLoading() const { return false; }

    // While a snapshot is held, unloading keeps every texture.
    void snapshotTextures();
    void clearSnapshot() { snapshot_.clear(); }

    void unloadAll();
    void unloadNonResident();

    std::int64_t getTotalBytes() const { return totalBytes_; }
    void dump() const;

    // The textures are reloaded at the first applyPendingReload that finds
    // the GUI system without queued work.
    void requestReload() { reloadRequested_ = true; }
    bool isReloadRequested() const { return reloadRequested_; }
    // The manager's per-frame step.
    void applyPendingReload();
    int getReloadCount() const { return reloads_; }

private:
    struct Texture {
        std::string name;
        std::int64_t bytes = 0;
    };
    struct Atlas {
        std::string name;
        bool resident = false;
        std::vector<std::string> textureNames;
    };

    bool keptByResidentAtlas(const Texture& texture) const;

    std::vector<std::shared_ptr<Texture>> textures_;
    std::vector<std::shared_ptr<Texture>> snapshot_;
    std::vector<Atlas> atlases_;
    std::vector<std::string> residentAtlasNames_;
    std::vector<std::string> residentTextureNames_;
    std::int64_t totalBytes_ = 0;
    bool reloadRequested_ = false;
    int reloads_ = 0;
};

} // namespace tvn::gui
