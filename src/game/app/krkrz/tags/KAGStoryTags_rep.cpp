// The cast-changing story tags: "rep" replaces the back page's characters in
// one step, "ldall" (and "ldallT") reloads the five positions. Both plan the
// whole change from the layer set as it stands and insert the commands that
// carry it out behind themselves.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "game/app/krkrz/tags/KAGCharaTagRules.h"
#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/stage/KAGLayerSet.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/compile/KAGRepLists.h"
#include "game/app/krkrz/compile/KAGService.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/base/KAGSplitString.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/stage/KAGStateManager.h"
#include "game/app/krkrz/tags/KAGStoryTags.h"
#include "game/app/krkrz/stage/KAGLayerHelpers.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/module/Kag.h"
#include "game/app/krkrz/stage/KagLayers.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

using RepNames = RepLists::Names;
using LayerRef = Kag::LayerRef;

// Turns one tag into a run of smaller commands: clears, picture loads and a closing transition.
// For "rep" the attributes become parallel lists in which entry n of each list describes picture
// n. From these lists and the present layers the code works out which layers may stay, which are
// cleared and which layer name each picture gets. "ldall" takes a shorter path: it clears the
// positions and builds one load for each position word given. Nothing is loaded here; the inserted
// commands do that after the tag has returned.
constexpr std::array<const char*, 5> kRepIndexes{"1000", "2000", "3000", "4000", "5000"};

// One position of "ldall": `word` is both the attribute that holds the storage and the "pos" value
// of the load, `indexKey` the attribute with its own index, and `layer` the name of the position's
// layer. With l="a" and il="1500" the load gets storage "a", pos "l" and index "1500".
struct LdallSlot {
    const char* word;
    const char* indexKey;
    const char* layer;
};
constexpr LdallSlot kLdallSlots[] = {
    {"l", "il", "0"}, {"r", "ir", "1"}, {"lc", "ilc", "2"}, {"rc", "irc", "3"}, {"c", "ic", "4"},
};

// A missing attribute gives an empty list, so the readers of entry n must cope with lists shorter
// than the storages.
RepNames splitRepList(const KAGAttributeMap& attributes, const char* key)
{
    const char* text = findAttribute(attributes, key);
    return text != nullptr ? splitString(text, ',', true) : RepNames{};
}

// Null means that the list ends before n, which is not the same as an entry that is there but
// empty. The index and opacity defaults in loadAttributes depend on that difference.
const std::string* entryAt(const RepNames& list, std::size_t n)
{
    return n < list.size() ? &list[n] : nullptr;
}

// For callers to whom a missing and an empty entry mean the same. The empty string is static
// because the result is a reference that must outlive the call; otherwise it refers into `list`
// and lives as long as that does.
const std::string& entryOrEmpty(const RepNames& list, std::size_t n)
{
    static const std::string kEmpty;
    const std::string* entry = entryAt(list, n);
    return entry != nullptr ? *entry : kEmpty;
}

