/*
 * Keeps the stage's layers in one list and finds, creates or reuses them by name, page, position
 * code or picture storage. Searches run in list order and return the first match. `acquireLayer`
 * is the broadest entry: it tries the lookups that fit the story mode and falls back to creating a
 * layer or taking a free one. The same code serves two layer types, with `kCompileTimeLayer`
 * switching off textures and storage loading and adding the clean-up methods.
 */
#include "game/app/krkrz/stage/KAGLayerSet.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "game/app/krkrz/stage/KAGCharacterName.h"
#include "game/app/krkrz/stage/KAGImageLoadRequest.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagLayerCodes.h"
#include "game/app/krkrz/stage/KagStageServices.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"

namespace mirel::app::krkrz {
namespace {

bool isEmptyName(const char* name)
{
    return name == nullptr || *name == '\0';
}

template <class T>
bool isBackPicture(const T& layer)
{
    return layer.kind() == kPictureLayerKind && layer.isBack();
}

} // namespace

template <class T>
std::shared_ptr<ComponentTexture> KAGLayerSet<T>::findTexture(const char* imageName) const
{
    // The other branch is discarded for compile-time layers, so such a type needs no image or
    // texture methods.
    if constexpr (kCompileTimeLayer<T>) {
        (void)imageName;
        return {};
    } else {
        if (isEmptyName(imageName)) {
            return {};
        }
        for (const std::shared_ptr<T>& layer : layers_) {
            for (const std::int32_t index : {0, 1}) {
                if (layer->getImageName(index) != imageName) {
                    continue;
                }
                // Recoloured silhouettes are private to their layer.
                std::shared_ptr<ComponentTexture> texture = layer->getTexture(index);
                if (texture && !texture->isPrivate) {
                    return texture;
                }
            }
        }
        return {};
    }
}

template <class T>
std::shared_ptr<T> KAGLayerSet<T>::createLayer(const char* storage, std::int32_t kind, const char* name)
{
    auto layer = std::make_shared<T>(kind, name);
    KAGImageLoadRequest request;
    // Compile-time layers get no storage, so their request names no picture.
    request.storage = kCompileTimeLayer<T> ? nullptr : storage;
    layer->loadFromRequest(this, request);
    // The layer is listed here only after loading, so a search of the set made during
    // `loadFromRequest` does not meet the new layer through this call.
    addLayer(layer);
    return layer;
}

template <class T>
std::shared_ptr<T> KAGLayerSet<T>::createBackLayer(const char* name)
{
    std::shared_ptr<T> layer = createLayer(nullptr, kPictureLayerKind, name);
    // The back page must be set before the layer is handed out, because the back-page searches
    // test `isBack`.
    layer->putOnBackPage();
    return layer;
}

template <class T>
void KAGLayerSet<T>::addLayer(const std::shared_ptr<T>& layer)
{
    if (!layer) {
        return;
    }
    layers_.push_back(layer);
}

template <class T>
void KAGLayerSet<T>::removeLayer(const std::shared_ptr<T>& layer)
{
    if (!layer) {
        return;
    }
    if (const auto listed = std::find(layers_.begin(), layers_.end(), layer); listed != layers_.end()) {
        layers_.erase(listed);
    }
}

template <class T>
void KAGLayerSet<T>::clear()
{
    layers_.clear();
}

template <class T>
std::shared_ptr<T> KAGLayerSet<T>::findLayer(const char* name, std::int32_t page, bool skipDead) const
{
    const char* wanted = name != nullptr ? name : "";
    const bool passOverDead = kCompileTimeLayer<T> || skipDead;
    for (const std::shared_ptr<T>& layer : layers_) {
        // The page is compared with `isBack` as a number, so 0 means fore, 1 means back and any
        // other value matches nothing. A null name is looked up as the empty name.
        if (layer->name() == wanted && static_cast<std::int32_t>(layer->isBack()) == page &&
            !(passOverDead && layer->isDead())) {
            return layer;
        }
    }
    return {};
}

template <class T>
std::shared_ptr<T> KAGLayerSet<T>::findBackLayer(const char* name) const
{
    // Back layers can exist under the empty name, but they are never returned here; `findLayer`
    // would match them.
    if (isEmptyName(name)) {
        return {};
    }
    return findLayer(name, kBackPage, true);
}

template <class T>
std::shared_ptr<T> KAGLayerSet<T>::findBackLayerAt(std::uint16_t code) const
{
    return findBackLayer(positionLayerName(code));
}

template <class T>
std::shared_ptr<T> KAGLayerSet<T>::findBackPictureByStorage(const char* text, bool allowContains) const
{
    const std::string wanted = text != nullptr ? text : "";
    for (const std::shared_ptr<T>& layer : layers_) {
        if (isBackPicture(*layer) && layer->storage() == wanted) {
            return layer;
        }
    }
    // The looser search starts only after the whole list had no exact match, so an exact match
    // late in the list beats a partial one near the front. An empty text is contained in every
    // storage and would match the first back picture.
    if (allowContains) {
        for (const std::shared_ptr<T>& layer : layers_) {
            if (isBackPicture(*layer) && layer->storage().find(wanted) != std::string::npos) {
                return layer;
            }
        }
    }
    return {};
}

template <class T>
std::shared_ptr<T> KAGLayerSet<T>::findBackLayerByCharacter(const char* storage) const
{
    const std::string character = getCharacterName(storage);
    // Stops here because an empty name would match any back picture in the contains search.
    if (character.empty()) {
        return {};
    }
    return findBackPictureByStorage(character.c_str(), true);
}

template <class T>
std::shared_ptr<T> KAGLayerSet<T>::createNamedBackLayer(const char* name, std::uint16_t code)
{
    if (!isEmptyName(name)) {
        return createBackLayer(name);
    }
    if (code == 0) {
        return allocFreeLayer();
    }
    // A code without a position name gives a back layer with the empty name.
    return createBackLayer(positionLayerName(code));
}

// Walks the free layer codes in order and takes the first one that neither page is using. A code
// whose fore layer is unreleased is skipped; otherwise a missing back layer is created, a released
// one is reused, and an unreleased one moves the search on. When every code is in use the result
// is null, which also reaches callers through `acquireLayer` and `createNamedBackLayer`.
template <class T>
std::shared_ptr<T> KAGLayerSet<T>::allocFreeLayer()
{
    const auto& codes = freeLayerCodes();
    for (std::size_t index = 0; index < kFreeLayerCodeCount; ++index) {
        const char* code = codes[index].c_str();
        const std::shared_ptr<T> fore = findLayer(code, kForePage, true);
        if (fore && !fore->isReleased()) {
            continue;
        }
        const std::shared_ptr<T> back = findLayer(code, kBackPage, true);
        if (!back) {
            return createBackLayer(code);
        }
        if (back->isReleased()) {
            // Claims the layer; left released, it would be handed out again by the next call.
            back->setReleased(false);
            return back;
        }
    }
    kagLog(400, "KAGLayerSet", 275, "failed to create free layer");
    return {};
}

template <class T>
std::shared_ptr<T> KAGLayerSet<T>::acquireLayer(std::int32_t storyMode, const KAGAttributeMap& attributes,
                                                bool allowCharacter)
{
    const KAGLayerAttributes target = getLayerAttributes(attributes);
    // An existing back layer with the requested name wins in every story mode.
    if (std::shared_ptr<T> named = findBackLayer(target.layer)) {
        return named;
    }
    if (storyMode == 0) {
        // In mode 0 the position alone decides from here on: the layer name that found nothing is
        // not used again, and a code of 0 falls back to the position 'c'.
        const char* name = target.code != 0 ? positionLayerName(target.code) : positionLayerName('c');
        if (std::shared_ptr<T> existing = findBackLayer(name)) {
            return existing;
        }
        return createBackLayer(name);
    }
    if (storyMode == 1) {
        const std::shared_ptr<T> atPosition = target.code != 0 ? findBackLayerAt(target.code) : nullptr;
        if (atPosition) {
            // The same character stays on its layer; another one at that
            // position gets a free layer.
            const std::string character = getCharacterName(target.storage);
            // A storage without a character name never counts as the same character, so it goes to
            // a free layer even if the position shows that very picture.
            if (!character.empty() && atPosition->storage().find(character) != std::string::npos) {
                return atPosition;
            }
            return allocFreeLayer();
        }
        // With the position empty or not given, a back picture already showing this storage is
        // reused, then one of the same character if allowed. `kBlackStorage` skips both searches
        // and so gets a layer by name or code.
        if (target.storage != nullptr && std::strcmp(target.storage, kBlackStorage) != 0) {
            if (std::shared_ptr<T> byStorage = findBackPictureByStorage(target.storage, false)) {
                return byStorage;
            }
            if (allowCharacter) {
                if (std::shared_ptr<T> byCharacter = findBackLayerByCharacter(target.storage)) {
                    return byCharacter;
                }
            }
        }
    }
    // Reached in modes other than 0 when nothing matched. A layer name takes priority over the
    // code, and with neither a free layer is taken.
    return createNamedBackLayer(target.layer, target.code);
}

template <class T>
void KAGLayerSet<T>::clearPageLayers(std::int32_t page) requires kCompileTimeLayer<T>
{
    for (auto it = layers_.begin(); it != layers_.end();) {
        // The iterator steps on before `removeLayer` erases the element, which would invalidate
        // it. The copied pointer keeps the layer alive through the removal.
        const std::shared_ptr<T> layer = *it++;
        const std::uint16_t code = layer->positionCode();
        // Picture layers at these four position codes survive the clearing, as do other kinds and
        // the other page.
        const bool kept = code == 'a' || code == 'h' || code == 'n' || code == 's';
        if (layer->kind() == kPictureLayerKind && static_cast<std::int32_t>(layer->isBack()) == page && !kept) {
            removeLayer(layer);
        }
    }
}

template <class T>
void KAGLayerSet<T>::removeDeadLayers() requires kCompileTimeLayer<T>
{
    // Dead layers stay listed until this runs; for these types `findLayer` passes over them
    // meanwhile, whatever `skipDead` says.
    layers_.remove_if([](const std::shared_ptr<T>& layer) { return layer->isDead(); });
}

// The member definitions are in this source file, so a further layer type needs its own line here
// to link. Members with a `requires` clause are instantiated only for types that satisfy it.
template class KAGLayerSet<KAGLayer>;
template class KAGLayerSet<KAGLayerStateBuilder>;

} // namespace mirel::app::krkrz
