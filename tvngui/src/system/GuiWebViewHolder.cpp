#include "tvn/gui/GuiWebViewHolder.h"

#include <utility>

#include "orlet/OlLogger.h"

namespace tvn::gui {
namespace {

constexpr int kEventClosed = 4;

std::unique_ptr<GuiWebViewHolder> g_holder;

} // namespace

GuiWebViewHolder* GuiWebViewHolder::getInstance()
{
    return g_holder.get();
}

void GuiWebViewHolder::install(std::unique_ptr<GuiWebViewHolder> holder)
{
    // The old holder's closing event may reach code that asks for the
    // holder, so it is out of the global before it goes.
    std::unique_ptr<GuiWebViewHolder> old = std::move(g_holder);
    g_holder = std::move(holder);
    old.reset();
}

GuiWebViewHolder::GuiWebViewHolder()
{
    orlet::OlLogger::info("[tvngui] web view: no browser runtime in this build; pages are not shown");
}

GuiWebViewHolder::~GuiWebViewHolder()
{
    close();
}

void GuiWebViewHolder::open(const std::string& url, Callback callback, bool flag, std::uint8_t mode,
                            const std::map<std::string, std::string>& strings)
{
    close();
    lastPage_ = WebViewPage{url, flag, mode, strings};
    callback_ = std::move(callback);
}

void GuiWebViewHolder::close()
{
    if (!callback_) {
        return;
    }
    // Taken out first: the callback may open the next page.
    const Callback callback = std::move(callback_);
    callback_ = nullptr;
    callback(kEventClosed, "");
}

void GuiWebViewHolder::runScript(const std::string& script)
{
    lastScript_ = script;
}

void GuiWebViewHolder::sendEvent(int event, const std::string& text)
{
    if (event == kEventClosed) {
        close();
        return;
    }
    if (!callback_) {
        return;
    }
    // A copy: the callback may open the next page, which replaces this one.
    const Callback callback = callback_;
    callback(event, text);
}

} // namespace tvn::gui