bool containsName(const RepNames& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The position layer "0" to "4" of a position word; null for "all" and any
// word that is not a position.
const char* positionLayerOf(KAGService& service, const std::string& word)
{
    if (word.empty()) {
        return nullptr;
    }
    const auto* layer = service.positionLayer(KAGService::HashedName(word));
    return layer != nullptr && layer->name() != "all" ? layer->name().c_str() : nullptr;
}

// Inserts `commands` behind the running command, each behind the previous.
void insertInOrder(KagExecContext& context, const std::vector<ScenarioData>& commands)
{
    CommandInserter inserter(context);
    for (const ScenarioData& command : commands) {
        inserter.insert(command);
    }
}

// The back-page layer of the storage's character, else the one showing it.
LayerRef backLayerOfStorage(const std::string& storage)
{
    if (LayerRef layer = Kag::findLayer(storage, kBackPage)) {
        return layer;
    }
    return Kag::getLayerByStorage(storage, kPictureLayerKind, kBackPage);
}

// Step 2 and 3: the back-page layers that already show a wanted character
// where it is wanted.
RepNames keptLayers(const RepLists& lists, const KAGAttributeMap& attributes)
{
    // Keeping a layer spares it the clear command, not the load: tag_rep still issues a load for
    // the picture. As the layer is not among the cleared ones, chooseLayer can find it again by
    // its storage and load into the same place.
    RepNames keep;
    for (std::size_t n = 0; n < lists.storages.size(); ++n) {
        const std::string& storage = lists.storages[n];
        // An empty entry names no picture: it would match any layer.
        if (storage.empty()) {
            continue;
        }
        const LayerRef layer = backLayerOfStorage(storage);
        // A picture without an entry in "poss" is tested with an empty position word.
        if (layer != nullptr && KAGStateManager<KAGLayer>::parseAlign(entryOrEmpty(lists.poss, n), *layer)) {
            keep.push_back(layer->name());
        }
    }
    // The two bars belong to no storage, so the loop above cannot keep them. Without a nonzero
    // "cinesco" they get no protection here from the clearing in tag_rep.
    if (decimalAttribute(attributes, "cinesco", 0) != 0) {
        for (const char* bar : {"cinescoU", "cinescoD"}) {
            if (Kag::getLayerCstr(bar, kBackPage) != nullptr) {
                keep.emplace_back(bar);
            }
        }
    }
    return keep;
}

// Free names in order, passing over the position layers that entries of
// this tag take by their word: two pictures must never share one layer.
class FreeNames {
public:
    FreeNames(KAGService& service, const RepLists& lists)
    {
        // Names are requested once for the whole tag, as many as there are pictures. Suppose three
        // pictures bring three names and one position word takes a layer: at most one name is
        // passed over, and two remain for the other two pictures. With no pictures there is no
        // request.
        if (!lists.storages.empty()) {
            names_ = Kag::allocFreeLayers(lists.storages.size());
        }
        for (const std::string& word : lists.poss) {
            if (const char* layer = positionLayerOf(service, word)) {
                taken_.emplace_back(layer);
            }
        }
    }

    std::string next()
    {
        // next_ moves past skipped and returned names alike, so an entry is not handed out twice.
        // When the names run out the result is empty, and loadAttributes then leaves "layer" out.
        while (next_ < names_.size() && containsName(taken_, names_[next_])) {
            ++next_;
        }
        return next_ < names_.size() ? names_[next_++] : std::string();
    }

private:
    RepNames names_;
    RepNames taken_;
    std::size_t next_ = 0;
};

// Step 7: the layer the n-th picture goes into.
std::string chooseLayer(KAGService& service, const RepLists& lists, std::size_t n, const RepNames& cleared,
                        RepNames& used, FreeNames& freeNames)
{
    // The choice goes from the most to the least specific: the layer named in "layers", the one
    // that belongs to the storage's character, the one that shows the picture, the position's own
    // layer, and last a free name.
    const std::string& storage = lists.storages[n];
    LayerRef layer;
    if (const std::string& named = entryOrEmpty(lists.layers, n); !named.empty()) {
        layer = Kag::getLayer(named, kForePage);
    }
    // The clear commands run ahead of the loads, so a layer found by its storage is of no use if
    // this tag clears it. Such a match counts as not found. A layer named outright in "layers"
    // does not go through this test.
    const auto unlessCleared = [&cleared](LayerRef candidate) {
        return candidate != nullptr && containsName(cleared, candidate->name()) ? LayerRef() : candidate;
    };
    if (layer == nullptr && !storage.empty()) {
        layer = unlessCleared(Kag::findLayer(storage, kBackPage));
    }
    if (layer == nullptr && !storage.empty()) {
        layer = unlessCleared(Kag::getLayerByStorage(storage, kPictureLayerKind, kBackPage));
    }
    // The first picture to reach a layer gets it. If a second one finds the same layer, as when a
    // storage is listed twice, it falls through to its position or a free name.
    if (layer != nullptr && !containsName(used, layer->name())) {
        used.push_back(layer->name());
        return layer->name();
    }
    if (const char* position = positionLayerOf(service, entryOrEmpty(lists.poss, n))) {
        if (const LayerRef back = Kag::getLayerCstr(position, kBackPage);
            back != nullptr && !containsName(used, position)) {
            used.emplace_back(position);
        }
        return position;
    }
    return freeNames.next();
}

// Builds the attributes of the load for picture n. Empty values are left out, so the load command
// sees a missing key and not an empty text.
KAGAttributeMap loadAttributes(const RepLists& lists, std::size_t n, const std::string& layer, bool condsync)
{
    KAGAttributeMap load;
    const auto setUnlessEmpty = [&load](const char* key, const std::string& value) {
        if (!value.empty()) {
            load.insert_or_assign(key, value);
        }
    };
    // A list that ends before n gives index "1000", while an entry that is there but empty gives
    // no index.
    const std::string* index = entryAt(lists.indexes, n);
    setUnlessEmpty("index", index != nullptr ? *index : std::string("1000"));
    setUnlessEmpty("fliplr", entryOrEmpty(lists.fliplrs, n));
    setUnlessEmpty("flipud", entryOrEmpty(lists.flipuds, n));
    setUnlessEmpty("storage", lists.storages[n]);
    setUnlessEmpty("layer", layer);
    setUnlessEmpty("pos", entryOrEmpty(lists.poss, n));
    // The reverse of the index rule: an empty entry means "255", and a list that ends before n
    // leaves "opacity" out.
    if (const std::string* opacity = entryAt(lists.opacities, n)) {
        setUnlessEmpty("opacity", opacity->empty() ? std::string("255") : *opacity);
    }
    setUnlessEmpty("left", entryOrEmpty(lists.lefts, n));
    setUnlessEmpty("top", entryOrEmpty(lists.tops, n));
    if (condsync) {
        load.insert_or_assign("condsync", "1");
    }
    return load;
}

// Step 10: the background picture is loaded again unless the back base
// already shows it, untouched, in a span that runs normally.
bool backgroundNeedsLoad(const KagExecContext& context, const char* storage)
{
    if (context.host->skipping()) {
        return true;
    }
    const LayerRef base = Kag::getLayerByName(nullptr);
    return base == nullptr || base->storage() != storage || base->hasTransitionAnimation();
}

std::string attributeOrEmpty(const KAGAttributeMap& attributes, const char* key)
{
    const char* value = findAttribute(attributes, key);
    return value != nullptr ? value : "";
}

} // namespace

