#pragma once
// The texture and atlas cache of one GUI manager. A texture asked for by name
// comes back at once as a shared entry that draws a transparent placeholder;
// two loader threads find and decode its file (requests alternate between
// them) and the pixels are uploaded on the GUI thread by tasks of the GUI
// system's queue 0. Everything here but the loader bodies runs on the GUI
// thread, which owns the GL context.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlTexture.h"
#include "GuiAtlasInfo.h"
#include "GuiTexture.h"

namespace tvn::gui {

class GuiServices;
class GutElement;

// One queued job of a loader.
struct TextureLoadRequest {
    enum Kind : std::int32_t { kLoad = 0, kFlush = 1 };

    std::int32_t kind = kLoad;
    // The full path the entry is cached under; empty (and skipped) when the
    // name asked for was empty.
    std::string name;
    std::shared_ptr<GuiTexture> texture;
    bool convert16 = false;
    bool clearAlphaZero = false;
    bool noLocalize = false;
    bool logMissing = false;
};

// Called with the byte count of the texture installed, 0 when none will be.
using TextureLoadCompletion = std::function<void(std::int64_t bytes)>;

class GuiTextureManager {
public:
    // Starts both loader threads; a thread that cannot start throws
    // std::system_error.
    explicit GuiTextureManager(GuiServices& owner);
    // Stops and joins the loaders, then cancels the creation tasks they left.
    ~GuiTextureManager();
    GuiTextureManager(const GuiTextureManager&) = delete;
    GuiTextureManager& operator=(const GuiTextureManager&) = delete;

    // The entry cached under the name's full path, or a new one queued for
    // loading. Only the first request's flags count.
    std::shared_ptr<GuiTexture> requestTexture(const char* name, bool convert16, bool noLocalize, bool logMissing,
                                               bool clearAlphaZero);
    // requestTexture with the name's separators normalised first.
    std::shared_ptr<GuiTexture> loadTexture(const char* name, bool convert16, bool noLocalize, bool logMissing,
                                            bool clearAlphaZero);
    // A loaded texture made at once from an image in memory, cached as
    // "tvn_mem_tex_<name>": type 2 PNG, 3 WebP, anything else AVIF. Empty when
    // the image does not decode.
    std::shared_ptr<GuiTexture> createMemoryTexture(std::int32_t type, const char* name, const void* bytes,
                                                    std::size_t count, bool convert16, bool clearAlphaZero);

    // True while a loader works, holds requests or has creation tasks that
    // have not run.
    bool isLoading() const;
    // Makes both loaders drop the creation tasks they posted that have not
    // run and returns once both are idle and past that flush (logged and
    // given up after 5 seconds).
    void waitForLoaders();

    // While a snapshot is held the purges keep the texture cache.
    void snapshotTextures();
    void clearSnapshot();
    std::int64_t getTotalBytes() const { return totalBytes_.load(); }
    // "texture count", the cache keys, "atlas count" and the atlases, at info.
    void dump() const;

    // The textures whose best file changed are reloaded at the first
    // applyPendingReload that finds the GUI system's queue 0 empty.
    void requestReload() { reloadPending_ = true; }
    bool isReloadPending() const { return reloadPending_; }
    void applyPendingReload();
    // Synchronous; true when a texture was reloaded.
    bool reloadTextures();

    // Both are read by the loaders as they decode.
    void setConvert16Bit(bool convert16) { convert16Default_.store(convert16); }
    void setHalfSize(bool halfSize) { halfSize_.store(halfSize); }
    bool isHalfSize() const { return halfSize_.load(); }

    void purgeAll();
    void purgeNonResident();
    // The textures held by the cache alone; a snapshot's share counts as a
    // holder, so it keeps them.
    void purgeUnused();

    // --- Atlases --------------------------------------------------------------
    // The atlas of that description (its file name without folders), loaded
    // once; null when the description cannot be read or a name is refused.
    GuiAtlasInfo* loadAtlasInfo(const char* folder, const char* descriptionFile, const char* imageFile, bool loadImage);
    // Every "file" child (attributes "layout" and "image"); each atlas that
    // comes back gets `resident`.
    void loadAtlasList(const GutElement& listElement, const char* folder, bool resident, bool loadImage);
    void unloadAtlasInfo(const char* name);
    // The sprite of that name (its localised form first), or null;
    // `imagePathOut` receives its atlas image path.
    const GuiAtlasSprite* findTexture(std::string* imagePathOut, const char* spriteName) const;
    void clearAtlases();
    const GuiAtlasInfo* findAtlas(const std::string& name) const;
    std::size_t getAtlasCount() const { return atlases_.size(); }

    // --- Loader side --------------------------------------------------------
    // Finds, reads and decodes the request's file on the calling loader thread
    // and posts its creation task: the task's key, or -1 (completion(0)
    // already called) when no texture will come; 0 when called on the thread
    // that owns the GUI system's queue 0, where the task runs at once.
    std::int32_t loadTextureFile(const TextureLoadRequest& request, const TextureLoadCompletion& completion);

    // --- Queries ---------------------------------------------------------------
    GuiServices& getOwner() const { return owner_; }
    // The cached entry of that full path, or empty.
    std::shared_ptr<GuiTexture> findCached(const std::string& fullPath) const;
    std::size_t getTextureCount() const { return textures_.size(); }
    // The queue that got the last request (0 before any).
    std::int32_t getLastLoader() const { return nextLoader_; }
    const orlet::dw::OlRefPtr<orlet::dw::OlTexture>& getPlaceholder();

private:
    struct LoaderQueue {
        std::mutex wakeMutex;
        std::condition_variable wake;
        std::int32_t wakeCount = 0;
        // Guards requests and postedTasks; lock it before wakeMutex.
        mutable std::mutex requestMutex;
        std::vector<TextureLoadRequest> requests;
        std::vector<std::uint32_t> postedTasks;
        // Flushes queued and flushes done; equal once the loader is past every
        // flush posted so far.
        std::uint64_t flushesPosted = 0;
        std::uint64_t flushesDone = 0;
        std::atomic<int> stop{0};
        std::atomic<int> busy{0};
        std::thread thread;
    };

    // Sets stop on both queues, wakes and joins the loaders that run.
    void stopLoaders();
    void loaderThreadMain(LoaderQueue& queue);
    void onLoadFinished(LoaderQueue& queue);
    void post(LoaderQueue& queue, TextureLoadRequest request);
    // Both queues empty, idle and past every flush posted.
    bool loadersSettled() const;
    void addBytes(std::int64_t delta) { totalBytes_.fetch_add(delta); }
    // Erases the entry and takes its bytes off the total.
    void removeTexture(std::map<std::string, std::shared_ptr<GuiTexture>>::iterator entry);

    GuiServices& owner_;
    std::map<std::string, std::shared_ptr<GuiTexture>> textures_;
    std::map<std::string, std::unique_ptr<GuiAtlasInfo>> atlases_;
    // The atlas images loadAtlasInfo requested, one per name, kept for the
    // manager's life.
    std::vector<std::shared_ptr<GuiTexture>> atlasTextures_;
    std::vector<std::shared_ptr<GuiTexture>> snapshot_;
    std::vector<std::string> residentAtlasNames_;
    std::vector<std::string> residentImagePaths_;
    std::atomic<std::int64_t> totalBytes_{0};
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> placeholder_;
    std::atomic<bool> convert16Default_{false};
    std::atomic<bool> halfSize_{false};
    bool reloadPending_ = false;
    std::int32_t nextLoader_ = 0;
    LoaderQueue loaders_[2];
};

} // namespace tvn::gui
