// The multi-layer replace state of `rep`: the whole character line-up of the
// stage changes in one command. It records nothing itself; the clear, load,
// transition, backlay and image states it calls record their own contexts.
#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <vector>

#include "game/app/krkrz/stage/KAGLayerStateBuilder.h"
#include "game/app/krkrz/base/KAGSplitString.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/compile/KAGTrackBuilder_local.h"

namespace mirel::app::krkrz {

using namespace trackstates;

namespace {

using LayerPtr = std::shared_ptr<KAGLayerStateBuilder>;
using NameList = std::vector<std::string>;

// The positional indexes by fixed place: "c" is always "3000".
constexpr std::array<const char*, 5> kPositionIndexes{"1000", "2000", "3000", "4000", "5000"};

// Element i of every list belongs to picture i; missing elements are empty.
struct ReplaceLists {
    NameList storages, poss, layers, indexes, lefts, tops, opacities, fliplrs, flipuds;
};

NameList splitList(const KAGAttributeMap& attributes, const char* key)
{
    const char* text = findAttribute(attributes, key);
    return text != nullptr ? splitString(text, ',', true) : NameList{};
}

// Element i, or null when the list is shorter.
const std::string* elementAt(const NameList& list, std::size_t i)
{
    return i < list.size() ? &list[i] : nullptr;
}

const std::string& elementOrEmpty(const NameList& list, std::size_t i)
{
    static const std::string kEmpty;
    const std::string* element = elementAt(list, i);
    return element ? *element : kEmpty;
}

bool contains(const NameList& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

ReplaceLists readLists(const KAGAttributeMap& attributes)
{
    ReplaceLists lists{
        splitList(attributes, "storages"),  splitList(attributes, "poss"),    splitList(attributes, "layers"),
        splitList(attributes, "indexes"),   splitList(attributes, "lefts"),   splitList(attributes, "tops"),
        splitList(attributes, "opacities"), splitList(attributes, "fliplrs"), splitList(attributes, "flipuds")};
    // The positional form replaces the storages, positions and indexes.
    NameList storages, poss, indexes;
    for (std::size_t place = 0; place < KAGService::kRepPositionNames.size(); ++place) {
        const char* position = KAGService::kRepPositionNames[place];
        if (const char* storage = findAttribute(attributes, position)) {
            storages.emplace_back(storage);
            poss.emplace_back(position);
            indexes.emplace_back(kPositionIndexes[place]);
        }
    }
    if (!storages.empty()) {
        lists.storages = std::move(storages);
        lists.poss = std::move(poss);
        lists.indexes = std::move(indexes);
    }
    return lists;
}

} // namespace

void TrackBuilder::tag_rep(SpanBuilder& span, const KAGAttributeMap& attributes)
{
    if (!statemanager_) return;
    StateManager& stage = *statemanager_;
    const ReplaceLists lists = readLists(attributes);
    const std::size_t count = lists.storages.size();

    // Fore layers already showing a wanted character at its wanted position
    // keep their back twins. An empty storage names no picture.
    NameList keep;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& storage = lists.storages[i];
        if (storage.empty()) continue;
        LayerPtr layer = stage.findLayerByCharacter(storage.c_str(), kForePage);
        if (!layer) layer = stage.findPictureLayerByStorage(storage.c_str(), kForePage, false);
        if (layer && StateManager::parseAlign(elementOrEmpty(lists.poss, i), *layer)) keep.push_back(layer->name());
    }

    NameList cleared;
    for (const LayerPtr& layer : stage.getBackLayers()) {
        if (contains(keep, layer->name())) continue;
        // The name is copied: the layer leaves the set.
        cleared.push_back(layer->name());
        KAGAttributeMap clear{{"layer", cleared.back()}};
        copyIfPresent(attributes, clear, "__line__");
        tag_cl_notrans(span, clear);
    }

    const NameList codes = count > 0 ? stage.getFreeLayerCodes(count) : NameList{};
    std::deque<std::string> freeCodes;
    for (const std::string& code : codes) {
        if (!code.empty()) freeCodes.push_back(code);
    }

