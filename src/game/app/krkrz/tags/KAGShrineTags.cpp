// The shrine minigame's tags: the lifecycle, text-window, money, background
// and button tags drive the shrine object (KagJinjaObject); the fortune-slip
// tags are in KAGShrineTags_fortune.cpp and the votive-plaque tags in
// KAGShrineTags_ema.cpp. This file also holds the shrine's tag table.
#include <memory>
#include <string>
#include <vector>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/zym/JinjaInfo.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/module/KagModuleState.h"
#include "game/app/krkrz/module/KagPlay.h"
#include "game/app/krkrz/tags/KagShrineMode.h"
#include "game/app/krkrz/tags/EmaMenu.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/KagTagTables.h"
#include "game/app/krkrz/tags/PocketMoney.h"
#include "game/app/krkrz/text/KAGTextConfig.h"
#include "game/app/krkrz/text/KAGTextLayer.h"
#include "game/app/krkrz/text/KagTextWindow.h"

namespace mirel::app::krkrz {
namespace {

using gamedata::zym::JinjaInfo;

// The log source name passed with this file's messages.
constexpr const char* kLogSource = "KAGShrineTags";
constexpr std::int32_t kShrineTextSize = 36;
constexpr std::int32_t kShrineRubySize = 18;
// The shrine's margins and line widths come from this window entry.
constexpr std::int32_t kShrineMarginEntry = 1;

// The main font entry of the player's language, in whole layout units.
void applyMainFontSizes(KAGTextLayer& layer)
{
    // The entry is looked up at each call, so a language changed since the last call is taken up;
    // without a configuration a default-built entry supplies the sizes.
    const std::shared_ptr<const KAGTextConfig> config = Kag::textConfig();
    const KAGTextFontConfig main =
        config != nullptr ? config->select(KAGTextConfig::currentLanguage(), 0) : KAGTextFontConfig{};
    // The casts cut toward zero instead of rounding: a size of 28.8 would go in as 28.
    layer.setTextScale(static_cast<std::int32_t>(main.textSize), static_cast<std::int32_t>(main.rubySize));
}

// Text and glyphs are cleared as a pair, so neither is left behind when a tag takes the window
// over.
void clearWindowText(KAGTextLayer& layer)
{
    layer.clearText();
    layer.clearGlyphs();
}

// Reads the balance afresh on each call and gives 0 when there is no current record, so callers
// need no null check of their own.
std::int32_t currentMoney()
{
    const JinjaInfo* info = JinjaInfo::current();
    return info != nullptr ? info->money_ : 0;
}

// The guard of the handlers that need the shrine object. A missing object is logged under the
// tag's name and reported as false; it is not created here, since that is the work of
// tag_loadjinja.
bool requireShrine(const std::shared_ptr<KagJinjaObject>& shrine, const char* tag)
{
    if (shrine == nullptr) {
        kagLogV(400, kLogSource, __LINE__, "%s without a shrine object", tag);
        return false;
    }
    return true;
}

} // namespace

// Creates the shrine object on first entry and then asks it to load. The result is 1 once loadData
// reports true and 0 until then.
int KagScenario::tag_loadjinja(KagExecContext*, ScenarioData*, int)
{
    // Only a missing object is created, so entering the tag again goes on with the same object and
    // its loading state. The timeline flag is cleared just at that creation; tag_releasejinja sets
    // it to 1.
    if (jinjaObject_ == nullptr) {
        jinjaObject_ = std::make_shared<KagJinjaObject>();
        timelineflag_ = 0;
    }
    if (jinjaObject_->loadData()) {
        return 1;
    }
    // Reached only when loadData gives false: the hide-once latch is dropped for that case, while
    // a finished load leaves the window as it is.
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        layer->setHideOnce(false);
    }
    return 0;
}

// Gives up the scenario's hold on the shrine object and puts the message window back into scenario
// mode. Tags that need the object fail their guard until tag_loadjinja makes a new one.
int KagScenario::tag_releasejinja(KagExecContext*, ScenarioData*, int)
{
    jinjaObject_.reset();
    timelineflag_ = 1;
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        // The order matters: setTextScale also writes margins of its own, so the scenario entry's
        // margins have to be applied after it or they would be overwritten.
        applyMainFontSizes(*layer);
        layer->switchTextMode(KAGTextLayer::kScenarioMode);
        layer->applyWindowMarginsOf(KAGTextLayer::kScenarioMode);
    }
    // Stands outside the layer check, so shrine mode ends even when there is no text layer.
    setShrineMode(false);
    return 1;
}

