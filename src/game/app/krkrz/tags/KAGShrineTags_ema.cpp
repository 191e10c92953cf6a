// The votive-plaque tags of the shrine: the shop's background, its grid of
// plaque buttons with the back button, the pictures and the comment script
// of the plaque clicked last, and the end of the shop.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/EmaMenu.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/tags/KagJinjaObject.h"
#include "game/app/krkrz/tags/KagPetalPlugin.h"

namespace mirel::app::krkrz {
namespace {

// The log source name of the plaque tags.
constexpr const char* kEmaTagsLogSource = "KAGShrineTags_ema";

// The four pictures of "ema23" each come with a sound of their own.
struct PictureSound {
    std::string_view picture;
    const char* sound;
};
constexpr std::array<PictureSound, 4> kPictureSounds = {{
    {"ema23_01", "se_ema23_01"},
    {"ema23_02", "se_ema23_02"},
    {"ema23_03", "se_ema23_03"},
    {"ema23_04", "se_ema23_04"},
}};

// Looks for an exact match: "ema23_02" gives "se_ema23_02", while a name outside the table gives
// null, which the caller takes as no sound. The result points to a literal, so it never expires.
const char* soundOf(std::string_view picture)
{
    for (const PictureSound& entry : kPictureSounds) {
        if (entry.picture == picture) {
            return entry.sound;
        }
    }
    return nullptr;
}

// Logs a missing shrine object under the tag's name; the handlers then return 1, so the script is
// not held up.
bool haveShrine(const std::shared_ptr<KagJinjaObject>& shrine, const char* tag)
{
    if (shrine == nullptr) {
        kagLogV(400, kEmaTagsLogSource, __LINE__, "%s without a shrine object", tag);
        return false;
    }
    return true;
}

} // namespace

// Shows the shop's background and, once that has succeeded, queues a "clfg" behind it. A pass that
// returns 0 has queued nothing, so a repeated pass cannot add the command twice.
int KagScenario::tag_showemabg(KagExecContext* context, ScenarioData*, int)
{
    if (!haveShrine(jinjaObject_, "showemabg")) {
        return 1;
    }
    if (!jinjaObject_->emaMenu()->showEmaBackground(context, jinjaObject_.get())) {
        return 0;
    }
    if (canInsertBehind(context)) {
        const ScenarioData clear("clfg", KAGAttributeMap{});
        insertCommandsBehind(*context, {&clear});
    }
    return 1;
}

// Opens the plaque menu and then queues the transition that brings it in. The fade is queued only
// after openEmaMenu succeeds, so it cannot start on a half-built menu.
int KagScenario::tag_showemamenu(KagExecContext* context, ScenarioData* data, int)
{
    if (!haveShrine(jinjaObject_, "showemamenu")) {
        return 1;
    }
    const KAGAttributeMap& attributes = data->attributes();
    // Either attribute may be missing, in which case a null pointer is passed on.
    if (!jinjaObject_->openEmaMenu(*this, context, findAttribute(attributes, "target"),
                                   findAttribute(attributes, "disp"))) {
        return 0;
    }
    if (canInsertBehind(context)) {
        KAGAttributeMap fade;
        fade.insert_or_assign("method", "crossfade");
        fade.insert_or_assign("time", "800");
        const ScenarioData trans("trans", std::move(fade));
        const ScenarioData wait("wt", KAGAttributeMap{});
        // The order of the list is the order of the script: "trans" first, then "wt".
        insertCommandsBehind(*context, {&trans, &wait});
    }
    return 1;
}

// Leaves the menu and turns the clicked plaque's pictures into a run of script commands, which the
// scenario then plays one by one.
int KagScenario::tag_showemaimages(KagExecContext* context, ScenarioData*, int)
{
    if (!haveShrine(jinjaObject_, "showemaimages")) {
        return 1;
    }
    // Done before the insertion check, so the menu closes and the petals are handled even when no
    // commands can be inserted.
    jinjaObject_->closeEmaMenu();
    if (petalPlugin_ != nullptr) {
        petalPlugin_->setTargetOpacity(0.0f);
        petalPlugin_->reattachPetals();
    }
    if (!canInsertBehind(context)) {
        return 1;
    }
    // One inserter serves the whole run, so the commands follow each other in the order of the
    // calls. For "ema23_01" they are image, transex, se and p; a picture without a sound skips the
    // se.
    CommandInserter commands(*context);
    commands.insert("clfg", {});
    for (const std::string& picture : jinjaObject_->getEmaImageList()) {
        KAGAttributeMap image;
        image.insert_or_assign("page", "back");
        image.insert_or_assign("layer", "base");
        image.insert_or_assign("storage", picture);
        commands.insert("image", std::move(image));
        KAGAttributeMap trans;
        trans.insert_or_assign("time", "400");
        commands.insert("transex", std::move(trans));
        if (const char* sound = soundOf(picture)) {
            KAGAttributeMap se;
            se.insert_or_assign("storage", sound);
            commands.insert("se", std::move(se));
        }
        // Ends each picture's group, so the next image comes behind a "p" of its own.
        commands.insert("p", {});
    }
    return 1;
}

// Queues a "call" to the script that the menu holds as current. It reads the menu object after
// tag_showemaimages has closed the menu, so closing must not lose that script name.
int KagScenario::tag_showemacomment(KagExecContext* context, ScenarioData*, int)
{
    if (!haveShrine(jinjaObject_, "showemacomment") || !canInsertBehind(context)) {
        return 1;
    }
    KAGAttributeMap call;
    call.insert_or_assign("storage", jinjaObject_->emaMenu()->currentScript());
    const ScenarioData caller("call", std::move(call));
    insertCommandsBehind(*context, {&caller});
    return 1;
}

// Closes the menu here as well, which covers a shop left without tag_showemaimages having run.
int KagScenario::tag_ema_end(KagExecContext*, ScenarioData*, int)
{
    if (haveShrine(jinjaObject_, "ema_end")) {
        jinjaObject_->closeEmaMenu();
    }
    return 1;
}

} // namespace mirel::app::krkrz
