/*
 * Shows a web page in a GTK window and passes what happens there to an event handler. create
 * builds the widgets and connects WebKit's and GTK's signals with the window object as their data;
 * those callbacks only append to a queue, and pumpEvents empties it by calling the handler. Script
 * results come back through the same queue, so they keep their order among the other reports.
 * destroy cancels the scripts under way, cuts the signals and drops what is still queued, after
 * which create can build a new window.
 */
#include "tvn/gui/WebViewWindow.h"

#include <utility>

#include "WebViewProcess.h"
#include "orlet/OlLogger.h"
#include "tvn/gui/WebViewEventHandler.h"
#include "../system/WebViewInput.h"

namespace tvn::gui {
namespace {

// GTK's scale factor turns these into device pixels on high-density screens.
constexpr int kWidth = 1280;
constexpr int kHeight = 960;

std::string textOf(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

void configure(WebKitSettings* settings)
{
    webkit_settings_set_enable_javascript(settings, TRUE);
    webkit_settings_set_enable_developer_extras(settings, FALSE);
    webkit_settings_set_allow_file_access_from_file_urls(settings, FALSE);
    webkit_settings_set_allow_universal_access_from_file_urls(settings, FALSE);
    // Scripts cannot open windows without a user action; requests that do come through end in
    // createWindow, which opens none.
    webkit_settings_set_javascript_can_open_windows_automatically(settings, FALSE);
}

} // namespace

// GTK's and WebKit's callbacks; `data` is the window. Reports wait in the
// queue until pumpEvents hands them on.
struct WebViewWindow::Signals {
    static WebViewWindow& window(gpointer data) { return *static_cast<WebViewWindow*>(data); }

    // The redirect and commit stages in between are not reported. WebKit sends the finished stage
    // after a failed load as well, so kDispatchDocumentComplete does not prove that the page
    // arrived.
    static void loadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer data)
    {
        if (event == WEBKIT_LOAD_STARTED) {
            orlet::OlLogger::info("WebView2: NavigationStarting");
            window(data).report(WebViewEventHandler::kDispatchBeforeNavigate, webkit_web_view_get_uri(view));
        } else if (event == WEBKIT_LOAD_FINISHED) {
            orlet::OlLogger::info("WebView2: NavigationCompleted");
            window(data).report(WebViewEventHandler::kDispatchDocumentComplete, webkit_web_view_get_uri(view));
        }
    }

    static void titleChanged(GObject* view, GParamSpec* /*property*/, gpointer data)
    {
        orlet::OlLogger::info("WebView2: TITLECHANGED");
        window(data).report(WebViewEventHandler::kDispatchTitleChange,
                            webkit_web_view_get_title(WEBKIT_WEB_VIEW(view)));
    }

    static gboolean decidePolicy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision, WebKitPolicyDecisionType type,
                                 gpointer data)
    {
        if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
            // WebKit does not say which frame a navigation is for: every frame
            // of the window stays on https pages.
            WebKitNavigationAction* action =
                webkit_navigation_policy_decision_get_navigation_action(WEBKIT_NAVIGATION_POLICY_DECISION(decision));
            const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
            // A request without an address is refused like one that is not allowed. TRUE tells
            // WebKit that the decision has been made here.
            if (uri == nullptr || !isAllowedWebViewUrl(uri)) {
                webkit_policy_decision_ignore(decision);
                return TRUE;
            }
        } else if (type == WEBKIT_POLICY_DECISION_TYPE_RESPONSE &&
                   webkit_response_policy_decision_is_main_frame_main_resource(
                       WEBKIT_RESPONSE_POLICY_DECISION(decision)) == FALSE) {
            // The first that WebKit tells of a frame's own page.
            orlet::OlLogger::info("WebView2: FrameNavigationStarting");
            window(data).report(WebViewEventHandler::kDispatchFrameNavigate, nullptr);
        }
        // FALSE leaves the decision to WebKit's default handling, also for allowed navigations and
        // for the responses reported above.
        return FALSE;
    }

    // No second window: the caller hears the url and decides.
    static GtkWidget* createWindow(WebKitWebView* /*view*/, WebKitNavigationAction* action, gpointer data)
    {
        orlet::OlLogger::info("WebView2: NewWindowRequested");
        window(data).report(WebViewEventHandler::kDispatchNewWindow,
                            webkit_uri_request_get_uri(webkit_navigation_action_get_request(action)));
        return nullptr;
    }

    static void pageClose(WebKitWebView* /*view*/, gpointer data)
    {
        orlet::OlLogger::info("WebView2: WindowCloseRequested");
        window(data).report(WebViewEventHandler::kDispatchQuit, nullptr);
    }

    // The close button: the window closes as if the page had asked.
    static gboolean deleteEvent(GtkWidget* /*widget*/, GdkEvent* /*event*/, gpointer data)
    {
        // TRUE keeps GTK from destroying the window by itself, which would leave window_ and view_
        // dangling. The window stays up until destroy is called.
        window(data).report(WebViewEventHandler::kDispatchQuit, nullptr);
        return TRUE;
    }

    static void scriptFinished(GObject* view, GAsyncResult* result, gpointer data)
    {
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
        if (value == nullptr) {
            // Read the error before it is cleared, and decide on it before `data` is used: after a
            // cancellation the pointer may no longer lead to a window.
            const bool cancelled = g_error_matches(error, G_IO_ERROR, G_IO_ERROR_CANCELLED) != FALSE;
            g_clear_error(&error);
            // Cancelled: the window that asked may be gone.
            if (!cancelled) {
                // A script that fails still yields a report, with empty text, so the handler is
                // not left waiting for an answer.
                window(data).pending_.push_back({true, 0, std::string()});
            }
            return;
        }
        // The result travels as JSON: the number 3 arrives as 3, the string ok arrives with its
        // quotes. A null json becomes empty text, the same as a failed script.
        gchar* json = jsc_value_to_json(value, 0);
        window(data).pending_.push_back({true, 0, textOf(json)});
        g_free(json);
        g_object_unref(value);
    }
};

