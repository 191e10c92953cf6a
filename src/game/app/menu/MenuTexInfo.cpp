#include "game/app/menu/MenuTexInfo.h"

#include <cstdio>
#include <cstring>

#include "game/app/loader/Loader.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/util/FileNames.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiImageNode.h"

namespace mirel::app::menu {
namespace {

constexpr const char* kThumbNodeName = "img_thumb";
constexpr const char* kThumbHint = "flowchart";
// Decoded as a picture, kept on the loaded list until released.
constexpr std::int32_t kThumbLoadFlags = 5;

} // namespace

MenuTexInfo::~MenuTexInfo()
{
    reset();
}

bool MenuTexInfo::setTarget(tvn::gui::GuiNode* owner, const std::string& name)
{
    std::string base = name.find('.') != std::string::npos ? util::removeFileExtension(name) : name;
    if (owner == owner_ && base == name_) {
        return false;
    }
    owner_ = owner;
    name_ = std::move(base);
    loadRequest_.store(0);
    releaseRequest_.store(0);
    return true;
}

void MenuTexInfo::update()
{
    for (;;) {
        const std::int32_t before = state_.load();
        step();
        if (state_.load() == before) {
            return;
        }
    }
}

void MenuTexInfo::reset()
{
    if (resource_ != nullptr) {
        if (const auto loader = loader::Loader::getInstance()) {
            loader->release(handle_.load());
        }
    }
    resource_.reset();
    handle_.store(0);
    texture_.release();
    freePixels();
    name_.clear();
    owner_ = nullptr;
    loadRequest_.store(0);
    releaseRequest_.store(0);
    state_.store(kIdle);
}

void MenuTexInfo::step()
{
    switch (state_.load()) {
    case kIdle:
        stepIdle();
        break;
    case kLoading:
        stepLoading();
        break;
    case kReleasing:
        stepReleasing();
        break;
    default:
        break;
    }
}

void MenuTexInfo::stepIdle()
{
    const auto loader = loader::Loader::getInstance();
    if (loader == nullptr) {
        return;
    }
    if (loadRequest_.load() != 0) {
        if (!name_.empty() && resource_ == nullptr) {
            char file[512];
            std::snprintf(file, sizeof file, "%s.webp", name_.c_str());
            const std::int32_t handle = loader->requestLoad(file, kThumbHint, kThumbLoadFlags);
            // A full command queue (logged by the loader) is tried again
            // next frame.
            if (handle > 0) {
                handle_.store(handle);
                state_.store(kLoading);
            }
        }
        return;
    }
    // The picture goes back only once the owner no longer asks for it.
    if (releaseRequest_.load() != 0 && resource_ != nullptr) {
        loader->release(handle_.load());
        resource_.reset();
        state_.store(kReleasing);
    }
}

void MenuTexInfo::stepLoading()
{
    const auto loader = loader::Loader::getInstance();
    if (loader == nullptr) {
        state_.store(kIdle);
        return;
    }
    // Read before the look-up: the worker lists a finished load before it
    // counts itself idle, so a load that is not listed once the loader was
    // idle never will be. Read after it, a load finished in between would
    // be given up and asked again, its first entry never released.
    const bool working = loader->hasPendingWork();
    if (const auto entry = loader->findLoaded(handle_.load())) {
        if (entry->image == nullptr) {
            // A picture the loader cannot give (missing, not decodable) ends
            // its request: the texture stays unset and the loader's entry is
            // given back; the owner's next load request tries again.
            loader->release(handle_.load());
            handle_.store(0);
            loadRequest_.store(0);
            state_.store(kIdle);
            return;
        }
        resource_ = entry->image;
        buildTexture();
        state_.store(kIdle);
        return;
    }
    if (!working) {
        state_.store(kIdle);
    }
}

void MenuTexInfo::stepReleasing()
{
    const auto loader = loader::Loader::getInstance();
    if (loader != nullptr && loader->findLoaded(handle_.load())) {
        return;
    }
    texture_.release();
    handle_.store(0);
    freePixels();
    name_.clear();
    releaseRequest_.store(0);
    state_.store(kIdle);
}

void MenuTexInfo::buildTexture()
{
    tvn::gui::GuiNode* node = MenuApi::findNode(owner_, kThumbNodeName);
    tvn::gui::IGuiImageNode* image = node != nullptr ? node->asImageFace() : nullptr;
    if (image == nullptr) {
        return;
    }
    freePixels();
    if (resource_ == nullptr) {
        return;
    }
    const auto& size = node->getSize();
    if (size[0] <= 0.0f || size[1] <= 0.0f) {
        return;
    }
    const std::int64_t bytes = std::int64_t{resource_->width} * resource_->height * 4;
    // Only a decoded picture whose pixels are all there.
    if (resource_->width <= 0 || resource_->height <= 0 || resource_->data == nullptr || bytes > resource_->size) {
        return;
    }
    pixels_.assign(resource_->data.get(), resource_->data.get() + bytes);
    width_ = resource_->width;
    height_ = resource_->height;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> made;
    orlet::dw::OlTexture::create(made, orlet::dw::kTextureRgba8888, width_, height_, pixels_.data(),
                                 orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
    texture_ = made;
    if (texture_) {
        image->setTexture(texture_, texture_->getWidth(), texture_->getHeight());
    }
}

void MenuTexInfo::freePixels()
{
    pixels_.clear();
    pixels_.shrink_to_fit();
    width_ = 0;
    height_ = 0;
}

} // namespace mirel::app::menu
