// The external account links' step machine, its confirmations and the
// browser-window login of the maker ID.
#include "fw/frame/ExternalAccountManager.h"

#include <cstdio>
#include <cstring>

#include "dravel/fw/menu/MenuApi.h"
#include "dravel/fw/util/Assert.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/ExternalAccountHost.h"
#include "fw/frame/MakerIdPage.h"
#include "fw/frame/TolvanIdLoginUtil.h"
#include "hiscore/HiScore.h"
#include "orlet/OlQID.h"

namespace dravel::fw::frame {
namespace {

using menu::MenuApi;

// Bits 8 to 14, the kinds to which the constructor gives a code.
constexpr std::uint64_t kLinkableKinds = 0x7F00;
constexpr int kWebViewLoaded = 0;
constexpr int kWebViewOpenExternal = 3;
constexpr int kWebViewClosed = 4;
constexpr int kWebViewScriptResult = 5;

// Reads the login token the maker-ID page leaves in its token_login input.
constexpr const char* kTokenScript =
    "function f() {"
    "var elem = document.getElementById('token_login');"
    "if(elem != null) {"
    "return elem.value;"
    "}"
    "return '';"
    "}"
    "f();";

orlet::OlQID textId(const char* format, const std::string& code)
{
    // A longer text is cut to 63 characters. The format must hold exactly one %s, which takes the
    // code.
    char text[64];
    std::snprintf(text, sizeof text, format, code.c_str());
    return orlet::OlQID(text);
}

// Where a notice's step goes once it is answered. After a link or unlink the
// keys are listed again, so the run ends from step 1 with what the server
// now holds; the moved account's notice ends the run with 1.
int afterNotice(int step, int& result)
{
    switch (step) {
    case 29:
    case 31:
        return 1;
    case 33:
        result = 1;
        return 40;
    // The key was found to be in use already, so the account dialog opens again for another
    // choice.
    case 37:
        return 7;
    // Steps 35 and 39 end the run with result_ untouched: the error code after 35, and still 0
    // after 39.
    default:
        return 40;
    }
}

std::string storePlayerId()
{
    // A missing store and a null id both give an empty string, which selectFromPlayerId() turns
    // into an error.
    const hiscore::IHiScore* store = hiscore::getImpl();
    const char* id = store != nullptr ? store->getPlayerId() : nullptr;
    return id != nullptr ? std::string(id) : std::string();
}

} // namespace

ExternalAccountManager::ExternalAccountManager(ExternalAccountHost& host)
    : host_(host), formLogin_(std::make_unique<TolvanIdLoginUtil>(host))
{
    // A code starts the account keys and is also put into the message names. Kinds without a code
    // keep an empty string, and confirm() cancels for them.
    codes_[8] = "tvn";
    codes_[9] = "gc";
    codes_[10] = "gp";
    codes_[11] = "fb";
    codes_[12] = "tw";
    codes_[13] = "kv";
    codes_[14] = "st";
}

ExternalAccountManager::~ExternalAccountManager() = default;

const std::string& ExternalAccountManager::kindCode(int kind) const
{
    // Static, so the reference returned for a kind out of range stays valid after the call.
    static const std::string none;
    return kind >= 0 && kind < kKindCount ? codes_[static_cast<std::size_t>(kind)] : none;
}

std::string ExternalAccountManager::makeAccountKey(int kind, const char* accountName, const char* serverEnv) const
{
    const std::string environment = serverEnv != nullptr ? serverEnv : host_.serverEnvironment();
    // Kind 10 with the name "ann" on server "dev" gives "gp_dev_ann". A null name leaves the last
    // part empty.
    return kindCode(kind) + "_" + environment + "_" + (accountName != nullptr ? accountName : "");
}

std::string ExternalAccountManager::parseAccountKey(const char* text, const char* serverEnv) const
{
    if (text == nullptr) {
        return {};
    }
    const std::string prefix =
        codes_[kLiveService] + "_" + (serverEnv != nullptr ? serverEnv : host_.serverEnvironment()) + "_";
    const std::string whole = text;
    // The prefix may stand anywhere in the text; what follows its first occurrence is the account
    // name. No match gives an empty string, as null does.
    const std::size_t at = whole.find(prefix);
    return at == std::string::npos ? std::string() : whole.substr(at + prefix.size());
}

void ExternalAccountManager::requestLinks(Completion completion, std::uint64_t kindMask)
{
    DRAVEL_ASSERT(kindMask != (unsigned long long)0);
    // A mask without a linkable kind is dropped, and the completion is not called. Otherwise the
    // request is only stored here, and update() starts the run.
    if ((kindMask & kLinkableKinds) == 0) {
        debugPrint("ExternalAccountManager: no linkable kind in the mask\n");
        return;
    }
    wanted_ = kindMask;
    completion_ = std::move(completion);
    mode_ = kModeLink;
}

void ExternalAccountManager::update()
{
    stepRun();
    formLogin_->update();
}

void ExternalAccountManager::startRun()
{
    // The buffers start zeroed, so unused fields read as empty strings. They live until endRun(),
    // because unlinking looks up its key in them.
    keys_ = std::make_unique<std::array<std::array<char, kKeySize>, kListedKeys>>();
    substep_ = 0;
    dialog_ = 0;
    result_ = 0;
    linked_ = 0;
    selected_ = 0;
    // endRun() releases this lock, so each path through the steps has to reach step 40.
    host_.blockInput();
    step_ = host_.isOfflineApplication() ? 5 : 1;
}

// Carries out one step per update. A step that is waiting leaves step_ alone and is asked again in
// the next update. A step that opens a dialog moves on to the next number, which waits for the
// answer. Failures pass through 34, and runs end in 40.
void ExternalAccountManager::stepRun()
{
    int choice = 0;
    switch (step_) {
    case 0:
        if (mode_ != kModeIdle) {
            startRun();
        }
        break;
    case 1: {
        std::array<char*, kListedKeys> buffers{};
        for (int i = 0; i < kListedKeys; ++i) {
            buffers[static_cast<std::size_t>(i)] = (*keys_)[static_cast<std::size_t>(i)].data();
        }
        const int listed = host_.listAccountKeys(buffers.data(), kListedKeys);
        if (listed < 0) {
            fail(listed);
        } else if (listed > 0) {
            readListedKeys(listed);
            // Any overlap is enough to end the run: a mask of 0x300 with only bit 9 linked gives
            // 0x200. Without overlap the run goes on to look up the player's key.
            step_ = (wanted_ & linked_) != 0 ? 40 : 2;
        }
        break;
    }
    case 2:
        selectFromPlayerId(3);
        break;
    case 3:
    case 21: {
        const int done = host_.findAccountKey(key_.c_str(), &found_);
        // The two lookups differ when the key exists: the opening check goes on to register it,
        // while a key chosen in the dialog leads to the notice that it is taken. An unknown key is
        // linked in both cases.
        const int foundStep = step_ == 3 ? 27 : 36;
        runSession(done, found_ ? foundStep : 25);
        break;
    }
    case 5:
        openDialog(MenuApi::openExAccountConfirm(), 6);
        break;
    case 6:
        if (dialogDecided(&choice)) {
            step_ = choice != 0 ? 40 : 7;
        }
        break;
    case 7:
        openDialog(MenuApi::openExAccount(static_cast<std::int32_t>(linked_), false, wanted_), 8);
        break;
    case 8:
        if (!dialogDecided(&choice)) {
            break;
        }
        selected_ = choice;
        // Choosing a kind that is already linked means removing the link. The range is checked
        // first because a shift by a negative or too large count is undefined.
        if (choice >= 0 && choice < kKindCount && (linked_ >> choice & 1u) != 0) {
            step_ = 24;
        } else if (choice == kMakerId) {
            debugPrint("tolvanid\n");
            step_ = 17;
        } else if (choice == kGameCenter || choice == kGooglePlay || choice == kStore) {
            debugPrint("hiscore\n");
            step_ = 19;
        } else {
            step_ = 40;
        }
        break;
    case 17:
        if (const Answer answer = confirm("msg_%s_cnfm"); answer != Answer::Pending) {
            // Opened once, on acceptance; step 18 then waits for loginFinished_, which
            // openLoginPage() resets.
            if (answer == Answer::Accept) {
                openLoginPage();
            }
            step_ = answer == Answer::Accept ? 18 : 7;
        }
        break;
    case 18:
        // Also set when the window is closed or the address refused; the token is then empty and
        // the failure notice follows.
        if (loginFinished_) {
            host_.closeWebView();
            if (loginToken_.empty()) {
                step_ = 38;
            } else {
                setAccountKey(loginToken_.c_str());
                step_ = 21;
            }
        }
        break;
    case 19:
        if (const Answer answer = confirm("msg_%s_cnfm"); answer != Answer::Pending) {
            step_ = answer == Answer::Accept ? 20 : 7;
        }
        break;
    case 20:
        selectFromPlayerId(21);
        break;
    case 24:
        if (const Answer answer = confirm("msg_rm_%s_cnfm"); answer != Answer::Pending) {
            // The null name makes setAccountKey() fetch the listed key instead of building a new
            // one.
            if (answer == Answer::Accept) {
                setAccountKey(nullptr);
            }
            step_ = answer == Answer::Accept ? 26 : 7;
        }
        break;
    case 25:
        runSession(host_.linkAccountKey(key_.c_str()), 28);
        break;
    case 26:
        runSession(host_.unlinkAccountKey(key_.c_str()), 30);
        break;
    case 27:
        // The offline application skips the call and ends with 1, the same result the notice after
        // a registration gives.
        if (host_.isOfflineApplication()) {
            result_ = 1;
            step_ = 40;
        } else {
            runSession(host_.registerAccountKey(key_.c_str()), 32);
        }
        break;
    case 28:
        openDialog(MenuApi::openOk(textId("msg_%s_done", kindCode(selected_))), 29);
        break;
    case 30:
        openDialog(MenuApi::openOk(textId("msg_rm_%s_done", kindCode(selected_))), 31);
        break;
    case 32:
        openDialog(MenuApi::openOk(orlet::OlQID("msg_dtt_done")), 33);
        break;
    case 34:
        openDialog(MenuApi::openOkError(result_, result_), 35);
        break;
    case 36:
        openDialog(MenuApi::openOk(orlet::OlQID("msg_dtc_already")), 37);
        break;
    case 38:
        openDialog(MenuApi::openOk(orlet::OlQID("msg_tvn_failed")), 39);
        break;
    case 29:
    case 31:
    case 33:
    case 35:
    case 37:
    case 39:
        if (dialogDecided(&choice)) {
            step_ = afterNotice(step_, result_);
        }
        break;
    case 40:
        endRun();
        break;
    default:
        // An unknown step still ends through endRun(), so the input lock is released.
        step_ = 40;
        break;
    }
}

void ExternalAccountManager::readListedKeys(int listed)
{
    const std::string environment = host_.serverEnvironment();
    // The count may be larger than the number of buffers, so both limits apply.
    for (int i = 0; i < listed && i < kListedKeys; ++i) {
        const std::array<char, kKeySize>& field = (*keys_)[static_cast<std::size_t>(i)];
        // The buffers come from the server: read them bounded.
        const std::string key(field.data(), strnlen(field.data(), kKeySize));
        for (int kind = 0; kind < kKindCount; ++kind) {
            const std::string& code = codes_[static_cast<std::size_t>(kind)];
            // An empty code would leave only "_dev" to search for and match the keys of other
            // kinds. On server "dev", the key "gp_dev_42" sets bit 10.
            if (!code.empty() && key.find(code + "_" + environment) != std::string::npos) {
                linked_ |= 1u << kind;
            }
        }
    }
}

void ExternalAccountManager::selectFromPlayerId(int nextStep)
{
    const std::string playerId = storePlayerId();
    if (playerId.empty()) {
        fail(kErrorNoPlayerId);
        return;
    }
    // No dialog has been shown at step 2, so the lowest wanted bit decides: a mask of 0x600 gives
    // kind 9. Coming from step 20, the choice made in the dialog stays.
    if (step_ == 2) {
        for (int kind = 0; kind < kKindCount; ++kind) {
            if ((wanted_ >> kind & 1u) != 0) {
                selected_ = kind;
                break;
            }
        }
    }
    setAccountKey(playerId.c_str());
    step_ = nextStep;
}

void ExternalAccountManager::setAccountKey(const char* name)
{
    if (name != nullptr) {
        key_ = makeAccountKey(selected_, name, nullptr);
        return;
    }
    const std::string& code = kindCode(selected_);
    DRAVEL_ASSERT(!code.empty());
    // Cleared first, so the key is empty when no listed field matches.
    key_.clear();
    if (code.empty() || keys_ == nullptr) {
        return;
    }
    for (const std::array<char, kKeySize>& field : *keys_) {
        // Two characters are enough to tell the constructor's codes apart, even "tvn" from "tw".
        if (std::strncmp(field.data(), code.c_str(), 2) == 0) {
            key_.assign(field.data(), strnlen(field.data(), kKeySize));
            return;
        }
    }
}

ExternalAccountManager::Answer ExternalAccountManager::confirm(const char* textFormat)
{
    const std::string& code = kindCode(selected_);
    if (code.empty()) {
        return Answer::Cancel;
    }
    // substep_ records whether the dialog is open: the first call opens it, later ones ask for the
    // answer, and the answer sets it back to 0 for the next confirmation.
    if (substep_ == 0) {
        dialog_ = MenuApi::openOkCancel(textId(textFormat, code));
        substep_ = 1;
        return Answer::Pending;
    }
    int choice = 0;
    if (!dialogDecided(&choice)) {
        return Answer::Pending;
    }
    substep_ = 0;
    return choice == 0 ? Answer::Accept : Answer::Cancel;
}

void ExternalAccountManager::openLoginPage()
{
    // Reset before the window opens, so that a token from an earlier try cannot complete this one.
    loginFinished_ = false;
    loginToken_.clear();
    const std::string url = makerIdLoginUrl(host_.makerIdSite().host);
    if (url.empty()) {
        // A refused address ends like a login without a token.
        loginFinished_ = true;
        return;
    }
    host_.openWebView(url, [this, alive = std::weak_ptr<int>(alive_)](int event, const std::string& text) {
        // The window may report after this object is gone. The weak pointer shows that before any
        // member is touched.
        if (alive.expired()) {
            return;
        }
        switch (event) {
        case kWebViewLoaded:
            host_.runWebViewScript(kTokenScript);
            break;
        case kWebViewScriptResult:
            // An empty result means the page has no token yet. The window stays open, and the next
            // loaded event runs the script again.
            if (!text.empty()) {
                loginToken_ = text;
                loginFinished_ = true;
                host_.closeWebView();
            }
            break;
        case kWebViewClosed:
            // Leaves the token alone, so a close that follows a received token still counts as a
            // login.
            loginFinished_ = true;
            break;
        case kWebViewOpenExternal:
            host_.openExternalUrl(text);
            break;
        default:
            break;
        }
    });
}

bool ExternalAccountManager::dialogDecided(int* choice)
{
    const int result = MenuApi::getResult(dialog_);
    // A negative result means that the player has not decided yet.
    if (result < 0) {
        return false;
    }
    MenuApi::closeMenu(dialog_);
    // Zeroed so that endRun() does not close the same dialog again.
    dialog_ = 0;
    *choice = result;
    return true;
}

void ExternalAccountManager::openDialog(int id, int nextStep)
{
    dialog_ = id;
    step_ = nextStep;
}

void ExternalAccountManager::runSession(int result, int doneStep)
{
    // Zero matches neither branch, so step_ stays and the same operation is called again in the
    // next update.
    if (result < 0) {
        fail(result);
    } else if (result > 0) {
        step_ = doneStep;
    }
}

void ExternalAccountManager::fail(int result)
{
    // Kept through the error notice and then handed to the completion.
    result_ = result;
    step_ = 34;
}

void ExternalAccountManager::endRun()
{
    // Taken first: the completion may ask for the next run.
    Completion completion = std::move(completion_);
    // Moving from the member need not leave it empty, so it is cleared explicitly.
    completion_ = nullptr;
    mode_ = kModeIdle;
    key_.clear();
    keys_.reset();
    host_.releaseInput();
    if (dialog_ != 0) {
        MenuApi::closeMenu(dialog_);
        dialog_ = 0;
    }
    step_ = 0;
    // Called last, once the state is idle: a request made from inside it sets mode_ after the
    // reset above and so starts a run at the next update.
    if (completion) {
        completion(result_);
    }
}

} // namespace dravel::fw::frame