// Fills a loaded shrine object with its starting values, then turns shrine mode on. Only the first
// part depends on the object: the mode and window steps run without it too.
int KagScenario::tag_initjinja(KagExecContext*, ScenarioData*, int)
{
    if (requireShrine(jinjaObject_, "initjinja")) {
        jinjaObject_->setTimeOfDay("朝");
        jinjaObject_->setBackgroundVariant("pelora");
        // Composed after both setters, so the name can take in the values just given.
        jinjaObject_->composeBackgroundName();
        EmaMenu& menu = *jinjaObject_->emaMenu();
        menu.setSceneLabels(gamedata::GameDataUtil::getJinjaSceneLabels());
        const JinjaInfo* info = JinjaInfo::current();
        // Without a current record an empty list is passed, so the menu is still told what has
        // been bought.
        menu.setBought(info != nullptr ? info->emaList_ : std::vector<std::int32_t>{});
    }
    setShrineMode(true);
    if (const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer()) {
        clearWindowText(*layer);
    }
    // Holds until tag_resetjinjatext writes 1 again; the slip layout of the fortune tags sets the
    // same 0.
    Kag::moduleState().stage.drawWindowLayer = 0;
    return 1;
}

// Puts the message window into the shrine's text style. It works on the text layer alone, so it
// needs no shrine object, and it does nothing without a layer.
int KagScenario::tag_jinja_start(KagExecContext*, ScenarioData*, int)
{
    const std::shared_ptr<KAGTextLayer> layer = Kag::textLayer();
    if (layer == nullptr) {
        return 1;
    }
    // setTextScale puts the margins at 110 and 20; the window entry's
    // margins replace them below.
    layer->setTextScale(kShrineTextSize, kShrineRubySize);
    // The mode and margins are separate settings: the mode is the shrine's, while the margins come
    // from window entry 1.
    layer->switchTextMode(KAGTextLayer::kShrineMode);
    layer->applyWindowMarginsOf(kShrineMarginEntry);
    // This sets the latch that tag_loadjinja clears while loading; the old text is cleared last,
    // once the new style is in place.
    layer->setHideOnce(true);
    clearWindowText(*layer);
    return 1;
}

// Shows the money display in three parts and then fills in the number. A part that is not ready
// ends the pass with 0, before any digits are written.
int KagScenario::tag_showmoneyinfo(KagExecContext* context, ScenarioData* data, int)
{
    if (!requireShrine(jinjaObject_, "showmoneyinfo")) {
        return 1;
    }
    const char* layer = findAttribute(data->attributes(), "layer");
    // Only the exact word "top" gives true; a missing attribute or another spelling, such as
    // "Top", gives false.
    const bool front = layer != nullptr && std::string_view(layer) == "top";
    PocketMoney& money = *jinjaObject_->pocketMoney();
    // The pointer carries no ownership: the scenario's jinjaObject_ keeps the shrine alive. It is
    // set before the three show calls.
    money.setShrine(jinjaObject_.get());
    // The chain stops at the first failure, so the number is not attempted before the frame, nor
    // the yen sign before the number.
    if (!money.showFrame(context, front) || !money.showNumber(context, front) || !money.showYen(context, front)) {
        return 0;
    }
    PocketMoney::setDigits(currentMoney(), front);
    return 1;
}

// Rewrites only the digits, with the front flag fixed at true, from the balance as it is now. It
// builds no layers, so the display has to come from tag_showmoneyinfo.
int KagScenario::tag_updatemoneyinfo(KagExecContext*, ScenarioData*, int)
{
    PocketMoney::setDigits(currentMoney(), true);
    return 1;
}

// Undoes the 0 that tag_initjinja and the slip layout store in drawWindowLayer.
int KagScenario::tag_resetjinjatext(KagExecContext*, ScenarioData*, int)
{
    Kag::moduleState().stage.drawWindowLayer = 1;
    return 1;
}

