/*
 * Plays the root frame for an account command and runs the loop that drives its step machine.
 * Account key calls go straight to the purchase library's client and return its result unchanged,
 * while requests for a page or an address end with a line on stderr. runFrames does not depend on
 * the host: it puts the start and shut-down of the menus around the caller's steps.
 */
#include "ToolAccountHost.h"

#include <algorithm>
#include <cstdio>
#include <thread>

#include "dravel/fw/menu/MenuApi.h"
#include "purchase/Client.h"

namespace dvtool {

ToolAccountHost::ToolAccountHost(std::string environment, bool offline, std::string makerIdHost)
    : environment_(std::move(environment)), offline_(offline), makerIdHost_(std::move(makerIdHost))
{
}

void ToolAccountHost::releaseInput()
{
    // A release without a matching block leaves the count at 0, so the next blockInput still
    // brings it to 1.
    inputLock_ = std::max(inputLock_ - 1, 0);
}

void ToolAccountHost::openWebView(const std::string&, dravel::fw::frame::WebViewListener listener)
{
    std::fputs("dvtool: no browser window here; the page closes at once\n", stderr);
    // The listener runs before openWebView returns, so the caller's state has to be ready for it
    // by then.
    listener(4, {});
}

void ToolAccountHost::openExternalUrl(const std::string&)
{
    std::fputs("dvtool: no system browser here; the address is not opened\n", stderr);
}

dravel::fw::frame::MakerIdSite ToolAccountHost::makerIdSite() const
{
    return {makerIdHost_, {}};
}

int ToolAccountHost::listAccountKeys(char** keys, int count)
{
    return purchase::Client::instance().listAccountKeys(keys, count);
}

int ToolAccountHost::findAccountKey(const char* key, bool* found)
{
    return purchase::Client::instance().findAccountKey(key, found);
}

int ToolAccountHost::linkAccountKey(const char* key)
{
    return purchase::Client::instance().linkAccountKey(key);
}

int ToolAccountHost::unlinkAccountKey(const char* key)
{
    return purchase::Client::instance().unlinkAccountKey(key);
}

int ToolAccountHost::registerAccountKey(const char* key)
{
    return purchase::Client::instance().registerAccountKey(key);
}

bool runFrames(const std::vector<int>& answers, const std::function<void()>& step, const std::function<bool()>& done,
               std::chrono::seconds timeout)
{
    using dravel::fw::menu::MenuApi;
    MenuApi::initialize();
    MenuApi::scriptAnswers(answers);
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    bool ended = false;
    // done is asked before the clock, so a condition that already holds gives true without a step,
    // even with a timeout of zero. The deadline is checked between frames and does not interrupt a
    // step.
    while (!(ended = done()) && std::chrono::steady_clock::now() < deadline) {
        step();
        MenuApi::update(0.002f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    MenuApi::scriptAnswers({});
    // Shut-down takes repeated calls; 0 means it has not finished yet.
    while (MenuApi::terminate() == 0) {
    }
    return ended;
}

} // namespace dvtool
