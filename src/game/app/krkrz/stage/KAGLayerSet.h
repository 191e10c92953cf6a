#pragma once
// Every layer of one state manager, in creation order: the runtime set of
// `KAGLayer`s and the compile-time set of `KAGLayerStateBuilder`s, which
// replays the same layer decisions while a script compiles. Lookups walk the
// list from its front, so the first match in creation order wins.
//
// Page keys: 0 the fore page (on screen), 1 the back page. A picture layer
// has kind 1; a dead layer shows the storage "dead"; a released layer stays
// in the set but its name may be taken again as a free layer.
#include <cstdint>
#include <list>
#include <memory>
#include <type_traits>

#include "game/app/krkrz/base/KAGAttributes.h"

namespace mirel::app::krkrz {

class ComponentTexture;
class KAGLayerStateBuilder;

// The compile-time instances work on `KAGLayerStateBuilder`s; some
// operations exist only there, others only at run time.
template <class T>
inline constexpr bool kCompileTimeLayer = std::is_same_v<T, KAGLayerStateBuilder>;
template <class T>
inline constexpr bool kRuntimeLayer = !kCompileTimeLayer<T>;

// Page keys (a layer's `isBack`) and the layer kinds the sets tell apart.
inline constexpr std::int32_t kForePage = 0;
inline constexpr std::int32_t kBackPage = 1;
inline constexpr std::int32_t kBaseLayerKind = 0;
inline constexpr std::int32_t kPictureLayerKind = 1;

class KAGLayerSetBase {
public:
    virtual ~KAGLayerSetBase() = default;

    // A texture another layer holds under this image name, for a loading
    // layer to share; never a private one. Empty when none.
    virtual std::shared_ptr<ComponentTexture> findTexture(const char* imageName) const = 0;
};

template <class T>
class KAGLayerSet : public KAGLayerSetBase {
public:
    std::shared_ptr<ComponentTexture> findTexture(const char* imageName) const override;

    // Storage and name may be null. The runtime layer starts loading a
    // given storage; the compile-time set ignores it.
    std::shared_ptr<T> createLayer(const char* storage, std::int32_t kind, const char* name);
    // A picture layer on the back page, not visible.
    std::shared_ptr<T> createBackLayer(const char* name);
    void addLayer(const std::shared_ptr<T>& layer);
    // Takes out this very layer; nothing happens when it is not in the set.
    void removeLayer(const std::shared_ptr<T>& layer);
    // Empties the set (the Kag module's terminate).
    void clear();

    // The compile-time set always passes over dead layers.
    std::shared_ptr<T> findLayer(const char* name, std::int32_t page, bool skipDead = true) const;
    std::shared_ptr<T> findBackLayer(const char* name) const;
    std::shared_ptr<T> findBackLayerAt(std::uint16_t code) const;
    // An exact storage match wins over a layer whose storage merely contains
    // the text, whatever their order.
    std::shared_ptr<T> findBackPictureByStorage(const char* text, bool allowContains) const;
    std::shared_ptr<T> findBackLayerByCharacter(const char* storage) const;

    std::shared_ptr<T> createNamedBackLayer(const char* name, std::uint16_t code);
    // A back layer under the first free code: one whose fore layer is absent
    // or released and whose back layer is absent (made) or released (taken
    // again). Empty, with an error line, when all forty are in use.
    std::shared_ptr<T> allocFreeLayer();
    // The back-page layer a load tag writes into, for story mode 0 (position
    // layers) or 1 (a character stays on its layer). May be empty.
    std::shared_ptr<T> acquireLayer(std::int32_t storyMode, const KAGAttributeMap& attributes, bool allowCharacter);

    // Removes the page's picture layers except those at the position codes
    // 'a', 'h', 'n' and 's'.
    void clearPageLayers(std::int32_t page) requires kCompileTimeLayer<T>;
    // Removes every dead layer in one pass over the set.
    void removeDeadLayers() requires kCompileTimeLayer<T>;

    const std::list<std::shared_ptr<T>>& layers() const { return layers_; }

private:
    std::list<std::shared_ptr<T>> layers_;
};

} // namespace mirel::app::krkrz
