// The fillings of a game window's layout when it is set up: the select's
// window, focus, title and choices; the dialog's widget, focus, message and
// quick-save entry; the progress windows' gauges at the start and every
// frame after; the measured width of the comment the window shows.
#include <algorithm>
#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "dravel/fw/view/View.h"
#include "game/app/gamedata/GameDataUtil.h"
#include "game/app/gamedata/ResidentEpk.h"
#include "game/app/loader/DownloadListener.h"
#include "game/app/menu/BuiltinMessageTable.h"
#include "game/app/view/LayoutNodes.h"
#include "game/app/menu/MenuApi.h"
#include "game/app/menu/MenuApi_local.h"
#include "game/app/menu/MenuObject.h"
#include "game/app/menu/SelectTitleFit.h"
#include "game/app/saveload/SaveloadManager.h"
#include "game/app/text/TextUtil.h"
#include "game/app/util/DebugAssert.h"
#include "purchase/ErrorText.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiNode.h"
#include "tvn/gui/GuiNodeFaces.h"
#include "tvn/gui/IGuiImageNode.h"
#include "tvn/gui/IGuiTextNode.h"

namespace mirel::app::menu {
namespace {

using view::layoutnodes::numbered;

// The windows are "window_0" to "window_4"; selectWindowIndex must stay within them.
constexpr std::int32_t kSelectWindows = 5;
// Upper bound of the choice texts filled, "text_0" to "text_6", whatever count the description
// gives.
constexpr std::int32_t kSelectChoices = 7;
// The client error text's buffer.
constexpr std::size_t kErrorTextSize = 256;
// The quick save's picture as the save screens store it.
constexpr std::int32_t kThumbWidth = 480;
constexpr std::int32_t kThumbHeight = 270;

struct DialogRow {
    const char* widget;
    // Null: no button gets the focus.
    const char* focus;
};
// Indexed by dialog type, so the order must follow the kDialog constants. For types 1, 2 and 6 the
// window and button also appear in cancelTargetOf in MenuObject.cpp, and the two have to agree.
constexpr std::array<DialogRow, 7> kDialogRows = {{
    {"window_2", nullptr},
    {"window_0", "00_but_cancel"},
    {"window_1", "00_button_no"},
    {"window_3", "00_button_ok"},
    {"window_4", "00_button_re"},
    {"window_6", "00_but_cancel"},
    {"window_7", "00_but_cancel"},
}};
// The widgets named in kDialogRows, each once. A widget added to a row but not here would be
// neither shown nor hidden by setupDialog.
constexpr std::array<const char*, 7> kDialogWidgets = {"window_0", "window_1", "window_2", "window_3",
                                                       "window_4", "window_6", "window_7"};
// Picked by progressLabel; setupProgress checks the index first.
constexpr std::array<const char*, 3> kProgressLabels = {"00_prog_02a", "00_prog_05a", "00_prog_06a"};

// Visits each node of the name, not just the first: names such as "win_comment" can occur in
// several windows of one layout.
template <class Visit>
void eachNamed(tvn::gui::GuiMenu* layout, const std::string& name, Visit&& visit)
{
    view::layoutnodes::forEachNamed(layout, orlet::OlQID(name.c_str()), visit);
}

// Shows or hides the nodes of this one name and leaves others as they are. Callers loop over the
// names to leave a single window visible.
void showOnly(tvn::gui::GuiMenu* layout, const std::string& name, bool shown)
{
    eachNamed(layout, name, [shown](tvn::gui::GuiNode& node) { shown ? node.show(true) : node.hide(true); });
}

// The first node of the name in the window, given the focus of `view`; the
// window's focus marks are hidden first.
void focusInWindow(tvn::gui::GuiMenu* layout, const std::string& window, const char* button,
                   dravel::fw::view::View* view)
{
    eachNamed(layout, window, [&](tvn::gui::GuiNode& node) {
        // Hidden even without a view or a button, so a mark from the layout's previous use does
        // not stay.
        MenuApi::setVisible(&node, "focus", false);
        if (view == nullptr || button == nullptr) {
            return;
        }
        if (tvn::gui::GuiNode* target = MenuApi::findNode(&node, button)) {
            view->focusElement(target, false);
            view = nullptr; // the first found only
        }
    });
}

// The title nodes' and first choice's design places, read the first time a
// select fits its title: later fits have moved them.
struct SelectDesign {
    // The title's place is read once and then serves later fits in any layout.
    bool titleRead = false;
    float titleX = 0.0f;
    float titleWidth = 0.0f;
    // Set by setupSelect, which reads the place of the first "text_0" before it moves any choice.
    bool choiceRead = false;
    float choiceX = 0.0f;
    // Every title's own place, so a question that does not fit its title
    // shows it where its window has it.
    struct TitlePlace {
        const tvn::gui::GuiNode* node;
        float x;
        float width;
    };
    // The layout that `titles` belongs to. The node pointers mean something for that layout alone,
    // so unfitTitles compares it first.
    const tvn::gui::GuiMenu* titlesOf = nullptr;
    std::vector<TitlePlace> titles;
};

// One record shared by all selects, kept from one window to the next.
SelectDesign& selectDesign()
{
    static SelectDesign design;
    return design;
}

// Widens the titles by `extra`, then wraps the text to the new width and returns it with its
// breaks. Without a text node of that name the title comes back unchanged. The nodes stay moved
// afterwards until unfitTitles puts them back.
std::string fittedTitle(tvn::gui::GuiMenu* layout, const std::string& title, float extra)
{
    tvn::gui::GuiNode* first = nullptr;
    eachNamed(layout, "win_comment", [&first](tvn::gui::GuiNode& node) {
        if (first == nullptr && node.asTextFace() != nullptr) {
            first = &node;
        }
    });
    if (first == nullptr) {
        return title;
    }
    tvn::gui::IGuiTextNode* text = first->asTextFace();
    text->setWrap(false);
    text->setProhibited(false);
    // The title comes wrapped by us, and at once.
    text->setPreWrapped(true);
    text->setSynchronous(true);
    SelectDesign& design = selectDesign();
    if (!design.titleRead) {
        design.titleRead = true;
        design.titleX = first->getPosition()[0];
        design.titleWidth = first->getSize()[0];
    }
    // Must come before the nodes are moved below. For the same layout the places are not taken
    // again, since the nodes may already stand where an earlier fit put them.
    if (design.titlesOf != layout) {
        design.titlesOf = layout;
        design.titles.clear();
        eachNamed(layout, "win_comment", [&design](tvn::gui::GuiNode& node) {
            design.titles.push_back({&node, node.getPosition()[0], node.getSize()[0]});
        });
    }
    // Worked out from the design width, not the current one, so repeated fits do not add up. With
    // a design x of 100, a width of 600 and an extra of 80, the title gets x 60 and width 680:
    // half of the growth goes to the left.
    const float width = design.titleWidth + extra;
    eachNamed(layout, "win_comment", [&](tvn::gui::GuiNode& node) {
        node.setSize(width, node.getSize()[1]);
        node.setPosition(design.titleX - extra / 2.0f, node.getPosition()[1]);
    });
    const float height = first->getSize()[1];
    // The wrapping and the line count both use the first title node, so they follow its settings
    // and size made above.
    return fitSelectTitle(
        title,
        [&](const std::string& unwrapped) {
            return text::TextUtil::wrapText(unwrapped, text, width, height, 0.0f, nullptr);
        },
        [text](const std::string& wrapped) { return text->getLineCount(wrapped.c_str()); });
}

// Undoes `fittedTitle`'s moves in this layout.
void unfitTitles(tvn::gui::GuiMenu* layout)
{
    const SelectDesign& design = selectDesign();
    // No places are held for this layout, so there is nothing to put back.
    if (design.titlesOf != layout) {
        return;
    }
    eachNamed(layout, "win_comment", [&design](tvn::gui::GuiNode& node) {
        for (const SelectDesign::TitlePlace& place : design.titles) {
            // Matched by node, because titles of the same name can have different places. Only the
            // x and the width are restored; a fit leaves the y and the height alone.
            if (place.node == &node) {
                node.setSize(place.width, node.getSize()[1]);
                node.setPosition(place.x, node.getPosition()[1]);
            }
        }
    });
}

// Two to five choices use window_1 to window_4, so three choices give window_2. A yes/no question
// and any other count use window_0. setupSelect and commentWidth both rely on this, so the window
// measured is the one shown.
std::int32_t selectWindowIndex(const krkrz::SelectDescription& select)
{
    return !select.yesNo && select.count >= 2 && select.count <= 5 ? select.count - 1 : 0;
}

void setGauges(tvn::gui::GuiMenu* layout, const char* name, float maximum, float value)
{
    layout->forEachGauge(orlet::OlQID(name), [maximum, value](tvn::gui::IGuiGaugeComponent* gauge) {
        gauge->setRange(0.0f, maximum);
        gauge->setValue(value);
    });
}

void setNumbers(tvn::gui::GuiMenu* layout, const char* name, const std::string& text)
{
    layout->forEachNumerical(orlet::OlQID(name),
                             [&text](tvn::gui::IGuiNumericalNode* number) { number->setNumber(text.c_str()); });
}

// int(done / total × 100) held to 0-100; 0 without a total.
std::int32_t percentOf(std::int32_t done, std::int32_t total)
{
    if (total == 0) {
        return 0;
    }
    // Divided as double, since whole numbers would give 0 until the end. The fraction is dropped:
    // 299 of 300 is 99.67 and shows 99, so 100 appears only when `done` reaches the total.
    const auto percent = static_cast<std::int32_t>(static_cast<double>(done) / total * 100.0);
    return std::clamp(percent, 0, 100);
}

} // namespace

// Binary search, so the supplied table must be sorted by ascending number. An unknown number gives
// an empty text, never null, and callers build strings from it without a check.
const char* builtinMessage(std::int32_t number)
{
    const std::span<const BuiltinMessage> supplied = suppliedBuiltinMessages();
    const auto found = std::lower_bound(supplied.begin(), supplied.end(), number,
                                        [](const BuiltinMessage& entry, std::int32_t n) { return entry.number < n; });
    return found != supplied.end() && found->number == number ? found->text : "";
}

// Fills the one layout that selects share, so whatever an earlier select changed must be set again
// or undone here. Also runs again after a reattach.
void MenuObject::setupSelect()
{
    // Stands in when no description was set, so the code below needs no null checks.
    const krkrz::SelectDescription empty;
    const krkrz::SelectDescription& select = select_ != nullptr ? *select_ : empty;
    const std::int32_t shown = selectWindowIndex(select);
    for (std::int32_t window = 0; window < kSelectWindows; ++window) {
        showOnly(layout_, numbered("window_%d", window), window == shown);
    }
    // Builds the same name as viewName(), which open() pushed; the focus goes to an element of
    // that view.
    const std::string view = select.yesNo ? "select_yn" : numbered("select_%02d", select.count);
    const std::shared_ptr<dravel::fw::view::View> selectView = windows::findGameView(view);
    if (selectView != nullptr) {
        // A choice select starts on its first choice, a yes/no question on its default answer.
        const char* focus = !select.yesNo ? "sel_0" : select.defaultYes ? "00_button_yes" : "00_button_no";
        focusInWindow(layout_, numbered("window_%d", shown), focus, selectView.get());
    }
    const float extra = select.fitTitle ? selectTitleExtraWidth() : 0.0f;
    // An earlier select may have widened the titles in this layout, so a question that does not
    // fit its title puts them back first.
    if (!select.fitTitle) {
        unfitTitles(layout_);
    }
    std::string title = select.fitTitle ? fittedTitle(layout_, select.title, extra) : select.title;
    // Written to the titles of the hidden windows too, so the shown one need not be singled out.
    MenuApi::setTextColored(layout_, "win_comment", title, 255, 255, 255);

    SelectDesign& design = selectDesign();
    // Has to be read before the loop below shifts the choices, and only once, as later selects
    // find them already moved.
    if (!design.choiceRead) {
        eachNamed(layout_, "text_0", [&design](tvn::gui::GuiNode& node) {
            if (!design.choiceRead) {
                design.choiceRead = true;
                design.choiceX = node.getPosition()[0];
            }
        });
    }
    // Bounded by both the description's count and the number of choice texts.
    for (std::int32_t j = 0; j < select.count && j < kSelectChoices; ++j) {
        const krkrz::SelectDescription::Entry& entry = select.entries[static_cast<std::size_t>(j)];
        const std::string name = numbered("text_%d", j);
        eachNamed(layout_, name, [&](tvn::gui::GuiNode& node) {
            // Each choice takes the first one's design x, less the half of `extra` by which the
            // title moved left. With an extra of 0 this also puts back choices that an earlier
            // select shifted.
            node.setPosition(design.choiceX - extra / 2.0f, node.getPosition()[1]);
        });
        // A choice taken in an earlier play shows green.
        const std::int32_t red = entry.marked ? 100 : 200;
        const std::int32_t blue = entry.marked ? 100 : 200;
        MenuApi::setTextColored(layout_, name.c_str(), entry.label, red, 200, blue);
    }
}

// The first source that applies wins: the error code, then for an input dialog the numbered
// message, then the caller's text, the key and the number. An input dialog passes over messageText
// because setupDialog uses it as the field's title.
std::string MenuObject::dialogMessage() const
{
    if (errorCode != 0) {
        char text[kErrorTextSize];
        return purchase::getErrorText(errorCode, text, sizeof text);
    }
    if (dialogType == kDialogInput) {
        return builtinMessage(messageNumber);
    }
    if (hasMessageText) {
        return messageText;
    }
    if (!messageKey.empty()) {
        const auto row = gamedata::GameDataUtil::findUistring(messageKey.c_str());
        // A key without a row, or whose row has no string, is shown as it is instead of leaving
        // the dialog blank.
        return row && row->string() != nullptr ? row->string() : messageKey;
    }
    return builtinMessage(messageNumber);
}

void MenuObject::setupDialog()
{
    // A type outside the table falls back to row 0, which shows window_2 and focuses no button.
    const bool known = dialogType >= 0 && dialogType < static_cast<std::int32_t>(kDialogRows.size());
    const std::int32_t type = known ? dialogType : kDialogNone;
    const DialogRow& row = kDialogRows[static_cast<std::size_t>(type)];
    if (type == kDialogInput) {
        debug::DebugAssert::assertFailed(__FILE__, __LINE__, "widgetindex != 5");
    }
    for (const char* widget : kDialogWidgets) {
        showOnly(layout_, widget, std::string(widget) == row.widget);
    }
    // No row uses this widget, so it is hidden for every type.
    showOnly(layout_, "window_5", false);
    // Type 0 has no view; focusInWindow then only hides the focus marks.
    const std::shared_ptr<dravel::fw::view::View> view =
        type != kDialogNone ? windows::findGameView(viewName()) : nullptr;
    focusInWindow(layout_, row.widget, row.focus, view.get());

    const std::string message = dialogMessage();
    if (type == kDialogInput) {
        // The numbered message serves twice: as the field's starting text here and as the dialog's
        // comment below.
        const std::string numberText = builtinMessage(messageNumber);
        layout_->forEachInputText(orlet::OlQID("input"), [&](tvn::gui::IGuiInputTextComponent* input) {
            input->setTitle(messageText);
            input->setText(numberText);
            input->setEnabled(true);
        });
    }
    if (type == kDialogQuickLoad) {
        showQuickLoadEntry();
    }
    MenuApi::setTextColored(layout_, "win_comment", message, 255, 255, 255);
}

// Finds the shown window the way the set-ups chose it and measures the text it holds now, so it is
// of use only after the set-up has run. Only that window is searched, since the others carry the
// same comment in nodes of their own.
float MenuObject::commentWidth() const
{
    std::string window;
    if (kind_ == kSelect) {
        window = numbered("window_%d", selectWindowIndex(select_ != nullptr ? *select_ : krkrz::SelectDescription{}));
    } else {
        const bool known = dialogType >= 0 && dialogType < static_cast<std::int32_t>(kDialogRows.size());
        window = kDialogRows[static_cast<std::size_t>(known ? dialogType : kDialogNone)].widget;
    }
    float width = 0.0f;
    eachNamed(layout_, window, [&width](tvn::gui::GuiNode& node) {
        tvn::gui::GuiNode* comment = MenuApi::findNode(&node, "win_comment");
        tvn::gui::IGuiTextNode* text = comment != nullptr ? comment->asTextFace() : nullptr;
        // The zero test keeps the first width found when several nodes share the window's name.
        if (text != nullptr && width == 0.0f && !text->getText().empty()) {
            float height = 0.0f;
            text->measureText(text->getText(), width, height, true);
        }
    });
    return width;
}

// Fills the quick-load dialog with the saved entry, or with the no-data picture and blank texts.
// Either way the fields are set, since the layout may still show what an earlier dialog left.
// Relies on waitForData having waited for the picture's pixels.
void MenuObject::showQuickLoadEntry()
{
    saveload::SaveloadManager* saves = saveload::SaveloadManager::instance();
    const saveload::GameDataInfo* entry =
        saves != nullptr && saves->isInitedGameDataList() && saves->hasExSlotData(windows::kQuickSaveType)
            ? saves->getExSlotInfo(windows::kQuickSaveType)
            : nullptr;
    if (entry == nullptr) {
        eachNamed(layout_, "img_thumb", [](tvn::gui::GuiNode& node) {
            if (tvn::gui::IGuiImageNode* image = node.asImageFace()) {
                image->changeImageAsset(orlet::OlQID("05_nodata_00a"));
            }
        });
        for (const char* name : {"txt_title", "txt_comment", "txt_time"}) {
            MenuApi::setTextColored(layout_, name, "", 255, 255, 255);
        }
        showOnly(layout_, "icon_route", false);
        showOnly(layout_, "txt_no", false);
        return;
    }
    const dravel::fw::db::ThumbnailInfo* picture =
        saves->getThumbnailAccess(windows::kQuickSaveSlot, windows::kQuickSaveType);
    // Without pixels the picture node is left as it is, and the texts are still filled.
    if (picture != nullptr && picture->pixels != nullptr) {
        // The texture is kept in a member, so the object holds a reference to it beyond this call.
        orlet::dw::OlTexture::create(thumbnail_, orlet::dw::kTextureRgba8888, kThumbWidth, kThumbHeight,
                                     picture->pixels, orlet::dw::kFilterLinear, orlet::dw::kWrapClamp);
        eachNamed(layout_, "img_thumb", [this](tvn::gui::GuiNode& node) {
            if (tvn::gui::IGuiImageNode* image = node.asImageFace()) {
                image->setTexture(thumbnail_, kThumbWidth, kThumbHeight);
                node.setScale(1.0f, 1.0f);
            }
        });
    }
    std::string title;
    std::string comment;
    // Title and comment stay empty when the resident data or a row is not there, and setting them
    // below then clears the old texts.
    if (gamedata::ResidentEpk* resident = gamedata::ResidentEpk::instance()) {
        if (const auto row = resident->packs().staticText.findByLabel(entry->title.c_str());
            row && row->text() != nullptr) {
            title = row->text();
        }
        if (const auto row = resident->findScriptText(entry->textLabel.c_str(), entry->textScenario.c_str());
            row && row->text() != nullptr) {
            comment = text::TextUtil::toDisplayText(row->text());
        }
    }
    MenuApi::setTextColored(layout_, "txt_title", title, 255, 255, 255);
    MenuApi::setTextColored(layout_, "txt_comment", comment, 255, 255, 255);
    MenuApi::setTextColored(layout_, "txt_time", entry->timeText, 255, 255, 255);
    showOnly(layout_, "icon_route", true);
    eachNamed(layout_, "icon_route", [entry](tvn::gui::GuiNode& node) {
        if (tvn::gui::IGuiImageNode* image = node.asImageFace()) {
            image->setChipIndex(entry->route);
        }
    });
    showOnly(layout_, "txt_no", false);
    // Comes last, after the texture has been made from the pixels and the entry has been read. It
    // answers the request made in waitForSlot.
    saves->releaseThumbnail(windows::kQuickSaveSlot, windows::kQuickSaveType);
}

// A download wins when both counters are set; with neither, the layout is left alone. The gauges
// start at zero here and refreshProgress moves them once the window waits.
void MenuObject::setupProgress()
{
    if (download != nullptr) {
        setGauges(layout_, "", 0.0f, 0.0f);
        setNumbers(layout_, "", "0");
        // An index past the table gives an empty label rather than a read beyond its end.
        const char* label = progressLabel < kProgressLabels.size() ? kProgressLabels[progressLabel] : "";
        eachNamed(layout_, "loadlabel", [label](tvn::gui::GuiNode& node) {
            if (tvn::gui::IGuiImageNode* image = node.asImageFace()) {
                image->changeImageAsset(orlet::OlQID(label));
            }
        });
    } else if (extract != nullptr) {
        // The maximum is the total that waitForData recorded before the set-up.
        setGauges(layout_, "", static_cast<float>(expectedCount_), 0.0f);
        setNumbers(layout_, "", "0");
    }
}

// Called from stepWaiting on each step without an answer or a cancel, so the numbers follow the
// caller's live counters. Does nothing for a window that has neither.
void MenuObject::refreshProgress()
{
    if (download != nullptr) {
        // The range is set again with each value, because the set-up started it at zero.
        setGauges(layout_, "bar", static_cast<float>(download->bytesTotal), static_cast<float>(download->bytesDone));
        setNumbers(layout_, "rate_num", std::to_string(percentOf(download->bytesDone, download->bytesTotal)));
        setGauges(layout_, "bar2", static_cast<float>(download->filesTotal), static_cast<float>(download->filesDone));
        char files[32];
        // 12 of 345 files reads "0012/0345". Larger numbers simply take more digits, and two full
        // 32-bit values still fit the buffer.
        std::snprintf(files, sizeof files, "%04d/%04d", static_cast<int>(download->filesDone),
                      static_cast<int>(download->filesTotal));
        setNumbers(layout_, "file_num", files);
    } else if (extract != nullptr) {
        // The gauge is held to the recorded total, while the percentage goes by the live one. With
        // 50 recorded, 60 done and a live total of 80, the gauge is full and the number reads 75.
        setGauges(layout_, "", static_cast<float>(expectedCount_),
                  static_cast<float>(std::min(extract->done, expectedCount_)));
        setNumbers(layout_, "", std::to_string(percentOf(extract->done, extract->total)));
    }
}

} // namespace mirel::app::menu
