#include "tvn/gui/GuiTextureManager.h"

#include <algorithm>

#include "../manager/GuiFrameSteps.h"
#include "../manager/GuiTeardownLog.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/GuiSystem.h"

namespace tvn::gui {

GuiTextureManager::GuiTextureManager(GuiManager& /*manager*/) {}

GuiTextureManager::~GuiTextureManager()
{
    noteTeardown("GuiTextureManager");
}

void GuiTextureManager::addTexture(std::string name, std::int64_t bytes)
{
    textures_.push_back(std::make_shared<Texture>(Texture{std::move(name), bytes}));
    totalBytes_ += bytes;
}

void GuiTextureManager::addAtlas(std::string name, bool resident, std::vector<std::string> textureNames)
{
    atlases_.push_back({std::move(name), resident, std::move(textureNames)});
}

bool GuiTextureManager::hasTexture(const std::string& name) const
{
    return std::any_of(textures_.begin(), textures_.end(), [&](const auto& t) { return t->name == name; });
}

bool GuiTextureManager::hasAtlas(const std::string& name) const
{
    return std::any_of(atlases_.begin(), atlases_.end(), [&](const Atlas& a) { return a.name == name; });
}

void GuiTextureManager::snapshotTextures()
{
    snapshot_.insert(snapshot_.end(), textures_.begin(), textures_.end());
}

void GuiTextureManager::unloadAll()
{
    residentAtlasNames_.clear();
    residentTextureNames_.clear();
    if (snapshot_.empty()) {
        textures_.clear();
    }
    atlases_.clear();
    totalBytes_ = 0;
}

bool GuiTextureManager::keptByResidentAtlas(const Texture& texture) const
{
    // A texture's name is its full path; an atlas names its textures short.
    return std::any_of(residentTextureNames_.begin(), residentTextureNames_.end(),
                       [&](const std::string& part) { return texture.name.find(part) != std::string::npos; });
}

void GuiTextureManager::unloadNonResident()
{
    residentAtlasNames_.clear();
    residentTextureNames_.clear();
    for (const Atlas& atlas : atlases_) {
        if (atlas.resident) {
            residentAtlasNames_.push_back(atlas.name);
            residentTextureNames_.insert(residentTextureNames_.end(), atlas.textureNames.begin(),
                                         atlas.textureNames.end());
        }
    }
    if (snapshot_.empty()) {
        if (residentAtlasNames_.empty()) {
            textures_.clear();
            totalBytes_ = 0;
        } else {
            std::erase_if(textures_, [&](const std::shared_ptr<Texture>& texture) {
                if (keptByResidentAtlas(*texture)) {
                    return false;
                }
                totalBytes_ -= texture->bytes;
                return true;
            });
        }
    }
    std::erase_if(atlases_, [](const Atlas& atlas) { return !atlas.resident; });
}

void GuiTextureManager::applyPendingReload()
{
    noteFrameStep("texture.applyPendingReload");
    // Without a GUI system (a manager made on its own) no work is queued.
    const GuiSystem* system = GuiSystem::instance();
    if (!reloadRequested_ || (system != nullptr && (system->hasPendingTasks(0) || system->hasPendingTasks(1)))) {
        return;
    }
    ++reloads_;
    reloadRequested_ = false;
}

void GuiTextureManager::dump() const
{
    orlet::OlLogger::info("texture count %d", static_cast<int>(textures_.size()));
    for (const auto& texture : textures_) {
        orlet::OlLogger::info(" texture : %s", texture->name.c_str());
    }
    orlet::OlLogger::info("atlas count %d", static_cast<int>(atlases_.size()));
    for (const Atlas& atlas : atlases_) {
        orlet::OlLogger::info(" atlas : %d %s", atlas.resident ? 1 : 0, atlas.name.c_str());
    }
}

} // namespace tvn::gui
