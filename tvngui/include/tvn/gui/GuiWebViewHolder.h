#pragma once
// The framework's web-view window holder: one per process, made with the GUI
// system on the thread that drives the GUI. A page opens with a url and a
// callback; the callback hears the window's events as (event, text), and
// event 4 (closed) once per opened page, when closing is asked for or the
// window goes away.
//
// Stand-in: the web-view window plugs in here. Until it exists no page is
// shown: the holder keeps the page opened last and the scripts given to it,
// sends event 4 as stated, and passes on the events the window side
// delivers through sendEvent.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "orlet/OlMemory.h"
#include "tvn/gui/IGuiSystem.h"

namespace tvn::gui {

// What the holder keeps of an opened page.
struct WebViewPage {
    std::string url;
    bool flag = false;
    std::uint8_t mode = 0;
    std::map<std::string, std::string> strings;
};

class GuiWebViewHolder : public orlet::OlMemoryObjectAttr<> {
public:
    using Callback = IGuiSystem::WebViewCallback;

    // The installed holder, or null.
    static GuiWebViewHolder* getInstance();
    // Makes `holder` the installed one; a holder installed before is deleted.
    static void install(std::unique_ptr<GuiWebViewHolder> holder);

    GuiWebViewHolder();
    // A page still open hears event 4.
    ~GuiWebViewHolder();
    GuiWebViewHolder(const GuiWebViewHolder&) = delete;
    GuiWebViewHolder& operator=(const GuiWebViewHolder&) = delete;

    // A page still open is closed first.
    void open(const std::string& url, Callback callback, bool flag, std::uint8_t mode,
              const std::map<std::string, std::string>& strings);
    // Event 4 to the open page; nothing when none is open.
    void close();
    void runScript(const std::string& script);

    bool isOpen() const { return callback_ != nullptr; }
    const std::optional<WebViewPage>& lastPage() const { return lastPage_; }
    const std::string& lastScript() const { return lastScript_; }
    // The window side: an event for the open page (event 4 closes it).
    void sendEvent(int event, const std::string& text);

private:
    std::optional<WebViewPage> lastPage_;
    std::string lastScript_;
    Callback callback_;
};

} // namespace tvn::gui
