// GuiManager: the texture and atlas entry points, forwarded to the texture
// manager.
#include "GuiManager_local.h"
#include "../texture/GuiTextureManager.h"

namespace tvn::gui {

void GuiManager::setTextureOption(bool option)
{
    // Unlike the host byte setting below, this option is not kept in the settings; the texture
    // manager alone receives it.
    textureManager_->setConvert16Bit(option);
}

void GuiManager::loadTexture(orlet::dw::OlRefPtr<orlet::dw::OlTexture>& result, const char* name, std::uint32_t flags)
{
    // Only the lowest bit of `flags` is read, so 1 and 3 load alike and 2 loads like 0. The other
    // three switches are fixed for this entry point.
    const std::shared_ptr<GuiTexture> texture =
        textureManager_->loadTexture(name, (flags & 1u) != 0, false, true, false);
    // The result is overwritten in both cases: a failed load leaves an empty reference, not the
    // texture the caller held before.
    result = texture != nullptr ? texture->getTextureRef() : orlet::dw::OlRefPtr<orlet::dw::OlTexture>();
}

GuiAtlasInfo* GuiManager::loadAtlasInfo(const char* folder, const char* descriptionFile, const char* imageFile,
                                        bool loadImage)
{
    return textureManager_->loadAtlasInfo(folder, descriptionFile, imageFile, loadImage);
}

void GuiManager::unloadAtlasInfo(const char* name)
{
    textureManager_->unloadAtlasInfo(name);
}

const GuiAtlasSprite* GuiManager::findTexture(std::string* imagePath, const char* spriteName)
{
    return textureManager_->findTexture(imagePath, spriteName);
}

void GuiManager::setTextureHostByte(bool value)
{
    // The value is held twice, in the settings and in the texture manager, so it must be changed
    // through here for the two to agree.
    settings_.textureHostByte = value;
    textureManager_->setHalfSize(value);
}

std::shared_ptr<GuiTexture> GuiServices::requestTexture(const char* file, bool convert16, bool noLocalize,
                                                        bool logMissing, bool clearAlphaZero)
{
    // Here the caller chooses all four switches, and the shared pointer it gets back keeps the
    // texture object alive for as long as it is held.
    return textureManager_->requestTexture(file, convert16, noLocalize, logMissing, clearAlphaZero);
}

std::shared_ptr<GuiTexture> GuiServices::createMemoryTexture(std::int32_t kind, const char* name, const void* data,
                                                             std::size_t size, bool convert16, bool clearAlphaZero)
{
    return textureManager_->createMemoryTexture(kind, name, data, size, convert16, clearAlphaZero);
}

void GuiServices::releaseUnusedTextures()
{
    textureManager_->purgeUnused();
}

} // namespace tvn::gui
