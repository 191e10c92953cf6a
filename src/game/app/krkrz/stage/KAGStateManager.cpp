/*
 * Keeps a stage's layers for two pages, fore and back, in one layer set, and holds each page's
 * base layer in a member as well. Lookups go by name, storage, character or position code and give
 * an empty pointer when nothing fits, except getImageLayer, which creates a layer. Clearing
 * differs by page: back layers leave the set at once, while fore layers are only marked released.
 * The template serves the runtime layer and the compile-time builder; the requires clauses give
 * each its own entry points over shared helpers.
 */
#include "game/app/krkrz/stage/KAGStateManager.h"

#include <cstring>

#include "game/app/krkrz/stage/KAGCharacterName.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/base/KagLayerCodes.h"
#include "game/app/krkrz/stage/KagStageServices.h"

// Sections: construction; lookups; removal and release; page copy; the
// compile-time twin's operations. The runtime stage's tag operations are in
// KAGStateManager_tags.cpp.

namespace mirel::app::krkrz {
namespace {

constexpr const char* kBaseName = "base";

bool isBaseName(const char* name)
{
    return name != nullptr && std::strcmp(name, kBaseName) == 0;
}

bool isEmptyText(const char* text)
{
    return text == nullptr || *text == '\0';
}

// The back flag is compared as a number, so page 0 is the fore page and 1 the back page; any other
// number matches no layer.
bool onPage(bool back, std::int32_t page)
{
    return static_cast<std::int32_t>(back) == page;
}

// Layers at these codes (absolute placements, haze, noise) survive clears.
bool isAnchoredCode(std::uint16_t code)
{
    return code == 'a' || code == 'h' || code == 'n';
}

} // namespace

// ---- Construction ----

template <class T>
KAGStateManager<T>::KAGStateManager()
    : layerset_(std::make_shared<KAGLayerSet<T>>()), forebase_(makeBaseLayer(false)), backbase_(makeBaseLayer(true))
{
}

// The base is created inside layerset_, so the set must exist before the constructor's
// initialisers call this. The set lists the base like any other layer, and walks over it have to
// sort it out by kind.
template <class T>
std::shared_ptr<T> KAGStateManager<T>::makeBaseLayer(bool back)
{
    std::shared_ptr<T> base = layerset_->createLayer(nullptr, kBaseLayerKind, kBaseName);
    if (back) {
        base->putOnBackPage();
    }
    return base;
}

// The old bases go with the rest of the set. Both members are renewed, or they would hold layers
// that the set no longer lists.
template <class T>
void KAGStateManager<T>::clearLayers()
{
    layerset_->clear();
    forebase_ = makeBaseLayer(false);
    backbase_ = makeBaseLayer(true);
}

// ---- Lookups ----

template <class T>
std::shared_ptr<T> KAGStateManager<T>::getLayer(const char* name, std::int32_t page, bool skipDead) const
{
    // The base comes from the members, so skipDead has no effect on it, and any page other than
    // kForePage means the back one.
    if (isBaseName(name)) {
        return page == kForePage ? forebase_ : backbase_;
    }
    return layerset_->findLayer(name, page, skipDead);
}

// Stricter than getLayer: a null or empty name finds nothing, and dead layers are skipped.
template <class T>
std::shared_ptr<T> KAGStateManager<T>::findNamedLayer(std::int32_t page, const char* name) const
{
    if (isEmptyText(name)) {
        return {};
    }
    return getLayer(name, page, true);
}

template <class T>
std::shared_ptr<T> KAGStateManager<T>::getLayerAt(std::int32_t page, std::uint16_t code) const requires kRuntimeLayer<T>
{
    return findNamedLayer(page, positionLayerName(code));
}

// Takes the first layer in the set's order whose storage is exactly this text. Kind and dead state
// are not looked at, so a base or a dead layer can be the answer.
template <class T>
std::shared_ptr<T> KAGStateManager<T>::storageMatch(const char* storage, std::int32_t page) const
{
    if (isEmptyText(storage)) {
        return {};
    }
    for (const std::shared_ptr<T>& layer : layerset_->layers()) {
        if (layer->storage() == storage && onPage(layer->isBack(), page)) {
            return layer;
        }
    }
    return {};
}

template <class T>
std::shared_ptr<T> KAGStateManager<T>::findLayerByStorage(const char* storage,
                                                          std::int32_t page) const requires kRuntimeLayer<T>
{
    return storageMatch(storage, page);
}

template <class T>
std::shared_ptr<T> KAGStateManager<T>::findPictureLayerByStorage(const char* text, std::int32_t page,
                                                                 bool allowContains) const
{
    if (text == nullptr) {
        return {};
    }
    const auto& layers = layerset_->layers();
    // Exact matches get a pass of their own, so one late in the set wins over an earlier layer
    // that merely contains the text.
    for (const std::shared_ptr<T>& layer : layers) {
        if (layer->kind() == kPictureLayerKind && onPage(layer->isBack(), page) && layer->storage() == text) {
            return layer;
        }
    }
    if (allowContains) {
        for (const std::shared_ptr<T>& layer : layers) {
            if (layer->kind() == kPictureLayerKind && onPage(layer->isBack(), page) &&
                layer->storage().find(text) != std::string::npos) {
                return layer;
            }
        }
    }
    return {};
}

template <class T>
std::shared_ptr<T> KAGStateManager<T>::findLayerByCharacter(const char* storage, std::int32_t page) const
{
    const std::string character = getCharacterName(storage);
    // An empty name is contained in every storage and would pick the first picture on the page, so
    // it must stop here.
    if (character.empty()) {
        return {};
    }
    return findPictureLayerByStorage(character.c_str(), page, true);
}

// A given name decides alone, and the storage is not consulted. Without one, the character is
// tried before the exact storage, so a new picture of a character finds the layer already showing
// that character.
template <class T>
std::shared_ptr<T> KAGStateManager<T>::getImageLayer(const char* name, const char* storage)
{
    std::shared_ptr<T> layer;
    if (!isEmptyText(name)) {
        layer = getLayer(name, kForePage, true);
    } else {
        if ((layer = findLayerByCharacter(storage, kForePage))) {
            return layer;
        }
        if ((layer = findPictureLayerByStorage(storage, kForePage, false))) {
            return layer;
        }
    }
    // Reached with a name that matched nothing or with no name at all; in the second case the new
    // layer gets the null or empty name as it came.
    if (!layer) {
        layer = layerset_->createLayer(nullptr, kPictureLayerKind, name);
    }
    return layer;
}

// Story mode 0 falls back to the layer named for position 'c'. Mode 1 goes by storage, exact match
// first and character second, the reverse of getImageLayer. Other modes find nothing.
template <class T>
std::shared_ptr<T> KAGStateManager<T>::storyModeFallback(std::int32_t page, const char* storage) const
{
    if (storymode_ == 0) {
        return findNamedLayer(page, positionLayerName('c'));
    }
    if (storymode_ == 1 && storage != nullptr) {
        if (std::shared_ptr<T> byStorage = findPictureLayerByStorage(storage, page, false)) {
            return byStorage;
        }
        return findLayerByCharacter(storage, page);
    }
    return {};
}

// Tries name, then position code, then the story mode's own rule. A name that finds nothing does
// not end the search.
template <class T>
std::shared_ptr<T> KAGStateManager<T>::getTagLayer(std::int32_t page, const char* name, std::uint16_t code,
                                                   const char* storage) const requires kRuntimeLayer<T>
{
    if (std::shared_ptr<T> named = findNamedLayer(page, name)) {
        return named;
    }
    if (code != 0) {
        if (std::shared_ptr<T> positioned = findNamedLayer(page, positionLayerName(code))) {
            return positioned;
        }
    }
    return storyModeFallback(page, storage);
}

// Mode 0 leaves out dead layers, and mode 1 also those at anchored codes and at 's'. Any other
// mode, such as the 2 that getBackLayers passes, keeps dead ones too. The result is a list of its
// own, so the caller may remove layers while walking it.
template <class T>
std::vector<std::shared_ptr<T>> KAGStateManager<T>::getLiveLayers(std::int32_t page, std::int32_t mode) const
{
    std::vector<std::shared_ptr<T>> live;
    for (const std::shared_ptr<T>& layer : layerset_->layers()) {
        if (layer->kind() != kPictureLayerKind || !onPage(layer->isBack(), page)) {
            continue;
        }
        if ((mode == 0 || mode == 1) && layer->isDead()) {
            continue;
        }
        if (mode == 1 && (isAnchoredCode(layer->positionCode()) || layer->positionCode() == 's')) {
            continue;
        }
        live.push_back(layer);
    }
    return live;
}

// Tests whether the layer stands where the word says and changes nothing. An empty word sets no
// condition and fits every layer.
template <class T>
bool KAGStateManager<T>::parseAlign(const std::string& word, const T& layer)
{
    if (word.empty()) {
        return true;
    }
    // "all" is not a horizontal position: only the five position words align.
    const std::uint16_t code = positionCodeOfWord(word);
    // A word that yields 'a' is compared as code 0, so it fits layers without a position code and
    // not those coded 'a'.
    return layer.positionCode() == (code == 'a' ? 0 : code);
}

// ---- Removal and release ----

template <class T>
void KAGStateManager<T>::removeLayer(const std::shared_ptr<T>& layer)
{
    if (!layer) {
        return;
    }
    layerset_->removeLayer(layer);
    // A page must not be left without its base, so a removed one is replaced at once by a fresh
    // layer.
    if (layer == forebase_) {
        forebase_ = makeBaseLayer(false);
    } else if (layer == backbase_) {
        backbase_ = makeBaseLayer(true);
    }
}

// Dead layers are looked up too, unlike in the other removals by name. For the base this amounts
// to a fresh start, as removeLayer makes a new one.
template <class T>
void KAGStateManager<T>::resetLayer(const char* name, std::int32_t page) requires kRuntimeLayer<T>
{
    removeLayer(getLayer(name, page, false));
}

// The layer may be missing on either page, since removeLayer ignores an empty pointer.
template <class T>
void KAGStateManager<T>::removeLayerBothPages(const char* name) requires kRuntimeLayer<T>
{
    removeLayer(findNamedLayer(kForePage, name));
    removeLayer(findNamedLayer(kBackPage, name));
}

template <class T>
void KAGStateManager<T>::removeBackLayer(const char* name)
{
    removeLayer(isBaseName(name) ? backbase_ : layerset_->findLayer(name, kBackPage, true));
}

// Matches are gathered first and removed afterwards, so the set does not change while its list is
// being walked. Dead layers at the code go as well.
template <class T>
void KAGStateManager<T>::removeBackPicturesAt(std::uint16_t code)
{
    std::vector<std::shared_ptr<T>> doomed;
    for (const std::shared_ptr<T>& layer : layerset_->layers()) {
        if (layer->kind() == kPictureLayerKind && layer->isBack() && layer->positionCode() == code) {
            doomed.push_back(layer);
        }
    }
    for (const std::shared_ptr<T>& layer : doomed) {
        layerset_->removeLayer(layer);
    }
}

// Code 'a' empties the whole back page, whatever the kind or code of its layers; 'b' renews only
// the base; any other code removes the pictures standing there.
template <class T>
void KAGStateManager<T>::clearBackAt(std::uint16_t code)
{
    if (code == 'a') {
        backbase_.reset();
        std::vector<std::shared_ptr<T>> doomed;
        for (const std::shared_ptr<T>& layer : layerset_->layers()) {
            if (layer->isBack()) {
                doomed.push_back(layer);
            }
        }
        // These removals go straight to the set, so removeLayer does not make a new base midway.
        // The old base is among the doomed, being listed in the set, and one new base follows at
        // the end.
        for (const std::shared_ptr<T>& layer : doomed) {
            layerset_->removeLayer(layer);
        }
        backbase_ = makeBaseLayer(true);
    } else if (code == 'b') {
        layerset_->removeLayer(backbase_);
        backbase_ = makeBaseLayer(true);
    } else {
        removeBackPicturesAt(code);
    }
}

template <class T>
void KAGStateManager<T>::clearBackLayersAt(std::uint16_t code) requires kRuntimeLayer<T>
{
    clearBackAt(code);
}

// Acts on the fore page only and does nothing when the name is not found. The layer stays in the
// set and merely carries the mark.
template <class T>
void KAGStateManager<T>::releaseLayer(const char* name)
{
    if (const std::shared_ptr<T> layer = isBaseName(name) ? forebase_ : layerset_->findLayer(name, kForePage, true)) {
        layer->setReleased(true);
    }
}

// 'a' and 'b' do nothing here, although clearBackAt gives both a meaning on the back page. Marking
// leaves the set unchanged, so no separate list is needed.
template <class T>
void KAGStateManager<T>::releaseForePicturesAt(std::uint16_t code)
{
    if (code == 'a' || code == 'b') {
        return;
    }
    for (const std::shared_ptr<T>& layer : layerset_->layers()) {
        if (layer->kind() == kPictureLayerKind && !layer->isBack() && layer->positionCode() == code) {
            layer->setReleased(true);
        }
    }
}

template <class T>
void KAGStateManager<T>::releaseLayersAt(std::uint16_t code) requires kRuntimeLayer<T>
{
    releaseForePicturesAt(code);
}

// Only pictures away from the anchored codes are touched, and an empty filter accepts all of
// those. Back layers are removed, fore layers are marked released.
template <class T>
void KAGStateManager<T>::clearAll(const Filter& filter, const OnRemove& onRemove)
{
    std::vector<std::shared_ptr<T>> doomed;
    for (const std::shared_ptr<T>& layer : layerset_->layers()) {
        if (layer->kind() != kPictureLayerKind || isAnchoredCode(layer->positionCode())) {
            continue;
        }
        if (layer->isBack()) {
            // A back layer named "superpose" outlives the clear until it has been released,
            // whatever the filter says.
            const bool keptSuperpose = layer->name() == "superpose" && !layer->isReleased();
            if (!keptSuperpose && (!filter || filter(layer.get()))) {
                doomed.push_back(layer);
            }
        } else if (!filter || filter(layer.get())) {
            // The fore page stays on screen until the next transition.
            layer->setReleased(true);
        }
    }
    for (const std::shared_ptr<T>& layer : doomed) {
        // The callback runs while the layer is still in the set, and doomed holds a reference, so
        // the raw pointer stays valid throughout the call.
        if (onRemove) {
            onRemove(layer.get());
        }
        removeLayer(layer);
    }
}

// ---- Page copy ----

template <class T>
std::shared_ptr<T> KAGStateManager<T>::baseOrLayer(const char* name, std::int32_t page) const
{
    if (isBaseName(name)) {
        return page == kForePage ? forebase_ : backbase_;
    }
    return layerset_->findLayer(name, page, true);
}

// Brings the back page's layer in line with its fore namesake, creating it if needed. Without a
// live fore layer nothing is created and the result is empty, so callers must check it.
template <class T>
std::shared_ptr<T> KAGStateManager<T>::backlayLayer(const char* name, bool withMover, bool placementFirst)
{
    const std::shared_ptr<T> fore = baseOrLayer(name, kForePage);
    if (!fore) {
        return {};
    }
    std::shared_ptr<T> back = baseOrLayer(name, kBackPage);
    if (!back) {
        back = layerset_->createBackLayer(name);
    }
    back->copyPlacementFrom(*fore, withMover, placementFirst);
    return back;
}

// ---- The compile-time twin's operations ----

template <class T>
std::shared_ptr<T> KAGStateManager<T>::newBackBaseLayer() requires kCompileTimeLayer<T>
{
    return makeBaseLayer(true);
}

template <class T>
std::shared_ptr<T> KAGStateManager<T>::newBackLayer(const char* name) requires kCompileTimeLayer<T>
{
    return layerset_->createBackLayer(name);
}

template <class T>
std::shared_ptr<T> KAGStateManager<T>::findBackLayer(const char* name) const requires kCompileTimeLayer<T>
{
    // Null means the base here, whereas findNamedLayer finds nothing for it.
    if (name == nullptr || isBaseName(name)) {
        return backbase_;
    }
    return layerset_->findLayer(name, kBackPage, true);
}

template <class T>
std::shared_ptr<T> KAGStateManager<T>::findBackLayerByStorage(const char* storage) const requires kCompileTimeLayer<T>
{
    return storageMatch(storage, kBackPage);
}

// Code 0 limits this to pictures without a position code; coded ones stay.
template <class T>
void KAGStateManager<T>::removeBackPictureLayers() requires kCompileTimeLayer<T>
{
    removeBackPicturesAt(0);
}

template <class T>
void KAGStateManager<T>::releaseForePictureLayers() requires kCompileTimeLayer<T>
{
    releaseForePicturesAt(0);
}

template <class T>
std::vector<std::shared_ptr<T>> KAGStateManager<T>::getBackLayers() const requires kCompileTimeLayer<T>
{
    return getLiveLayers(kBackPage, 2);
}

// The same rule that getTagLayer ends with, but without a try by name or code first.
template <class T>
std::shared_ptr<T> KAGStateManager<T>::findMoveLayer(std::int32_t page,
                                                     const char* storage) const requires kCompileTimeLayer<T>
{
    return storyModeFallback(page, storage);
}

// index is the caller's cursor and moves past every code tried, so repeated calls do not offer the
// same entry twice. If entries 0 and 1 are in use and 2 is free, a start at 0 returns entry 2 and
// leaves index at 3.
template <class T>
std::string KAGStateManager<T>::nextFreeLayerCode(std::size_t& index) const
{
    const auto& codes = freeLayerCodes();
    while (index < kFreeLayerCodeCount) {
        const char* code = codes[index++].c_str();
        const std::shared_ptr<T> fore = getLayer(code, kForePage);
        const std::shared_ptr<T> back = getLayer(code, kBackPage);
        // A code is free only if both pages allow it: on each the layer is missing or already
        // released.
        if ((!fore || fore->isReleased()) && (!back || back->isReleased())) {
            return code;
        }
    }
    // Once the list is used up, each further call with the same index logs again and returns an
    // empty string.
    kagLog(400, "KAGStateManager", 553, "failed to get free layer code");
    return {};
}

template <class T>
std::string KAGStateManager<T>::getFreeLayerCode(std::size_t& index) const requires kCompileTimeLayer<T>
{
    return nextFreeLayerCode(index);
}

// The list can end early, with an empty string as its last entry: asked for 3 with only one code
// free, it returns that code and one empty string. Callers have to check the last entry, not just
// the size.
template <class T>
std::vector<std::string> KAGStateManager<T>::getFreeLayerCodes(std::size_t count) const requires kCompileTimeLayer<T>
{
    std::vector<std::string> codes;
    codes.reserve(count);
    std::size_t index = 0;
    while (codes.size() < count) {
        codes.push_back(nextFreeLayerCode(index));
        // Nothing changes between the asks: once one fails every later one
        // would, each with its own error line.
        if (codes.back().empty()) break;
    }
    return codes;
}

// The member templates are defined in this source file, so the two layer types are instantiated
// here for other units to link to. Members whose requires clause rejects the type are left out.
template class KAGStateManager<KAGLayer>;
template class KAGStateManager<KAGLayerStateBuilder>;

} // namespace mirel::app::krkrz
