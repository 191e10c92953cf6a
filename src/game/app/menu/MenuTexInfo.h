#pragma once
// One scene thumbnail: a picture the owner menu asks for by name, loaded
// through the game's resource loader, made into a texture and shown in the
// "img_thumb" image node of the owner's node. The owner sets the load
// request to ask for the picture and the release request (with the load
// request clear) to give it back; update steps the loading on the main
// thread every frame. One object is reused for whatever scene its owner
// shows next.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orlet/OlDwResource.h"
#include "orlet/OlMemory.h"
#include "orlet/OlTexture.h"

namespace tvn::gui {
class GuiNode;
}

namespace mirel::app::loader {
struct FileImage;
}

namespace mirel::app::menu {

class MenuTexInfo : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    static constexpr std::int32_t kIdle = 0;
    static constexpr std::int32_t kLoading = 1;
    static constexpr std::int32_t kReleasing = 2;

    MenuTexInfo() = default;
    virtual ~MenuTexInfo();

    // The owner node and the picture's name (its extension dropped). False,
    // changing nothing, for the owner and name already held; otherwise both
    // requests are cleared. The picture held is not touched.
    bool setTarget(tvn::gui::GuiNode* owner, const std::string& name);
    // The load machine, repeated until a pass changes nothing. Main thread.
    void update();
    // Gives the loader's picture back and forgets everything: texture,
    // pixels, name, owner, requests; idle.
    void reset();

    // Any thread.
    void setLoadRequest(bool on) { loadRequest_.store(on ? 1 : 0); }
    void setReleaseRequest(bool on) { releaseRequest_.store(on ? 1 : 0); }
    bool loadRequested() const { return loadRequest_.load() != 0; }
    bool releaseRequested() const { return releaseRequest_.load() != 0; }
    std::int32_t state() const { return state_.load(); }

    // Main thread.
    bool holdsPicture() const { return resource_ != nullptr; }
    const std::string& name() const { return name_; }
    const orlet::dw::OlRefPtr<orlet::dw::OlTexture>& texture() const { return texture_; }
    std::int32_t width() const { return width_; }
    std::int32_t height() const { return height_; }

private:
    void step();
    void stepIdle();
    void stepLoading();
    void stepReleasing();
    void buildTexture();
    void freePixels();

    // Read and written on the main thread only, as the loader's entries are
    // shared pointers; the fields the owner may touch from elsewhere are the
    // atomics below.
    std::shared_ptr<loader::FileImage> resource_;
    orlet::dw::OlRefPtr<orlet::dw::OlTexture> texture_;
    std::atomic<std::int32_t> handle_{0};
    std::vector<std::uint8_t> pixels_;
    std::int32_t width_ = 0;
    std::int32_t height_ = 0;
    std::atomic<std::int32_t> state_{kIdle};
    std::atomic<std::int32_t> loadRequest_{0};
    std::atomic<std::int32_t> releaseRequest_{0};
    std::string name_;
    tvn::gui::GuiNode* owner_ = nullptr;
};

} // namespace mirel::app::menu
