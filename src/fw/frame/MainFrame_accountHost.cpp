// The root frame as the external account links and the account sub-frame
// see it (ExternalAccountHost, account::AccountFrameHost).
#include "dravel/fw/config/DravelConfig.h"
#include "dravel/fw/platform/ShellOpen.h"
#include "dravel/fw/util/LogOutput.h"
#include "fw/frame/MainFrame_local.h"
#include "purchase/Client.h"

namespace dravel::fw::frame {
namespace {

// The maker-ID site's settings of the engine section; a value the engine
// configuration does not give keeps its default.
constexpr const char* kDefaultMakerIdHost = "id.tolvan.example";
constexpr const char* kDefaultMakerIdLinks[] = {"https://id.tolvan.example/id/register",
                                                "https://id.tolvan.example/id/password/reset",
                                                "https://id.tolvan.example/id/help"};
// Paired by index with the default links: entry 1, "makerid_link_reset", falls back to the
// password reset page. Both arrays need the same order and at least as many entries as MakerIdSite
// has links, because makerIdSite() indexes them by that count.
constexpr const char* kMakerIdLinkKeys[] = {"makerid_link_register", "makerid_link_reset", "makerid_link_help"};

} // namespace

bool MainFrameLocal::ExternalAccountHostImpl::isOfflineApplication() const
{
    // Asks the server client instead of deciding here, so both hosts agree; its answer is a
    // constant true.
    return frame.serverClient().isOfflineApplication();
}

void MainFrameLocal::ExternalAccountHostImpl::openWebView(const std::string& url, WebViewListener listener)
{
    frame.openWebView(url, std::move(listener));
}

void MainFrameLocal::ExternalAccountHostImpl::closeWebView()
{
    // Without a GUI system the request is silently dropped; the script call below does the same.
    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        gui->closeWebView();
    }
}

void MainFrameLocal::ExternalAccountHostImpl::runWebViewScript(const std::string& script)
{
    if (tvn::gui::GuiSystem* gui = tvn::gui::GuiSystem::instance()) {
        gui->runWebViewScript(script);
    }
}

void MainFrameLocal::ExternalAccountHostImpl::openExternalUrl(const std::string& url)
{
    // The address may come from a page: only https ones are handed on.
    if (platform::openUrl(url) != 0) {
        // The method returns nothing, so the caller never learns that the open failed; this log
        // line is the only trace.
        debugPrint("ExternalAccountManager: the system browser was not opened (https only)\n");
    }
}

MakerIdSite MainFrameLocal::ExternalAccountHostImpl::makerIdSite() const
{
    MakerIdSite site;
    // Read anew on every call, so a configuration reloaded while running is used the next time the
    // site is asked for.
    site.host = util::DravelConfig::getString("makerid_host", kDefaultMakerIdHost);
    for (std::size_t i = 0; i < site.links.size(); ++i) {
        site.links[i] = util::DravelConfig::getString(kMakerIdLinkKeys[i], kDefaultMakerIdLinks[i]);
    }
    return site;
}

int MainFrameLocal::ExternalAccountHostImpl::listAccountKeys(char** keys, int count)
{
    // The client's return code goes back untouched, as in the other account key calls below, so
    // callers must interpret the client's codes themselves.
    return purchase::Client::instance().listAccountKeys(keys, count);
}

int MainFrameLocal::ExternalAccountHostImpl::findAccountKey(const char* key, bool* found)
{
    return purchase::Client::instance().findAccountKey(key, found);
}

int MainFrameLocal::ExternalAccountHostImpl::linkAccountKey(const char* key)
{
    return purchase::Client::instance().linkAccountKey(key);
}

int MainFrameLocal::ExternalAccountHostImpl::unlinkAccountKey(const char* key)
{
    return purchase::Client::instance().unlinkAccountKey(key);
}

int MainFrameLocal::ExternalAccountHostImpl::registerAccountKey(const char* key)
{
    return purchase::Client::instance().registerAccountKey(key);
}

} // namespace dravel::fw::frame

namespace dravel::fw::frame::account {

// Climbs the parent links to the topmost frame: a frame two levels down takes two steps, the root
// itself none. The result points at a member of that root, so it must not be used after the root
// is gone.
AccountFrameHost* rootAccountFrameHost(FrameBase& frame)
{
    FrameBase* root = &frame;
    while (root->parent_ != nullptr) {
        root = root->parent_;
    }
    // A topmost frame need not be a MainFrameLocal; for any other type the cast gives null, and so
    // does the function, so callers must check.
    auto* main = dynamic_cast<MainFrameLocal*>(root);
    return main != nullptr ? &main->accountFrameHost_ : nullptr;
}

} // namespace dravel::fw::frame::account
