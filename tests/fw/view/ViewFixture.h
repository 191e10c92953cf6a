#pragma once
// What the System and Service tests share: the view tree tvnview → a → a1,
// tvnview → b (tvnview alone with a detail page holding one component), a
// copy with a1 renamed, one without "tvnview", views that record their
// enter and leave calls, and a cursor API that records the GUI calls.
#include <memory>
#include <string>
#include <vector>

#include "ViewTestXml.h"
#include "dravel/fw/view/CursorApi.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "dravel/fw/view/View.h"
#include "tvn/gui/GuiManager.h"

namespace dravel::test::viewfixture {

namespace view = dravel::fw::view;

inline std::string tree(const std::string& deepName = "a1", const std::string& rootName = "tvnview")
{
    using namespace viewxml;
    return document({page("@views", box("r", rootName, "1", 0, 0) + box("a", "a", "1", 0, 100) +
                                        box("b", "b", "1", 100, 100) + box("a1", deepName, "1", 0, 200) +
                                        edge("e1", "r", "a") + edge("e2", "a", "a1") + edge("e3", "r", "b")),
                     page(rootName + "@view", box("f", "main@frame") + box("l", "base@layer", "f") +
                                                  box("w", "list@widget", "l") + box("c", "item", "w"))});
}

// Appends "enter NAME from PREVIOUS" and "leave NAME for NEXT".
class RecordingView : public view::View {
public:
    explicit RecordingView(std::vector<std::string>& calls) : calls_(calls) {}
    void onEnter(view::Service&, View* previous) override
    {
        calls_.push_back("enter " + getName() + " from " + (previous ? previous->getName() : "-"));
    }
    void onLeave(view::Service&, View* next) override
    {
        calls_.push_back("leave " + getName() + " for " + (next ? next->getName() : "-"));
    }

private:
    std::vector<std::string>& calls_;
};

class RecordingCursor : public view::CursorApi {
public:
    bool present() const override { return true; }
    void setCursorMode(bool on) override { modes.push_back(on); }
    void moveCursor(const tvn::gui::CursorMove& move) override { moves.push_back(move); }
    void releaseCursor(bool skipDelay) override { releases.push_back(skipDelay); }
    void setCursorAlpha(float alpha) override { alphas.push_back(alpha); }

    std::vector<bool> modes;
    std::vector<tvn::gui::CursorMove> moves;
    std::vector<bool> releases;
    std::vector<float> alphas;
};

// A System with one Service "test" on a real GUI manager, loaded with
// `definition` when it is not empty.
class Fixture {
public:
    explicit Fixture(const std::string& definition = tree())
    {
        system = view::System::create();
        cursor = std::make_shared<RecordingCursor>();
        system->setCursorApi(cursor);
        service = system->createService("test", &manager);
        service->setViewFactory([this](const char*) { return std::make_shared<RecordingView>(calls); });
        if (!definition.empty()) {
            loaded = service->load(definition.data(), definition.size(), "");
        }
    }
    ~Fixture() { view::System::destroy(); }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    std::vector<std::string> stackNames() const
    {
        std::vector<std::string> names;
        for (const view::View* v : service->viewStack()) names.push_back(v->getName());
        return names;
    }

    tvn::gui::GuiManager manager;
    view::System* system = nullptr;
    std::shared_ptr<RecordingCursor> cursor;
    std::shared_ptr<view::Service> service;
    std::vector<std::string> calls;
    bool loaded = false;
};

} // namespace dravel::test::viewfixture
