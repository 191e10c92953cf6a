#pragma once
// The layer state of the KAG stage: the layer set, the base layer of each
// page, the story mode and the lookups, clears, releases and page copies that
// scenario tags perform. The runtime instance (`KAGLayer`) is held by the KAG
// service; the compile-time instance (`KAGLayerStateBuilder`) by each track
// builder, which replays the same tags while a script compiles.
//
// Every page always has a base layer (kind 0, "base"): removing one makes its
// successor at once, and the name "base" in a lookup means that page's base
// layer, never a search of the set. Page keys: 0 fore, 1 back.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGColorCondition.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"

namespace mirel::app::krkrz {

template <class T>
class KAGStateManager {
public:
    using Filter = std::function<bool(T*)>;
    using OnRemove = std::function<void(T*)>;

    KAGStateManager();
    KAGStateManager(const KAGStateManager&) = delete;
    KAGStateManager& operator=(const KAGStateManager&) = delete;

    ColorConditionState& colorCondition() { return colorcondition_; }
    const ColorConditionState& colorCondition() const { return colorcondition_; }
    const std::shared_ptr<KAGLayerSet<T>>& layerSet() const { return layerset_; }
    const std::shared_ptr<T>& foreBase() const { return forebase_; }
    const std::shared_ptr<T>& backBase() const { return backbase_; }
    // A new page base (already in the set) takes over; the old one stays in
    // the set, retired, until the dead layers are purged.
    void setForeBase(std::shared_ptr<T> layer) { forebase_ = std::move(layer); }
    void setBackBase(std::shared_ptr<T> layer) { backbase_ = std::move(layer); }
    // Empties the layer set; fresh page bases are made in it, as at
    // construction, so that the next play draws what it loads into "base".
    void clearLayers();

    // Lookups. The compile-time instance always passes over dead layers.
    std::shared_ptr<T> getLayer(const char* name, std::int32_t page, bool skipDead = true) const;
    std::shared_ptr<T> findNamedLayer(std::int32_t page, const char* name) const;
    std::shared_ptr<T> getLayerAt(std::int32_t page, std::uint16_t code) const requires kRuntimeLayer<T>;
    // Any kind, dead layers included.
    std::shared_ptr<T> findLayerByStorage(const char* storage, std::int32_t page) const requires kRuntimeLayer<T>;
    std::shared_ptr<T> findPictureLayerByStorage(const char* text, std::int32_t page, bool allowContains) const;
    std::shared_ptr<T> findLayerByCharacter(const char* storage, std::int32_t page) const;
    // The fore-page layer an image tag writes into; made when missing.
    std::shared_ptr<T> getImageLayer(const char* name, const char* storage);
    // The layer a stage or move tag addresses by "layer", "pos" or "storage".
    std::shared_ptr<T> getTagLayer(std::int32_t page, const char* name, std::uint16_t code,
                                   const char* storage) const requires kRuntimeLayer<T>;
    // The page's picture layers in set order. Mode 0 leaves out dead layers,
    // mode 1 also those at 'a', 'h', 'n' and 's'; any other mode none.
    std::vector<std::shared_ptr<T>> getLiveLayers(std::int32_t page, std::int32_t mode) const;
    // Whether the layer's position code matches a position word; an empty
    // word matches every layer.
    static bool parseAlign(const std::string& word, const T& layer);

    // Removal and release.
    void removeLayer(const std::shared_ptr<T>& layer);
    void resetLayer(const char* name, std::int32_t page) requires kRuntimeLayer<T>;
    void removeLayerBothPages(const char* name) requires kRuntimeLayer<T>;
    void removeBackLayer(const char* name);
    // 'a' empties the back page, 'b' renews its base layer, any other code
    // removes the back picture layers at that code.
    void clearBackLayersAt(std::uint16_t code) requires kRuntimeLayer<T>;
    void releaseLayer(const char* name);
    void releaseLayersAt(std::uint16_t code) requires kRuntimeLayer<T>;
    // Releases the fore picture layers and removes the back ones, except at
    // the codes 'a', 'h', 'n' and an unreleased back "superpose". A filter
    // that returns false keeps a back layer and leaves a fore layer alone.
    void clearAll(const Filter& filter = {}, const OnRemove& onRemove = {});

