#include "GuiTextureManager.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "GuiTextureManager_local.h"
#include "TexturePath.h"
#include "orlet/OlLogger.h"
#include "../file/GuiFileAccess.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiSystem.h"

namespace tvn::gui {

namespace {

// Room to form a full path that is too long without cutting it into another
// file's name; anything beyond kMaxTexturePath is refused anyway.
constexpr std::size_t kFullPathRoom = 4096;

constexpr int kPlaceholderSide = 4;

std::string fullTexturePathOf(const std::string& name)
{
    char buffer[kFullPathRoom];
    GuiFileAccess::get().getFullPath(buffer, name.c_str(), sizeof buffer);
    return buffer;
}

} // namespace

TextureNameContext textureNameContextOf(const GuiServices& owner)
{
    TextureNameContext context;
    context.level = owner.getResolutionLevel();
    context.variant = owner.getTextureLevel();
    context.languageIndex = owner.getLanguageIndex();
    context.defaultCode = owner.getDefaultLanguageCode();
    return context;
}

GuiTextureManager::GuiTextureManager(GuiServices& owner) : owner_(owner)
{
    try {
        for (LoaderQueue& queue : loaders_) {
            queue.thread = std::thread([this, &queue] { loaderThreadMain(queue); });
        }
    } catch (...) {
        // The destructor will not run: the loader already started must not
        // outlive the throw.
        stopLoaders();
        throw;
    }
}

void GuiTextureManager::stopLoaders()
{
    for (LoaderQueue& queue : loaders_) {
        queue.stop.store(1);
        {
            std::lock_guard wakeLock(queue.wakeMutex);
            ++queue.wakeCount;
        }
        queue.wake.notify_one();
    }
    for (LoaderQueue& queue : loaders_) {
        if (queue.thread.joinable()) {
            queue.thread.join();
        }
    }
}

GuiTextureManager::~GuiTextureManager()
{
    stopLoaders();
    // A creation task that has not run would upload into this manager after
    // it is gone.
    if (IGuiSystem* system = IGuiSystem::getSingleton()) {
        for (LoaderQueue& queue : loaders_) {
            for (const std::uint32_t key : queue.postedTasks) {
                system->cancelTask(0, key);
            }
            queue.postedTasks.clear();
        }
    }
    snapshot_.clear();
    textures_.clear();
    residentAtlasNames_.clear();
    residentImagePaths_.clear();
    clearAtlases();
    atlasTextures_.clear();
    placeholder_.release();
}

const orlet::dw::OlRefPtr<orlet::dw::OlTexture>& GuiTextureManager::getPlaceholder()
{
    // Made on first use rather than at construction: managers are made
    // without a GL context in many places, and every use is on the GL thread.
    if (!placeholder_) {
        const std::uint8_t zeros[kPlaceholderSide * kPlaceholderSide] = {};
        orlet::dw::OlTexture::create(placeholder_, orlet::dw::kTextureAlpha8, kPlaceholderSide, kPlaceholderSide, zeros,
                                     orlet::dw::kFilterNearest, orlet::dw::kWrapClamp);
    }
    return placeholder_;
}

std::shared_ptr<GuiTexture> GuiTextureManager::requestTexture(const char* name, bool convert16, bool noLocalize,
                                                              bool logMissing, bool clearAlphaZero)
{
    const std::string requested = name != nullptr ? name : "";
    std::string fullPath = fullTexturePathOf(requested);
    if (const auto cached = textures_.find(fullPath); cached != textures_.end()) {
        return cached->second;
    }
    auto texture = std::make_shared<GuiTexture>(requested, fullPath, getPlaceholder(), &owner_);
    textures_.emplace(fullPath, texture);

    // Cutting the path to the buffer would name another file; without a GUI
    // system no creation task can ever run. Either way the entry stays on the
    // placeholder and, like any failed load, is not tried again.
    if (fullPath.size() > kMaxTexturePath || IGuiSystem::getSingleton() == nullptr) {
        orlet::OlLogger::warn("texture is load failed: <%s>", fullPath.c_str());
        return texture;
    }
    TextureLoadRequest request;
    request.kind = TextureLoadRequest::kLoad;
    // An empty name is queued as one; its loader skips it.
    request.name = requested.empty() ? std::string() : std::move(fullPath);
    request.texture = texture;
    request.convert16 = convert16;
    request.clearAlphaZero = clearAlphaZero;
    request.noLocalize = noLocalize;
    request.logMissing = logMissing;
    nextLoader_ = (nextLoader_ + 1) % 2;
    post(loaders_[nextLoader_], std::move(request));
    return texture;
}

std::shared_ptr<GuiTexture> GuiTextureManager::loadTexture(const char* name, bool convert16, bool noLocalize,
                                                           bool logMissing, bool clearAlphaZero)
{
    std::string normalised = name != nullptr ? name : "";
    GuiFileAccess::normalizePath(normalised.data());
    normalised.resize(std::strlen(normalised.c_str()));
    return requestTexture(normalised.c_str(), convert16, noLocalize, logMissing, clearAlphaZero);
}

std::shared_ptr<GuiTexture> GuiTextureManager::findCached(const std::string& fullPath) const
{
    const auto cached = textures_.find(fullPath);
    return cached != textures_.end() ? cached->second : nullptr;
}

void GuiTextureManager::snapshotTextures()
{
    snapshot_.reserve(snapshot_.size() + textures_.size());
    for (const auto& entry : textures_) {
        snapshot_.push_back(entry.second);
    }
}

void GuiTextureManager::clearSnapshot()
{
    snapshot_.clear();
}

void GuiTextureManager::removeTexture(std::map<std::string, std::shared_ptr<GuiTexture>>::iterator entry)
{
    addBytes(-entry->second->getDataSize());
    textures_.erase(entry);
}

void GuiTextureManager::purgeAll()
{
    residentAtlasNames_.clear();
    residentImagePaths_.clear();
    // Only what leaves the cache leaves the total: with a snapshot held the
    // textures stay and so do their bytes.
    if (snapshot_.empty()) {
        while (!textures_.empty()) {
            removeTexture(textures_.begin());
        }
    }
    clearAtlases();
}

void GuiTextureManager::purgeNonResident()
{
    residentAtlasNames_.clear();
    residentImagePaths_.clear();
    for (const auto& [name, atlas] : atlases_) {
        if (atlas->isResident()) {
            residentAtlasNames_.push_back(name);
            residentImagePaths_.push_back(atlas->getImagePath());
        }
    }
    if (snapshot_.empty()) {
        // A key is a full path, a resident image path is relative to the
        // textures folder: a resident texture is one whose key contains it.
        const auto keptByResidentAtlas = [this](const std::string& key) {
            return std::any_of(residentImagePaths_.begin(), residentImagePaths_.end(),
                               [&key](const std::string& part) { return key.find(part) != std::string::npos; });
        };
        for (auto entry = textures_.begin(); entry != textures_.end();) {
            const auto next = std::next(entry);
            if (!keptByResidentAtlas(entry->first)) {
                removeTexture(entry);
            }
            entry = next;
        }
    }
    std::erase_if(atlases_, [](const auto& entry) { return !entry.second->isResident(); });
}

void GuiTextureManager::purgeUnused()
{
    for (auto entry = textures_.begin(); entry != textures_.end();) {
        const auto next = std::next(entry);
        if (entry->second.use_count() == 1) {
            removeTexture(entry);
        }
        entry = next;
    }
}

void GuiTextureManager::dump() const
{
    orlet::OlLogger::info("texture count %d", static_cast<int>(textures_.size()));
    for (const auto& entry : textures_) {
        orlet::OlLogger::info(" texture : %s", entry.first.c_str());
    }
    orlet::OlLogger::info("atlas count %d", static_cast<int>(atlases_.size()));
    for (const auto& [name, atlas] : atlases_) {
        orlet::OlLogger::info(" atlas : %d %s", atlas->isResident() ? 1 : 0, name.c_str());
    }
}

} // namespace tvn::gui