RepLists readRepLists(const KAGAttributeMap& attributes)
{
    // The braces fill RepLists by position, so the order of the keys here must follow the order in
    // which RepLists takes its lists.
    RepLists lists{splitRepList(attributes, "storages"),  splitRepList(attributes, "poss"),
                   splitRepList(attributes, "layers"),    splitRepList(attributes, "indexes"),
                   splitRepList(attributes, "lefts"),     splitRepList(attributes, "tops"),
                   splitRepList(attributes, "opacities"), splitRepList(attributes, "fliplrs"),
                   splitRepList(attributes, "flipuds"),   splitRepList(attributes, "leavelayers")};
    // A position attribute adds a picture at the end of three lists at once. Its storage, word and
    // index share one n as long as these lists were equally long before. If none of them was
    // given, the first word found becomes picture 0. The index goes by the word's place in
    // kRepPositionNames, so the third word gets "3000"; kRepIndexes must therefore match that
    // array in length and order.
    for (std::size_t place = 0; place < KAGService::kRepPositionNames.size(); ++place) {
        const char* word = KAGService::kRepPositionNames[place];
        if (const char* storage = findAttribute(attributes, word)) {
            lists.storages.emplace_back(storage);
            lists.poss.emplace_back(word);
            lists.indexes.emplace_back(kRepIndexes[place]);
        }
    }
    return lists;
}

