// A picture slot's load life cycle: 0 idle, 1 the load to be asked for, 2
// waiting for the loader, 3 waiting for the loader to let the picture go.
// A load the loader finishes without a picture marks the slot failed: the
// entry shows "no data" and the slot stays idle, so the slots behind it get
// their turn and the viewer can leave.
#include <cstdio>
#include <cstring>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/loader/Loader.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuGalleryPicture.h"
#include "game/app/menu/MenuGalleryPicture_local.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"

namespace mirel::app::menu {
namespace {

constexpr const char* kLoadHint = "gallery";
// Decoded as a picture, kept on the loaded list until released.
constexpr std::int32_t kLoadFlags = 5;
constexpr const char* kLoadingImage = "20_pic_01a";
constexpr const char* kNoDataImage = "05_nodata_00a";

tvn::gui::IGuiImageNode* firstThumbnailImage(tvn::gui::GuiNode* element)
{
    tvn::gui::GuiNode* node = MenuApi::findNode(element, picturenodes::kThumbnailImage);
    return node != nullptr ? node->asImageFace() : nullptr;
}

} // namespace

MenuGalleryPicture::TexInfo::~TexInfo()
{
    clear();
}

void MenuGalleryPicture::TexInfo::step()
{
    const std::shared_ptr<loader::Loader> loader = loader::Loader::getInstance();
    switch (state) {
    case kIdle:
        if (request && id >= 0 && image == nullptr && !failed) {
            setPlaceholder(true);
            state = kToRequest;
        } else if (!request && ldhandle > 0 && loader != nullptr) {
            setPlaceholder(false);
            MIREL_LOG_INFO("unload picture: ldhandle=%d", ldhandle);
            loader->release(ldhandle);
            image.reset();
            state = kReleasing;
        }
        break;
    case kToRequest: {
        if (loader == nullptr) {
            break;
        }
        const auto row = gamedata::GameDataUtil::findPictureData(id);
        const char* stem = picture::fileName(row);
        char name[128];
        std::snprintf(name, sizeof name, full ? "%s.webp" : "thumb_%s.webp", stem);
        const std::int32_t handle = loader->requestLoad(name, kLoadHint, kLoadFlags);
        // A full command queue (logged by the loader) is tried again next
        // frame.
        if (handle > 0) {
            ldhandle = handle;
            MIREL_LOG_INFO("load picture: ldhandle=%d (%s)", ldhandle, name);
            state = kLoading;
        }
        break;
    }
    case kLoading: {
        if (loader == nullptr) {
            break;
        }
        const auto entry = loader->findLoaded(ldhandle);
        if (!entry) {
            break;
        }
        if (entry->image == nullptr || entry->image->width <= 0 || entry->image->height <= 0 ||
            std::int64_t{entry->image->width} * entry->image->height * 4 > entry->image->size) {
            MIREL_LOG_WARN("picture not loaded: ldhandle=%d", ldhandle);
            loader->release(ldhandle);
            ldhandle = 0;
            failed = true;
            setPlaceholder(false);
            state = kIdle;
            break;
        }
        image = entry->image;
        if (!full) {
            applyThumbnail();
        }
        state = kIdle;
        break;
    }
    case kReleasing:
        if (loader != nullptr && loader->findLoaded(ldhandle)) {
            break;
        }
        MIREL_LOG_INFO("unload picture finish: ldhandle=%d", ldhandle);
        texture.release();
        ldhandle = 0;
        state = kIdle;
        break;
    default:
        break;
    }
}

void MenuGalleryPicture::TexInfo::clear()
{
    if (ldhandle > 0) {
        if (const auto loader = loader::Loader::getInstance()) {
            loader->release(ldhandle);
        }
        MIREL_LOG_INFO("clear unload picture: ldhandle=%d", ldhandle);
    }
    image.reset();
    ldhandle = 0;
    if (tvn::gui::IGuiImageNode* node = firstThumbnailImage(element)) {
        node->setTexture({}, 0, 0);
    }
    texture.release();
    pixels.reset();
    width = 0;
    height = 0;
    element = nullptr;
}

void MenuGalleryPicture::TexInfo::setPlaceholder(bool loading)
{
    if (element != nullptr) {
        MenuApi::setImage(element, picturenodes::kThumbnailImage, loading ? kLoadingImage : kNoDataImage);
    }
}

void MenuGalleryPicture::TexInfo::applyThumbnail()
{
    tvn::gui::IGuiImageNode* node = firstThumbnailImage(element);
    if (node == nullptr) {
        return;
    }
    if (pixels == nullptr) {
        if (image == nullptr) {
            return;
        }
        // Kept, so the texture can be made again without a reload.
        const std::size_t bytes = static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height) * 4;
        pixels = std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
        std::memcpy(pixels.get(), image->data.get(), bytes);
        width = image->width;
        height = image->height;
    }
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> made;
    orlet::dw::OlTexture::create(made, orlet::dw::kTextureRgba8888, width, height, pixels.get(),
                                 orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
    texture = made;
    if (texture) {
        node->setTexture(texture, texture->getWidth(), texture->getHeight());
    }
}

} // namespace mirel::app::menu
