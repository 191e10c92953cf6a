#pragma once
// Layer access of the `Kag` module: how tag handlers and the shrine frame
// find, create, replace and remove the stage's layers without reaching into
// the KAG service's state manager themselves. Every lookup answers an empty
// reference when nothing matches and never returns a dead layer unless it
// says so. Page keys: 0 fore, 1 back.
//
// The stage resets' layer operations (`clearAllMovers`, `stopAllHaze`,
// `removeSuperposeLayers`) and the play-mode test are declared in Kag.h;
// all of them live in Kag_layers.cpp.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/base/KAGAttributes.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"

namespace mirel::app::krkrz {

class KAGLayer;

namespace Kag {

using LayerRef = std::shared_ptr<KAGLayer>;
using LayerList = std::vector<LayerRef>;

// ---- Lookups ----

// The live layer `code` of `page`; "base" is that page's base layer.
LayerRef getLayer(const std::string& code, std::int32_t page);
LayerRef getLayerCstr(const char* code, std::int32_t page);
// The live back-page layer `code`; null or "base" gives the back base layer.
LayerRef getLayerByName(const char* code);
// The image layer of `page` showing the character of `storage`: a layer
// whose file is the character key, else one whose file contains it.
LayerRef findLayer(const std::string& storage, std::int32_t page);
// The layer of `category` on `page` whose file equals `storage`, else whose
// file contains it; an error line when there is none.
LayerRef getLayerByStorage(const std::string& storage, std::int32_t category, std::int32_t page);
// The first live front overlay layer (category 5) named exactly `code`.
LayerRef findFrontLayerByName(const std::string& code);
// The layer a tag addresses by its "layer", "pos" and "storage".
LayerRef getTargetLayer(std::int32_t page, const KAGAttributeMap& attributes);
// Every back-page image layer, dead ones included, in set order.
LayerList getAllLayers();
// The image layers of `page` in set order. Selector 0 leaves out dead
// layers, 1 also those placed at 'a', 'h', 'n' or 's'; any other takes all.
LayerList getLayersOfPage(std::int32_t page, std::int32_t selector);

// ---- Creation and removal ----

// A new invisible back-page image layer `code` without a picture.
LayerRef createLayer(const std::string& code);
// A new invisible back-page base layer (category 0, "base").
LayerRef createBaseLayer();
void addLayer(const LayerRef& layer);
// Takes the layer out of the set; a removed page base is succeeded at once
// by a fresh "base" (invisible when it is the back page's).
void removeLayer(const LayerRef& layer);
// `layer` becomes the front base; the previous one retires as a dead base
// that stays shown until its successor can be.
void setBaseLayer(const LayerRef& layer);
// A new base layer loading `storage` with `options` (its storage is
// replaced) becomes the front base through `setBaseLayer`.
LayerRef replaceBaseLayer(const char* storage, KAGImageLoadRequest options);
// Removes every layer of `category` on `page` except those placed at 'a',
// 'h', 'n' or 's'; category 0 leaves a fresh "base" as the page's base.
void clearLayersOfKind(std::int32_t category, std::int32_t page);
// The page's noise layer, made when it has none.
LayerRef getNoiseLayer(bool back);
// Always a new haze layer.
LayerRef getHazeLayer(bool back);

// ---- Free layer codes ----

// The first of the codes "0" to "39" from `index` on that neither page
// uses for a live layer (a released layer counts as free); `index` is left
// one past it. When none is left, an error line and the empty code.
std::string allocFreeLayer(std::size_t& index);
// `count` codes from index 0 on; the list stops after the first empty one.
std::vector<std::string> allocFreeLayers(std::size_t count);

// Writes every layer of the set at info level.
void dumpLayers();

} // namespace Kag
} // namespace mirel::app::krkrz