WebViewWindow::WebViewWindow(WebViewEventHandler& events, ContextSetup setup)
    : events_(events), setup_(std::move(setup))
{
}

WebViewWindow::~WebViewWindow()
{
    destroy();
}

bool WebViewWindow::create(const std::string& url, const Headers& headers)
{
    // An open window is kept as it is: the new url and headers are ignored and the call still
    // reports success.
    if (window_ != nullptr) {
        return true;
    }
    if (!webview_process::startGtk()) {
        return false;
    }
    WebKitWebContext* context = webview_process::webContext(setup_);
    if (context == nullptr) {
        return false;
    }
    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(window_), "");
    gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
    // The context can only be given while the view is being constructed, hence g_object_new with
    // the property.
    view_ = GTK_WIDGET(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, nullptr));
    // The window is not resizable, so it takes its size from what its child requests.
    gtk_widget_set_size_request(view_, kWidth, kHeight);
    configure(webkit_web_view_get_settings(WEBKIT_WEB_VIEW(view_)));
    gtk_container_add(GTK_CONTAINER(window_), view_);

    // Connected before the load request below, so that the first navigation is already reported.
    // Each handler gets `this` as data, which is what destroy later disconnects by.
    g_signal_connect(view_, "load-changed", G_CALLBACK(Signals::loadChanged), this);
    g_signal_connect(view_, "notify::title", G_CALLBACK(Signals::titleChanged), this);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(Signals::decidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(Signals::createWindow), this);
    g_signal_connect(view_, "close", G_CALLBACK(Signals::pageClose), this);
    g_signal_connect(window_, "delete-event", G_CALLBACK(Signals::deleteEvent), this);
    scripts_ = g_cancellable_new();
    gtk_widget_show_all(window_);

    WebKitURIRequest* request = webkit_uri_request_new(url.c_str());
    if (SoupMessageHeaders* http = webkit_uri_request_get_http_headers(request)) {
        // Appending keeps repeated names: two entries with the same name are both sent.
        for (const auto& [name, value] : headers) {
            soup_message_headers_append(http, name.c_str(), value.c_str());
        }
    }
    webkit_web_view_load_request(WEBKIT_WEB_VIEW(view_), request);
    g_object_unref(request);
    return true;
}

void WebViewWindow::destroy()
{
    // Makes a second call harmless, such as the destructor's after an explicit destroy.
    if (window_ == nullptr) {
        return;
    }
    // Cancelling must come before the reference is dropped; calls still running hold their own
    // reference and end as cancelled in scriptFinished.
    g_cancellable_cancel(scripts_);
    g_clear_object(&scripts_);
    // Disconnected while both widgets still exist, so that signals sent during the destruction
    // below do not come back into this object.
    g_signal_handlers_disconnect_by_data(view_, this);
    g_signal_handlers_disconnect_by_data(window_, this);
    // The view goes with its window.
    gtk_widget_destroy(window_);
    window_ = nullptr;
    view_ = nullptr;
    pending_.clear();
}

void WebViewWindow::executeScript(const std::string& script)
{
    // Without a window the script is dropped and no result is reported.
    if (view_ == nullptr) {
        return;
    }
    // The null world name runs the script in the page's own world, where it sees the page's
    // globals. The length is passed along, so the text need not end at a null character.
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(view_), script.data(), static_cast<gssize>(script.size()),
                                        nullptr, nullptr, scripts_, &Signals::scriptFinished, this);
}

void WebViewWindow::pumpEvents()
{
    // Pumped first, so that what GTK and WebKit report now is handed on in this same call.
    webview_process::pumpMainContext();
    // One at a time: a listener may destroy the window, which empties the
    // queue.
    while (!pending_.empty()) {
        // Taken out of the queue before the handler runs, because a destroy from inside it clears
        // the queue and would free the report being read. The loop looks at pending_ again
        // afterwards, so a handler may destroy the window but must not delete this object.
        const Report next = std::move(pending_.front());
        pending_.pop_front();
        if (next.scriptResult) {
            events_.onScriptResult(next.text);
        } else {
            events_.onEvent(next.dispatch, next.text);
        }
    }
}

void WebViewWindow::report(int dispatch, const char* text)
{
    // The text is copied at once, since WebKit's string belongs to the view and may change before
    // the queue is read.
    pending_.push_back({false, dispatch, textOf(text)});
}

} // namespace tvn::gui
