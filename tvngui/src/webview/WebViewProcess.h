#pragma once
// What the web view's windows share in the process: GTK, started at the
// first open, and one WebKit context whose data and cache live in
// "<base folder>/webview/".
#include <functional>

#include <webkit2/webkit2.h>

namespace tvn::gui::webview_process {

// gtk_init_check once it succeeds, with the process locale left alone; false
// while no display can be opened.
bool startGtk();

// The process's web context, made on the first call (with `setup` run on
// it); null when its folder cannot be made.
WebKitWebContext* webContext(const std::function<void(WebKitWebContext*)>& setup);

// Dispatches pending main-context work, at most a frame's worth; nothing
// before GTK started.
void pumpMainContext();

} // namespace tvn::gui::webview_process
