#pragma once
// Pending image loads of a layer: a request at the resource service, polled
// every frame until the loader has the picture and the receiver takes it.
#include <cstdint>
#include <string>

namespace mirel::app::krkrz {

// Receives a loaded picture: RGBA8 pixels, their size, the loader's scale
// and its two flag bits as options. True when the picture was taken; false
// leaves it with the loader, to be offered again at the next poll.
class ILoadDelegate {
public:
    virtual bool deliver(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                         std::int32_t height, float scale, std::uint8_t options) = 0;
    virtual ~ILoadDelegate() = default;
};

class KAGLayerLoadImpl : public ILoadDelegate {
public:
    KAGLayerLoadImpl() = default;
    KAGLayerLoadImpl(const KAGLayerLoadImpl&) = delete;
    KAGLayerLoadImpl& operator=(const KAGLayerLoadImpl&) = delete;
    // A pending request is logged ("unload %d") and dropped.
    ~KAGLayerLoadImpl() override;

    // Drops the picture.
    bool deliver(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                 std::int32_t height, float scale, std::uint8_t options) override;

    // Offers a finished picture to `deliver`; nothing while none is pending
    // or the loader is not done. A load the loader finished without data is
    // logged ("load failed %d %s") and ends like a request that could not be
    // made: finished, with request id 0.
    void poll();

    const std::string& filename() const { return filename_; }
    std::int32_t requestId() const { return requestid_; }
    bool finished() const { return finished_; }

protected:
    // Requests `name` + ".webp", dropping a request still pending.
    void request(const char* name);

private:
    void dropRequest();

    std::string filename_;
    std::int32_t requestid_ = 0;
    bool finished_ = false;
};

// The image load of a layer: delivers the picture to a member function of
// the layer that owns it.
template <class Layer>
class KAGImageLoadDelegate : public KAGLayerLoadImpl {
public:
    using Callback = bool (Layer::*)(const char* name, std::int32_t format, const std::uint8_t* pixels,
                                     std::int32_t width, std::int32_t height, float scale, std::uint8_t options);

    explicit KAGImageLoadDelegate(Layer* layer) : layer_(layer) {}

    void setCallback(Callback callback) { callback_ = callback; }

    // Records the picture as seen in the game data, then requests it.
    void requestImage(const char* name);

    bool deliver(const char* name, std::int32_t format, const std::uint8_t* pixels, std::int32_t width,
                 std::int32_t height, float scale, std::uint8_t options) override
    {
        if (callback_ == nullptr) {
            return false;
        }
        return (layer_->*callback_)(name, format, pixels, width, height, scale, options);
    }

private:
    Layer* layer_;
    Callback callback_ = nullptr;
};

// Marks a picture as opened in the game's picture data, when there is one.
void recordPictureOpened(const char* name);

template <class Layer>
void KAGImageLoadDelegate<Layer>::requestImage(const char* name)
{
    recordPictureOpened(name);
    request(name);
}

} // namespace mirel::app::krkrz