int KagScenario::tag_rep(KagExecContext* context, ScenarioData* data, int)
{
    if (context == nullptr || context->host == nullptr) {
        return 1;
    }
    const KAGAttributeMap& attributes = data->attributes();
    const RepLists lists = readRepLists(attributes);
    const RepNames keep = keptLayers(lists, attributes);

    // The commands are gathered first and inserted after the planning, so the choices below see
    // the layers as they stand before a clear has run.
    std::vector<ScenarioData> commands;
    RepNames cleared;
    for (const LayerRef& layer : Kag::getAllLayers()) {
        if (containsName(keep, layer->name()) || containsName(lists.leavelayers, layer->name())) {
            continue;
        }
        cleared.push_back(layer->name());
        commands.emplace_back("cl_notrans", KAGAttributeMap{{"layer", layer->name()}});
    }

    const char* bg = KAGService::getBgAttribute(attributes);
    // applyImageCondition is called only when there is a background and the tag asks for condsync.
    // Its one result then marks the loads of all pictures.
    const bool condsync = bg != nullptr && KAGService::getCondsyncAttribute(attributes) &&
                          applyImageCondition(stageOf(context), attributes, bg);

    FreeNames freeNames(stageOf(context), lists);
    RepNames used;
    for (std::size_t n = 0; n < lists.storages.size(); ++n) {
        const std::string layer = chooseLayer(stageOf(context), lists, n, cleared, used, freeNames);
        commands.emplace_back("ld_notrans", loadAttributes(lists, n, layer, condsync));
    }
    // The transition comes last in the batch, so that it starts from a back page whose clears and
    // loads have been carried out.
    commands.emplace_back("transex_w", withTransitionDefaults(attributes));
    insertInOrder(*context, commands);

    // Both go directly behind the tag, the background ahead of the backlay.
    const auto behindTag = [context] { return std::next(context->host->cursor()); };
    // These inserts come after the batch and land in front of it. The final order is imageex (if
    // needed), backlay, the cl_notrans commands, the ld_notrans commands, transex_w. Moving them
    // above insertInOrder would change that order.
    context->insertCommand(
        behindTag(),
        ScenarioData("backlay", KAGAttributeMap{{"backlaymode", KAGService::getBacklayModeString(attributes)}}));
    if (bg != nullptr && backgroundNeedsLoad(*context, bg)) {
        KAGAttributeMap background{{"storage", bg},
                                   {"layer", "base"},
                                   {"time", attributeOrEmpty(attributes, "time")},
                                   {"method", attributeOrEmpty(attributes, "method")},
                                   {"rep", "1"},
                                   {"isbg", "true"}};
        KAGService::copyImcondAttribute(attributes, background);
        KAGService::copyCondsyncAttribute(attributes, background);
        context->insertCommand(behindTag(), ScenarioData("imageex", std::move(background)));
    }
    return 1;
}

int KagScenario::tag_ldall(KagExecContext* context, ScenarioData* data, int)
{
    if (context == nullptr || context->host == nullptr) {
        return 1;
    }
    const KAGAttributeMap& attributes = data->attributes();
    std::vector<ScenarioData> commands;
    commands.emplace_back("cl_notrans", KAGAttributeMap{{"pos", "all"}});
    for (const LdallSlot& position : kLdallSlots) {
        const char* storage = findAttribute(attributes, position.word);
        if (storage == nullptr) {
            continue;
        }
        // The load starts from a copy of the whole tag, so shared attributes reach each position.
        // An "index" on the tag itself serves the positions that have no index of their own.
        KAGAttributeMap load = attributes;
        load.insert_or_assign("storage", storage);
        load.insert_or_assign("pos", position.word);
        if (const char* index = findAttribute(attributes, position.indexKey)) {
            load.insert_or_assign("index", index);
        }
        // A character already standing here keeps its picture's layer,
        // renamed to the position's own.
        if (const LayerRef fore = Kag::findLayer(storage, kForePage);
            fore != nullptr && isLayerAtPosCode(position.word, *fore)) {
            // The rename takes effect at once, while the clear and the load are still waiting to
            // run; the load then names the same layer.
            fore->setName(position.layer);
            load.insert_or_assign("layer", position.layer);
        }
        commands.emplace_back("ld_notrans", std::move(load));
    }
    commands.emplace_back("transex_w", withTransitionDefaults(attributes));
    insertInOrder(*context, commands);
    return 1;
}

KagTagFamily storyRepTags()
{
    // "ldallT" has no handler of its own: its second column refers to "ldall".
    static constexpr KagTagRecord kTags[] = {
        {"ldall", nullptr, &KagScenario::tag_ldall, nullptr, KagCommandType::ldall},
        {"ldallT", "ldall", nullptr, nullptr, KagCommandType::ldall},
        {"rep", nullptr, &KagScenario::tag_rep, nullptr, KagCommandType::rep},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
