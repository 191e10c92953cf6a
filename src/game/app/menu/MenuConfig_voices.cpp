// The configuration menu's voice rows: a row's character, its switch and
// mute buttons, volume steps, the test voice and the icon's hit area.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/cmn/GameDataConfig.h"
#include "game/app/gamedata/cmn/GameDataSystem.h"
#include "game/app/krkrz/module/KagSound.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuConfig.h"
#include "game/app/menu/MenuConfig_local.h"
#include "game/app/util/GameLog.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/IGuiButtonComponent.h"

namespace mirel::app::menu {

using gamedata::cmn::GameDataConfig;
using tvn::gui::GuiNode;

namespace configmenu {

// The node a row's controls hang under: the parent, or one further up past
// the groups inside a row.
GuiNode* rowNodeOf(GuiNode* node)
{
    // Goes up at most two levels, so a control under "gp_voice" under "cv_03" gives the "cv_03"
    // node. A null node, or one without a parent, gives null.
    GuiNode* parent = node != nullptr ? node->getParent() : nullptr;
    if (parent != nullptr) {
        const orlet::OlQID& name = parent->getName();
        if (name == orlet::OlQID("gp_voice") || name == orlet::OlQID("cv_icon") || name == orlet::OlQID("cv_icon_00")) {
            parent = parent->getParent();
        }
    }
    return parent;
}

// The character number of a voice row's control; 0 outside a row.
std::int32_t voiceRowOf(GuiNode* node)
{
    // The number is read from the row's name after "cv_", so "cv_03" gives 3. A name without
    // leading digits there makes atoi return 0, which callers treat as no row.
    const GuiNode* row = rowNodeOf(node);
    if (row == nullptr || std::strncmp(row->getName().c_str(), "cv_", 3) != 0) {
        return 0;
    }
    return std::atoi(row->getName().c_str() + 3);
}

} // namespace configmenu

namespace {

using namespace configmenu;

} // namespace

// Sorts the click by its action id and acts on the row the button hangs under. False means that
// nothing was done: a foreign id, no row, or a voice not heard yet. A test click on a muted voice
// still returns true, though nothing plays.
bool MenuConfig::clickVoiceRow(tvn::gui::IGuiButtonComponent* button, const orlet::OlQID& param, bool toggle)
{
    const bool step = isId(param, "sel_cv_min") || isId(param, "sel_cv_plus");
    const bool mute = isId(param, "sel_cv_icon") || isId(param, "sel_cv_mute");
    const bool test = isId(param, "sel_cv_test");
    if (!step && !mute && !test) {
        return false;
    }
    GuiNode* node = button != nullptr ? button->getNode() : nullptr;
    const std::int32_t n = voiceRowOf(node);
    // Rows of voices not heard yet take no input (unless the debug switch
    // opens them; voiceHeard reads it).
    if (!voiceHeard(n)) {
        return false;
    }
    if (n < 1) {
        return false;
    }
    GuiNode* row = rowNodeOf(node);
    // Rows numbered above kCharacterCount have no entry in the settings. The clamp only keeps the
    // index within range, so every use of slot must check known first.
    const bool known = n <= kCharacterCount;
    const std::size_t slot = static_cast<std::size_t>(std::min(n, kCharacterCount));
    if (step) {
        changed = true;
        const float volume = known ? settings_.voiceVolume[slot] : 0.5f;
        // Moves by one percent and snaps to whole percents. The extra 0.0001 keeps float error
        // from dropping a percent in floor: 0.50 up gives 0.5101, then 51.01, then 0.51, and 0.50
        // down gives 0.49.
        MenuApi::setSliderValue(
            row, "slr_cv_voice",
            std::floor((volume + (isId(param, "sel_cv_min") ? -0.01f : 0.01f) + 0.0001f) * 100.0f) / 100.0f);
        return true;
    }
    if (mute) {
        changed = true;
        if (known) {
            settings_.voiceOn[slot] = toggle;
            if (GameDataConfig* cfg = config()) {
                // Each character owns the bit of its own number, so character 3 uses bit 3, value
                // 8. The 64-bit one keeps the shift from being done in int.
                const std::int64_t bit = std::int64_t{1} << n;
                cfg->voiceonoff = toggle ? (cfg->voiceonoff | bit) : (cfg->voiceonoff & ~bit);
            }
            // Only the muted character's own sample is stopped; another character's test goes on.
            if (!toggle && voiceSample_ != nullptr && voiceSampleCharacter_ == n) {
                stopVoiceSample();
            }
        }
        // The row shows its mute state on two buttons. The clicked one has its new state already,
        // so the other is set to match.
        setToggleBelow(row, isId(param, "sel_cv_icon") ? "btn_cv_mute" : "cv_icon_00", toggle);
        return true;
    }
    if (known && settings_.voiceOn[slot]) {
        playVoiceTest(n);
    }
    return true;
}

// The character indexes the volume settings unchecked, so callers must pass a number that has an
// entry there. clickVoiceRow makes sure of that through known.
void MenuConfig::playVoiceTest(std::int32_t character)
{
    // Stopping first keeps a single sample at a time and leaves the character at 0 if no new sound
    // can be created.
    stopVoiceSample();
    std::string file;
    const gamedata::cmn::GameDataSystem* system = systemData();
    if (system == nullptr || !system->getCharaVoiceSetting(character, file)) {
        MIREL_LOG_WARN("getCharacterLatestVoice(%d) not found. set default test voice", static_cast<int>(character));
        // The fallback file comes from a constant named after the character, such as
        // "cnf_character_voice_test_3". Without that constant the name stays empty.
        char label[48];
        std::snprintf(label, sizeof label, "cnf_character_voice_test_%d", static_cast<int>(character));
        const auto row = gamedata::GameDataUtil::findUiconst(label);
        file = row != nullptr ? row->string_value() : "";
    }
    voiceSample_ = krkrz::KagSound::library().create(file, krkrz::KagSound::kVoiceCategory);
    if (voiceSample_ == nullptr) {
        return;
    }
    // Remembered so that muting this character can stop its sample.
    voiceSampleCharacter_ = character;
    voiceSample_->setVolume(settings_.voiceVolume[static_cast<std::size_t>(character)] * kVoiceTestScale, 0.0f);
    voiceSample_->play(krkrz::KagSound::kVoicePlayFlags);
}

void MenuConfig::stopVoiceSample()
{
    if (voiceSample_ != nullptr) {
        voiceSample_->stop(0.0f);
        voiceSample_.reset();
    }
    voiceSampleCharacter_ = 0;
}

// Turns a click on the icon's hit area into a click on the row's mute button, so both ways share
// one handler.
void MenuConfig::onClicked(tvn::gui::CollisionNode* collision, std::int32_t, std::int32_t)
{
    GuiNode* node = tvn::gui::collisionAsNode(collision);
    if (node == nullptr || !isId(node->getName(), "col_icon")) {
        return;
    }
    const std::int32_t n = voiceRowOf(node);
    if (n < 1 || n > kCharacterCount || !voiceHeard(n)) {
        return;
    }
    GuiNode* muteNode = MenuApi::findNode(rowNodeOf(node), "btn_cv_mute");
    tvn::gui::IGuiButtonComponent* mute = muteNode != nullptr ? muteNode->asButtonFace() : nullptr;
    if (mute == nullptr) {
        return;
    }
    const GameDataConfig* cfg = config();
    // A set bit means the voice is on; without a config it counts as off. The button is put into
    // the opposite state before the handler runs, because a click on the hit area has not toggled
    // it.
    const bool on = cfg != nullptr && ((cfg->voiceonoff >> n) & 1) != 0;
    mute->setToggleDown(!on, false);
    onButtonClicked(mute, mute->getActionParam());
}

} // namespace mirel::app::menu