// Shows the background indirectly: it builds an "imageex" command and inserts it behind the
// current one, so the picture goes through the ordinary image tag. Without a shrine object,
// context or host the tag ends with nothing inserted.
int KagScenario::tag_jinjabgimage(KagExecContext* context, ScenarioData* data, int)
{
    if (!requireShrine(jinjaObject_, "jinjabgimage") || context == nullptr || context->host == nullptr) {
        return 1;
    }
    // Composed again here, so changes made to the shrine since tag_initjinja reach the picture
    // name.
    jinjaObject_->composeBackgroundName();
    const KAGAttributeMap& attributes = data->attributes();
    KAGAttributeMap image;
    image.insert_or_assign("storage", jinjaObject_->backgroundName());
    // Passed even when empty, as the script wrote none.
    for (const char* key : {"page", "layer"}) {
        const char* value = findAttribute(attributes, key);
        image.insert_or_assign(key, value != nullptr ? value : "");
    }
    const ScenarioData imageex("imageex", std::move(image));
    insertCommandsBehind(*context, {&imageex});
    return 1;
}

// Passes the readiness of the buttons on as the tag's result: 0 until showButtons reports true.
int KagScenario::tag_jinjabutton(KagExecContext* context, ScenarioData*, int)
{
    if (!requireShrine(jinjaObject_, "jinjabutton")) {
        return 1;
    }
    return jinjaObject_->showButtons(context) ? 1 : 0;
}

// Marks the shrine as known in the current record. It needs no shrine object, so it also works
// outside the minigame; without a record nothing is stored.
int KagScenario::tag_knowJinjaInfo(KagExecContext*, ScenarioData*, int)
{
    if (JinjaInfo* info = JinjaInfo::current()) {
        info->known_ = true;
    }
    return 1;
}

// Hands out the table that ties tag names to handlers. A record has either a handler or, in its
// second field, the name of another tag to stand in for it: "move_fortune" runs as "move_omikuji".
KagTagFamily shrineTags()
{
    // Static storage keeps the records valid after the return, for a family that refers to them
    // instead of holding its own.
    static constexpr KagTagRecord kTags[] = {
        {"loadjinja", nullptr, &KagScenario::tag_loadjinja, nullptr, KagCommandType::none},
        {"releasejinja", nullptr, &KagScenario::tag_releasejinja, nullptr, KagCommandType::none},
        {"initjinja", nullptr, &KagScenario::tag_initjinja, nullptr, KagCommandType::none},
        {"jinja_start", nullptr, &KagScenario::tag_jinja_start, nullptr, KagCommandType::none},
        {"jinja_end", "_comment", nullptr, nullptr, KagCommandType::none},
        {"draw_omikuji", nullptr, &KagScenario::tag_draw_omikuji, nullptr, KagCommandType::none},
        {"move_omikuji", nullptr, &KagScenario::tag_move_omikuji, nullptr, KagCommandType::none},
        {"draw_fortune", nullptr, &KagScenario::tag_draw_fortune, nullptr, KagCommandType::none},
        {"move_fortune", "move_omikuji", nullptr, nullptr, KagCommandType::none},
        {"omikuji_comment", nullptr, &KagScenario::tag_omikuji_comment, nullptr, KagCommandType::none},
        {"draw_omikuji_result", nullptr, &KagScenario::tag_draw_omikuji_result, nullptr, KagCommandType::none},
        {"omikuji_end", nullptr, &KagScenario::tag_omikuji_end, nullptr, KagCommandType::none},
        {"showemabg", nullptr, &KagScenario::tag_showemabg, nullptr, KagCommandType::none},
        {"showemamenu", nullptr, &KagScenario::tag_showemamenu, nullptr, KagCommandType::none},
        {"showemaimages", nullptr, &KagScenario::tag_showemaimages, nullptr, KagCommandType::none},
        {"showemacomment", nullptr, &KagScenario::tag_showemacomment, nullptr, KagCommandType::none},
        {"ema_end", nullptr, &KagScenario::tag_ema_end, nullptr, KagCommandType::none},
        {"showmoneyinfo", nullptr, &KagScenario::tag_showmoneyinfo, nullptr, KagCommandType::none},
        {"updatemoneyinfo", nullptr, &KagScenario::tag_updatemoneyinfo, nullptr, KagCommandType::none},
        {"resetjinjatext", nullptr, &KagScenario::tag_resetjinjatext, nullptr, KagCommandType::none},
        {"jinjabgimage", nullptr, &KagScenario::tag_jinjabgimage, nullptr, KagCommandType::none},
        {"jinjabutton", nullptr, &KagScenario::tag_jinjabutton, nullptr, KagCommandType::none},
        {"knowJinjaInfo", nullptr, &KagScenario::tag_knowJinjaInfo, nullptr, KagCommandType::none},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