    // Copies one fore layer onto the back layer of the same name (made when
    // missing); empty when there is no such fore layer.
    std::shared_ptr<T> backlayLayer(const char* name, bool withMover, bool placementFirst);

    // Tag operations of the runtime stage.
    void clearLayerNoTrans(const KAGAttributeMap& attributes) requires kRuntimeLayer<T>;
    void backlay(const KAGAttributeMap& attributes, bool cloneMover) requires kRuntimeLayer<T>;
    // The attributes that reload the back base layer's image in place.
    KAGAttributeMap redraw(const KAGAttributeMap& attributes) const requires kRuntimeLayer<T>;
    // The `find` tag: remembers the name of the one picture layer showing
    // the storage in `foundlayer_`.
    void findLayerNoByStorage(const KAGAttributeMap& attributes) requires kRuntimeLayer<T>;

    // The compile-time twin's own operations.
    std::shared_ptr<T> newBackBaseLayer() requires kCompileTimeLayer<T>;
    std::shared_ptr<T> newBackLayer(const char* name) requires kCompileTimeLayer<T>;
    // Null or "base" gives the back base layer.
    std::shared_ptr<T> findBackLayer(const char* name) const requires kCompileTimeLayer<T>;
    std::shared_ptr<T> findBackLayerByStorage(const char* storage) const requires kCompileTimeLayer<T>;
    void removeBackPictureLayers() requires kCompileTimeLayer<T>;
    void releaseForePictureLayers() requires kCompileTimeLayer<T>;
    std::vector<std::shared_ptr<T>> getBackLayers() const requires kCompileTimeLayer<T>;
    std::shared_ptr<T> findMoveLayer(std::int32_t page, const char* storage) const requires kCompileTimeLayer<T>;
    // The next free layer code from `index` on, leaving `index` one past it;
    // the empty text, with an error line, when none is left. Nothing is
    // created or changed.
    std::string getFreeLayerCode(std::size_t& index) const requires kCompileTimeLayer<T>;
    // Up to `count` codes; when they run out the list ends with one empty
    // text (one error line).
    std::vector<std::string> getFreeLayerCodes(std::size_t count) const requires kCompileTimeLayer<T>;

    // 0 after `setmirelmode`, 1 after `setondrelmode`.
    std::int32_t storymode_ = 0;
    // The "mode" of the last `setblendmode`.
    std::uint8_t blendmode_ = 0;
    // Set by the haze tag, consumed by `transex`.
    bool pendingclear_ = false;
    // The name the last `find` tag found; "&no" addresses it.
    std::string foundlayer_;

private:
    std::shared_ptr<T> makeBaseLayer(bool back);
    std::shared_ptr<T> baseOrLayer(const char* name, std::int32_t page) const;
    std::shared_ptr<T> storageMatch(const char* storage, std::int32_t page) const;
    // By the story mode: the centre layer (0), or the layer showing the
    // storage or its character (1).
    std::shared_ptr<T> storyModeFallback(std::int32_t page, const char* storage) const;
    // The bodies of operations that only one instance offers, so that the
    // other operations can share them.
    void clearBackAt(std::uint16_t code);
    std::string nextFreeLayerCode(std::size_t& index) const;
    void removeBackPicturesAt(std::uint16_t code);
    void releaseForePicturesAt(std::uint16_t code);

    ColorConditionState colorcondition_;
    std::shared_ptr<KAGLayerSet<T>> layerset_;
    std::shared_ptr<T> forebase_;
    std::shared_ptr<T> backbase_;
};

} // namespace mirel::app::krkrz