    // A free code never goes to a layer that a picture of this command
    // takes by its position: two pictures in one layer would lose one.
    NameList positioned;
    for (std::size_t i = 0; i < std::min(count, lists.poss.size()); ++i) {
        const char* layer = KAGService::positionTableLayer(lists.poss[i]);
        if (layer && !contains(positioned, layer)) positioned.emplace_back(layer);
    }
    const auto nextFreeCode = [&]() {
        while (!freeCodes.empty() && contains(positioned, freeCodes.front())) freeCodes.pop_front();
        std::string code;
        if (!freeCodes.empty()) {
            code = std::move(freeCodes.front());
            freeCodes.pop_front();
        }
        return code;
    };

    NameList used;
    const auto unlessCleared = [&cleared](LayerPtr layer) {
        return layer && contains(cleared, layer->name()) ? LayerPtr{} : layer;
    };
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& storage = lists.storages[i];
        std::string name = elementOrEmpty(lists.layers, i);
        const std::string& pos = elementOrEmpty(lists.poss, i);

        LayerPtr layer;
        if (!name.empty()) layer = stage.getLayer(name.c_str(), kForePage);
        if (!layer && !storage.empty()) {
            layer = unlessCleared(stage.findLayerByCharacter(storage.c_str(), kBackPage));
            if (!layer) layer = unlessCleared(stage.findPictureLayerByStorage(storage.c_str(), kBackPage, false));
        }
        if (layer && contains(used, layer->name())) layer.reset();

        if (layer) {
            name = layer->name();
            used.push_back(name);
        } else if (const char* position = pos.empty() ? nullptr : KAGService::positionTableLayer(pos)) {
            name = position;
            const LayerPtr back = stage.findBackLayer(position);
            if (back && !contains(used, back->name())) used.push_back(back->name());
        } else if (std::string code = nextFreeCode(); !code.empty()) {
            name = std::move(code);
        }

        KAGAttributeMap load;
        const std::string* index = elementAt(lists.indexes, i);
        if (!index) {
            load.emplace("index", "1000");
        } else if (!index->empty()) {
            load.emplace("index", *index);
        }
        if (const std::string* opacity = elementAt(lists.opacities, i)) {
            load.emplace("opacity", opacity->empty() ? "255" : *opacity);
        }
        const std::pair<const char*, const std::string&> optional[] = {
            {"fliplr", elementOrEmpty(lists.fliplrs, i)},
            {"flipud", elementOrEmpty(lists.flipuds, i)},
            {"storage", storage},
            {"layer", name},
            {"pos", pos},
            {"left", elementOrEmpty(lists.lefts, i)},
            {"top", elementOrEmpty(lists.tops, i)},
        };
        for (const auto& [key, value] : optional) {
            if (!value.empty()) load.emplace(key, value);
        }
        // The chosen layer is made first: the load would otherwise fall
        // back to the layer showing the character, which an earlier
        // picture of this command may have taken.
        if (!name.empty() && !stage.findBackLayer(name.c_str())) stage.newBackLayer(name.c_str());
        tag_ld_notrans(span, derive(span, std::move(load)));
    }

    tag_ld(span, attributes, 1);
    // Without a "layer" the backlay copies the character layers "0" to "4".
    backlayLayers(span, derive(span, KAGAttributeMap{{"tag", "backlay"},
                                                     {"backlaymode", KAGService::getBacklayModeString(attributes)}}));

    if (const char* bg = findAttribute(attributes, "bg")) {
        // Without a "time" the background change records none: the
        // transition above already carries the default.
        const char* method = findAttribute(attributes, "method");
        KAGAttributeMap background{makeStorageAttr(bg), makeLayerBaseAttr(), makeMethodAttr(method ? method : ""),
                                   makeRepAttr(), makeIsbgAttr()};
        if (const char* time = findAttribute(attributes, "time")) background.insert(makeTimeAttr(time));
        KAGService::copyImcondAttribute(attributes, background);
        KAGService::copyCondsyncAttribute(attributes, background);
        tag_image(span, derive(span, std::move(background)), true);
    }
}

} // namespace mirel::app::krkrz
