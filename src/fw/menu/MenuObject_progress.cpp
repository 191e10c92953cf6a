// The progress screens' part of a menu object: waiting for the caller's
// first total, the set-up of the caption and bars, and the display of the
// counters every frame.
#include <string>

#include "dravel/fw/menu/MenuObject.h"
#include "dravel/fw/menu/SystemStrings.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiTextNode.h"

namespace dravel::fw::menu {
namespace {

// The range always starts at 0 and is set before the value, so the value is given against the new
// maximum.
void showGauges(tvn::gui::GuiMenu& layout, const char* name, const GaugeShow& show)
{
    layout.forEachGauge(orlet::OlQID(name), [&show](tvn::gui::IGuiGaugeComponent* gauge) {
        gauge->setRange(0.0f, show.maximum);
        gauge->setValue(show.value);
    });
}

void showNumbers(tvn::gui::GuiMenu& layout, const char* name, const std::string& text)
{
    layout.forEachNumerical(orlet::OlQID(name),
                            [&text](tvn::gui::IGuiNumericalNode* number) { number->setNumber(text.c_str()); });
}

} // namespace

// Returns true when the screen may be set up. False means wait, or, after a close request, that
// state has moved to Release.
bool MenuObject::waitProgress()
{
    if (download == nullptr && check == nullptr) {
        return true;
    }
    // Tested before the total, so a caller who closes without ever giving a total doesn't leave
    // the menu waiting.
    if (closeRequest) {
        state = State::Release;
        return false;
    }
    const std::int32_t total = download != nullptr ? download->itemTotal : check->itemTotal;
    // A total below 1 counts as not yet given.
    if (total < 1) {
        return false;
    }
    // The total is kept because the check gauge uses it as its maximum from set-up on, even if the
    // caller's itemTotal changes later.
    checkTotal = total;
    return true;
}

void MenuObject::setupProgress()
{
    if (download != nullptr) {
        showGauges(*layout, "", GaugeShow{});
        showNumbers(*layout, "", "0");
        const std::string caption =
            SystemStrings::getSystemString(progressOptions.downloadCaption ? "cap_download" : "cap_extract");
        layout->forEachText(orlet::OlQID("txt_downloading"),
                            [&caption](tvn::gui::IGuiTextNode* node) { node->setText(caption); });
    } else {
        showGauges(*layout, "", GaugeShow{static_cast<float>(checkTotal), 0.0f});
        showNumbers(*layout, "", "0");
    }
    // One bar style is visible at a time: without edgeBar the plain bar, otherwise the bottom bar
    // for edgeSide 1 and the top bar for any other value.
    const bool edge = progressOptions.edgeBar;
    layout->setNodesVisible(!edge, orlet::OlQID("bar"));
    layout->setNodesVisible(edge && progressOptions.edgeSide == 1, orlet::OlQID("bar_edge_bottom"));
    layout->setNodesVisible(edge && progressOptions.edgeSide != 1, orlet::OlQID("bar_edge_top"));
}

// Reads the caller's counters afresh on each call. If both kinds are set the download wins, as it
// does in waitProgress and setupProgress.
void MenuObject::showProgress()
{
    if (download != nullptr) {
        const DownloadShow show = showDownload(*download);
        showGauges(*layout, "bar", show.bar);
        showNumbers(*layout, "rate_num", show.rate);
        showGauges(*layout, "bar_2", show.files);
        showNumbers(*layout, "file_num", show.fileCount);
    } else if (check != nullptr) {
        const CheckShow show = showCheck(checkTotal, *check);
        showGauges(*layout, "", show.gauge);
        showNumbers(*layout, "", show.percent);
    }
}

} // namespace dravel::fw::menu
