#pragma once
// The base of every menu a frame embeds: the layout it belongs to (by name),
// the layout the GUI manager handed it, and whether it is open or closing.
//
// Stand-in: the system menus plug in here. Until they do a menu holds what
// the frames read of it (its layout, open and closing state, its close
// request), its worker never has pending work, and a shown menu closes on
// the cancel keys and the back input as their back button will close it
// (see closeRequest).
#include <cstdint>
#include <string>

namespace tvn::gui {
class GuiMenu;
}

namespace mirel::app::menu {

class MenuBase {
public:
    explicit MenuBase(std::string layoutName);
    virtual ~MenuBase();
    MenuBase(const MenuBase&) = delete;
    MenuBase& operator=(const MenuBase&) = delete;

    const std::string& layoutName() const { return layoutName_; }
    tvn::gui::GuiMenu* layout() const { return layout_; }

    // Keeps `layout` when none is held (the first one a frame offers wins).
    void attachLayout(tvn::gui::GuiMenu* layout);
    // Forgets the layout; the menu is neither open nor closing after it.
    void releaseLayout();

    // True while the layout is open or still closing.
    bool isOpen() const { return open_ || closing_; }
    bool isClosing() const { return closing_; }
    void setOpen(bool open) { open_ = open; }
    // Marks the menu closed at once; a frame whose layout closes through a
    // transition sets the closing state instead until the layout closed.
    void close() { open_ = false; }
    void setClosing(bool closing) { closing_ = closing; }

    // 0 while the menu's render job is unfinished, then 1.
    std::int32_t finishWorker() { return 1; }

    // Set when the reader asks the menu to close; the frames poll it and
    // clear it once they close the menu. Until the system menus plug in, a
    // shown menu must never trap the reader: a back release (the right
    // button) reaches it through inputEnd, and the frames call closeOnCancel
    // in each update that serves it for the cancel keys.
    bool closeRequest = false;
    // Asks the menu to close when the key map's cancel action (X, Escape,
    // BackSpace, the pad's cancel button) was pressed in this update.
    void closeOnCancel();

    // A press and a release routed to the menu (`back` the back input),
    // answering whether the menu took them, and its loaded and opened hooks;
    // each menu's own handling plugs in with them, until then they are
    // counted, and a back release asks the menu to close and is taken.
    virtual bool inputBegin(std::int32_t, std::int32_t)
    {
        ++inputBegins;
        return false;
    }
    virtual bool inputEnd(std::int32_t, std::int32_t, bool back)
    {
        ++inputEnds;
        return closeOnBack(back);
    }
    void onLoaded() { ++loadedHooks; }
    void onOpened() { ++openedHooks; }
    std::int32_t inputBegins = 0;
    std::int32_t inputEnds = 0;
    std::int32_t loadedHooks = 0;
    std::int32_t openedHooks = 0;

protected:
    // The stand-in's answer to a release: a back release asks the menu to
    // close and is taken.
    bool closeOnBack(bool back)
    {
        if (back) {
            closeRequest = true;
        }
        return back;
    }

private:
    std::string layoutName_;
    tvn::gui::GuiMenu* layout_ = nullptr;
    bool open_ = false;
    bool closing_ = false;
};

} // namespace mirel::app::menu
