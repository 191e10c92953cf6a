// Turning texture files into textures:
//   - loadTextureFile: a loader's probe, read and decode, then the creation
//     task that uploads on the GL thread
//   - createMemoryTexture: an image already in memory, at once
//   - reloadTextures / applyPendingReload: files whose best scale or variant
//     changed, read again on the GL thread
#include "GuiTextureManager.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "GuiTextureManager_local.h"
#include "TextureDecoding.h"
#include "TexturePath.h"
#include "orlet/OlLogger.h"
#include "../file/GuiFileAccess.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/IGuiSystem.h"
#include "../base/GuiPendingTasks.h"

namespace tvn::gui {

namespace {

// Texture files are read with their bytes aligned for the decoders.
constexpr std::size_t kReloadFileAlignment = 16;

orlet::dw::OlRefPtr<orlet::dw::OlTexture> uploadDecodedPixels(const ImageDecoderBase& decoder)
{
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture;
    orlet::dw::OlTexture::create(texture, decoder.getFormat(), decoder.getWidth(), decoder.getHeight(),
                                 decoder.getPixels(), orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
    return texture;
}

} // namespace

std::int32_t GuiTextureManager::loadTextureFile(const TextureLoadRequest& request,
                                                const TextureLoadCompletion& completion)
{
    const std::string& path = request.name;
    const bool convert16 = request.convert16 || convert16Default_.load();
    const bool clearAlphaZero = request.clearAlphaZero;
    const TextureNameContext context = textureNameContextOf(owner_);
    const auto fail = [&completion](const char* format, const std::string& shown) {
        orlet::OlLogger::warn(format, shown.c_str());
        completion(0);
        return -1;
    };

    IGuiSystem* system = IGuiSystem::getSingleton();
    if (system == nullptr) {
        // Nothing would ever run the upload.
        return fail("texture is load failed: <%s>", path);
    }

    TextureFileProbe probe;
    bool found = false;
    if (context.languageIndex != 0 && !request.noLocalize) {
        const std::string localised = localisedTextureName(path, context);
        found = !localised.empty() && probeTextureFile(probe, localised, context);
    }
    if (!found) {
        probe = TextureFileProbe();
        found = probeTextureFile(probe, path, context);
    }
    if (!found) {
        if (request.logMissing) {
            orlet::OlLogger::warn("can not open texture file: <%s>", probe.path.c_str());
        }
        completion(0);
        return -1;
    }

    const std::uint8_t kind = textureKindFromExtension(probe.path);
    GuiFileBuffer* buffer = probe.buffer.get();
    if (kind == GuiTexture::kNotLoaded || buffer == nullptr || buffer->data() == nullptr || buffer->isBusy()) {
        return fail("texture is load failed: <%s>", probe.path);
    }
    TextureDecodeOptions options;
    options.halfSize = halfSize_.load();
    options.clearAlphaZero = clearAlphaZero;
    options.convert16 = convert16;
    buffer->setBusy(true);
    std::unique_ptr<ImageDecoderBase> decoded =
        decodeTexture(kind, reinterpret_cast<const std::uint8_t*>(buffer->data()), buffer->size(), options);
    buffer->setBusy(false);
    probe.buffer.reset();
    if (!decoded) {
        // A decoder that refused its data has nothing to upload.
        return fail("texture is load failed: <%s>", probe.path);
    }

    // std::function wants a copyable task; the shared decoder is deleted with
    // the task, whether it ran or a flush cancelled it.
    std::shared_ptr<ImageDecoderBase> decoder = std::move(decoded);
    auto createTextureTask = [this, decoder, texture = request.texture, filePath = probe.path, scale = probe.scale,
                              variant = probe.variant, kind, convert16, clearAlphaZero, completion]() mutable {
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> uploaded = uploadDecodedPixels(*decoder);
        const std::int32_t format = decoder->getFormat();
        // The pixels are on the GPU now; a frame may run many of these tasks.
        decoder.reset();
        if (!uploaded) {
            orlet::OlLogger::warn("texture is load failed: <%s>", filePath.c_str());
            completion(0);
            return;
        }
        texture->install(std::move(uploaded), format, filePath, scale, variant, kind, convert16, clearAlphaZero);
        const std::int64_t bytes = texture->getDataSize();
        addBytes(bytes);
        completion(bytes);
    };
    const std::uint32_t key = system->postTask(0, std::move(createTextureTask));
    // Key 0 for a task that is not empty: this thread owns queue 0 and the
    // task has run already.
    return static_cast<std::int32_t>(key);
}

std::shared_ptr<GuiTexture> GuiTextureManager::createMemoryTexture(std::int32_t type, const char* name,
                                                                   const void* bytes, std::size_t count, bool convert16,
                                                                   bool clearAlphaZero)
{
    const std::string_view shownName = name != nullptr ? name : "";
    std::string key;
    if (!joinTexturePath(key, {"tvn_mem_tex_", shownName})) {
        orlet::OlLogger::warn("texture is load failed: <tvn_mem_tex_%.*s>", static_cast<int>(shownName.size()),
                              shownName.data());
        return nullptr;
    }
    if (const auto cached = textures_.find(key); cached != textures_.end()) {
        return cached->second;
    }
    const std::uint8_t kind = type == 2 ? GuiTexture::kPng : type == 3 ? GuiTexture::kWebp : GuiTexture::kAvif;
    TextureDecodeOptions options;
    options.halfSize = halfSize_.load();
    options.clearAlphaZero = clearAlphaZero;
    options.convert16 = convert16;
    std::unique_ptr<ImageDecoderBase> decoder;
    if (bytes != nullptr && count > 0) {
        decoder = decodeTexture(kind, static_cast<const std::uint8_t*>(bytes), count, options);
    }
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> uploaded;
    if (decoder) {
        uploaded = uploadDecodedPixels(*decoder);
    }
    if (!uploaded) {
        orlet::OlLogger::warn("texture is load failed: <%s>", key.c_str());
        return nullptr;
    }
    auto texture =
        std::make_shared<GuiTexture>(key, std::string(), orlet::dw::OlRefPtr<orlet::dw::OlTexture>(), &owner_);
    texture->install(std::move(uploaded), decoder->getFormat(), std::string(), 1, 0, kind,
                     kind == GuiTexture::kPng && convert16, clearAlphaZero);
    textures_.emplace(key, texture);
    addBytes(texture->getDataSize());
    return texture;
}

void GuiTextureManager::applyPendingReload()
{
    if (!reloadPending_) {
        return;
    }
    // Creation tasks still queued were decoded for the old level; they go
    // first.
    if (detail::frameworkHasPendingTasks(0)) {
        return;
    }
    reloadTextures();
    reloadPending_ = false;
}

bool GuiTextureManager::reloadTextures()
{
    struct Reload {
        std::shared_ptr<GuiTexture> texture;
        BestTextureFile file;
    };
    const TextureNameContext context = textureNameContextOf(owner_);
    std::vector<Reload> reloads;
    for (const auto& [key, texture] : textures_) {
        // An entry still on the placeholder is either on its way (its loader
        // read the current level) or failed for good; replacing its
        // placeholder here would take bytes off the total it never added.
        if (texture->getKind() == GuiTexture::kNotLoaded) {
            continue;
        }
        BestTextureFile file = findBestFile(key, context);
        if (!file.path.empty() && (file.scale != texture->getScale() || file.variant != texture->getVariant())) {
            reloads.push_back({texture, std::move(file)});
        }
    }

    bool reloaded = false;
    for (Reload& reload : reloads) {
        GuiTexture& texture = *reload.texture;
        const std::unique_ptr<GuiFileBuffer> buffer =
            GuiFileAccess::readWholeFile(reload.file.path.c_str(), kReloadFileAlignment);
        if (!buffer || buffer->isBusy()) {
            continue;
        }
        const auto* data = reinterpret_cast<const std::uint8_t*>(buffer->data());
        // The best file is always one of the decoded formats: the probe
        // tries no other extension.
        const std::uint8_t kind = textureKindFromExtension(reload.file.path);
        TextureDecodeOptions options;
        options.halfSize = halfSize_.load();
        options.clearAlphaZero = texture.isClearAlphaZero();
        options.convert16 = texture.isConvert16();
        const std::unique_ptr<ImageDecoderBase> decoder =
            kind != GuiTexture::kNotLoaded ? decodeTexture(kind, data, buffer->size(), options) : nullptr;
        if (!decoder) {
            continue;
        }
        orlet::dw::OlRefPtr<orlet::dw::OlTexture> uploaded = uploadDecodedPixels(*decoder);
        const std::int32_t format = decoder->getFormat();
        if (!uploaded) {
            continue;
        }
        addBytes(-texture.getDataSize());
        texture.install(std::move(uploaded), format, std::move(reload.file.path), reload.file.scale,
                        reload.file.variant, kind, texture.isConvert16(), texture.isClearAlphaZero());
        addBytes(texture.getDataSize());
        reloaded = true;
    }
    return reloaded;
}

} // namespace tvn::gui
