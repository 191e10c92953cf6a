// What every slot item shows: its picture slot bound to its node, the
// placeholder until the picture arrives, and the texts of its save.
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuSaveLoadBase.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/services/GameFrameServices.h"
#include "game/app/text/TextUtil.h"
#include "tvn/gui/GuiNode.h"

namespace mirel::app::menu {
void MenuSaveLoadBase::resetPictures(std::size_t count)
{
    pictures_.clear();
    pictures_.resize(count);
}

void MenuSaveLoadBase::bindItem(tvn::gui::GuiNode* node, std::int32_t index)
{
    SlotPicture& picture = pictures_[static_cast<std::size_t>(index)];
    picture.index = index;
    picture.node = node;
    SavedataInfo& info = *items_[static_cast<std::size_t>(index)].info;
    info.holder = &picture;
    MenuApi::setVisible(node, "txt_no", false);
    MenuApi::setVisible(node, "focus", false);
    if (info.stage == SavedataInfo::kNewSave) {
        MenuApi::setImage(node, "img_thumb", "05_nodata_02a");
    } else if (info.stage == SavedataInfo::kHasSave || info.stage == SavedataInfo::kPictureShown) {
        MenuApi::setImage(node, "img_thumb", "05_nodata_01a");
    }
}

void MenuSaveLoadBase::showSaveTexts(tvn::gui::GuiNode* node, const saveload::GameDataInfo& data)
{
    std::string title = data.title;
    // A label without its script row is a page's own text (the sample's
    // keys are their text): its preview, not its inline tags.
    std::string comment = text::TextUtil::toDisplayText(data.textLabel.c_str());
    if (gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance()) {
        if (const auto row = resident->packs().staticText.findByLabel(data.title.c_str());
            row && row->text() != nullptr) {
            title = row->text();
        }
        if (const auto row = resident->findScriptText(data.textLabel.c_str(), data.textScenario.c_str());
            row && row->text() != nullptr) {
            comment = text::TextUtil::toDisplayText(row->text());
        }
    }
    MenuApi::setText(node, "txt_title", title);
    MenuApi::setText(node, "txt_comment", comment);
    MenuApi::setText(node, "txt_time", data.timeText);
    MenuApi::setImageIndex(node, "icon_route", data.route);
    MenuApi::setVisible(node, "icon_route", true);
}

void MenuSaveLoadBase::playPickSound()
{
    const services::GameFrameServices* game = services::GameFrameServices::installed();
    MenuSoundPlayer::instance().playSe(game == nullptr || !game->storyPlayActive() ? kSeTitleDecide : kSeDecide);
}

} // namespace mirel::app::menu
