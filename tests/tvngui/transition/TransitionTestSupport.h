#pragma once
// A manager that reads its menus from memory, with a recording behaviour,
// for driving transitions over real menus and widgets.
#include <memory>
#include <string>
#include <vector>

#include "../GutTestFiles.h"
#include "../manager/GuiManagerTestSeam.h"
#include "../manager/ManagerTestSupport.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "tvn/gui/GuiTransitionManager.h"
#include "../../../tvngui/src/transition/GuiTransitionRequest.h"
#include "tvn/gui/GuiWidget.h"

namespace dravel::test::transition {

// The design size of every test layer.
inline constexpr float kDesignWidth = 1280.0f;
inline constexpr float kDesignHeight = 720.0f;
inline constexpr float kFrame = 1.0f / 60.0f;
inline constexpr std::int32_t kOpen = tvn::gui::GuiTransitionRequest::kOpen;
inline constexpr std::int32_t kClose = tvn::gui::GuiTransitionRequest::kClose;

// Members in the order they must outlive each other: the files and the
// behaviour outlast the manager.
struct TransitionBench {
    ScopedMemoryFiles files;
    RecordingGuiBehavior behavior;
    ManagerPtr manager;

    TransitionBench() : manager(new tvn::gui::GuiManager())
    {
        manager->initialize(0);
        manager->setRootPath("/gui", "");
        behavior.recordFrames = false;
        manager->setBehavior(&behavior);
    }

    // "NAME" with a landscape section, and a portrait one when asked, each
    // over a layer of the design size. The load events are not kept.
    tvn::gui::GuiMenu* load(const std::string& name, bool portraitToo = false)
    {
        define(name, portraitToo);
        tvn::gui::GuiMenu* loaded = manager->loadMenu(name);
        behavior.events->clear();
        return loaded;
    }

    // The files of "NAME", left for a transition to load.
    void define(const std::string& name, bool portraitToo = false)
    {
        std::string menu = "<MenuFile><menu><hLayer><layer>" + name + "_h</layer></hLayer>";
        addLayer(name + "_h");
        if (portraitToo) {
            menu += "<vLayer><layer>" + name + "_v</layer></vLayer>";
            addLayer(name + "_v");
        }
        files.access.files["/gui/frame/" + name + ".xml"] = menu + "</menu></MenuFile>";
    }

    tvn::gui::GuiTransitionManager& transitions() { return *manager->getTransitionManager(); }

    // Updates of the transition manager alone (no menu activation).
    void step(int count = 1)
    {
        for (int i = 0; i < count; ++i) {
            transitions().update(kFrame);
        }
    }

    std::vector<std::string> takeEvents()
    {
        std::vector<std::string> out;
        out.swap(*behavior.events);
        return out;
    }

private:
    void addLayer(const std::string& layer)
    {
        files.access.files["/gui/layers/" + layer + ".gut"] =
            "<Layer><ResolutionWidth>1280</ResolutionWidth><ResolutionHeight>720</ResolutionHeight></Layer>";
    }
};

// Opens (kOpen) or closes `menu` through the queue with an alpha fade.
inline bool queue(TransitionBench& bench, tvn::gui::GuiMenu* menu, std::int32_t kind, float time)
{
    tvn::gui::GuiTransitionManager& transitions = bench.transitions();
    return kind == kOpen ? transitions.pushOpen(menu->getName(), 1, time)
                         : transitions.pushClose(menu->getName(), 1, time);
}

inline float opacityOf(const tvn::gui::GuiMenu* menu)
{
    return menu->getCurrentWidget()->getTransform().getOpacity();
}

inline bool isBlocked(const tvn::gui::GuiMenu* menu)
{
    return (menu->getCurrentWidget()->getFlags() & 32u) != 0;
}

} // namespace dravel::test::transition
