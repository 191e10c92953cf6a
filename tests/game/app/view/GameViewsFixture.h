#pragma once
// What the game views' tests share: the engine's input with its default
// action table, a menu sound library that records the effects played, and
// a view service whose views are the game's classes, built from a small
// definition, with components bound to stand-in elements.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../../../fw/view/FakeElements.h"
#include "../../../fw/view/ViewTestXml.h"
#include "dravel/fw/input/Input.h"
#include "dravel/fw/view/Component.h"
#include "dravel/fw/view/Service.h"
#include "dravel/fw/view/System.h"
#include "game/app/menu/MenuClock.h"
#include "game/app/menu/MenuSoundPlayer.h"
#include "game/app/view/GameViews.h"
#include "tvn/gui/GuiManager.h"

namespace dravel::test::gameviews {

// The engine's input with its default action table for one case; an input
// that existed before is left alone.
class DefaultActions {
public:
    DefaultActions() : owned_(fw::input::Input::getInstance() == nullptr)
    {
        fw::input::Input::createInstance()->setDefaultKeyActions();
    }
    ~DefaultActions()
    {
        if (owned_) {
            fw::input::Input::destroyInstance();
        }
    }
    DefaultActions(const DefaultActions&) = delete;
    DefaultActions& operator=(const DefaultActions&) = delete;

private:
    bool owned_;
};

// The names of the effects the menu sound player created, in order; the
// player's own library comes back at the end.
class PlayedSounds {
public:
    PlayedSounds()
    {
        auto library = std::make_unique<Library>(names);
        previous_ = Player::instance().setLibrary(std::move(library));
    }
    ~PlayedSounds() { Player::instance().setLibrary(std::move(previous_)); }
    PlayedSounds(const PlayedSounds&) = delete;
    PlayedSounds& operator=(const PlayedSounds&) = delete;

    // Past the player's guard against the same effect twice in 0.01 s.
    static void nextFrame() { mirel::app::menu::advanceMenuClock(1.0f / 60.0f); }

    std::vector<std::string> names;

private:
    using Player = mirel::app::menu::MenuSoundPlayer;
    class Library final : public Player::Library {
    public:
        explicit Library(std::vector<std::string>& names) : names_(names) {}
        std::shared_ptr<Sound> create(const std::string& name, tvn::sound::SoundCategory /*category*/) override
        {
            names_.push_back(name);
            return nullptr;
        }
        void setCategoryVolume(tvn::sound::SoundCategory /*category*/, float /*volume*/) override {}

    private:
        std::vector<std::string>& names_;
    };

    std::unique_ptr<Player::Library> previous_;
};

// The game's view classes by the view names the tests use; other names get
// the engine's plain view.
inline std::shared_ptr<fw::view::View> makeGameView(const std::string& name)
{
    namespace view = mirel::app::view;
    if (name == "gallery") return std::make_shared<view::GalleryView>();
    if (name == "storymenu") return std::make_shared<view::StorymenuView>();
    if (name == "config") return std::make_shared<view::ConfigView>();
    if (name == "history") return std::make_shared<view::HistoryView>();
    if (name == "play") return std::make_shared<view::PlayView>();
    if (name == "story") return std::make_shared<view::StoryView>();
    if (name == "flowchart") return std::make_shared<view::FlowchartView>();
    if (name == "dialog_yes_no") return std::make_shared<view::DialogView>();
    if (name == "special") return std::make_shared<view::SpecialView>();
    return nullptr;
}

// A System with one Service over a real GUI manager, loaded with
// `definition`; every component is bound to an element of its own, so each
// can take the cursor.
class ViewScene {
public:
    explicit ViewScene(const std::string& definition)
    {
        system = fw::view::System::create();
        service = system->createService("game", &manager);
        service->setViewFactory([](const char* name) { return makeGameView(name != nullptr ? name : ""); });
        loaded = service->load(definition.data(), definition.size(), "");
    }
    ~ViewScene()
    {
        for (const auto& [name, component] : bound_) {
            component->unbindElement();
        }
        fw::view::System::destroy();
    }
    ViewScene(const ViewScene&) = delete;
    ViewScene& operator=(const ViewScene&) = delete;

    template <class View>
    View& view(const std::string& name)
    {
        return dynamic_cast<View&>(*service->findView(name));
    }

    // Binds every component of the view to a stand-in element of its own,
    // named like the component.
    void bindAll(const std::string& viewName)
    {
        for (const auto& component : service->findView(viewName)->components()) {
            auto element = std::make_unique<fakeelements::FakeElement>();
            element->getNode()->setName(orlet::OlQID(component->getName().c_str()));
            component->bindElement(element.get());
            bound_.emplace_back(viewName + "/" + component->getName(), component.get());
            elements_.push_back(std::move(element));
        }
    }

    tvn::gui::GuiManager manager;
    fw::view::System* system = nullptr;
    std::shared_ptr<fw::view::Service> service;
    bool loaded = false;

private:
    std::vector<std::pair<std::string, fw::view::Component*>> bound_;
    std::vector<std::unique_ptr<fakeelements::FakeElement>> elements_;
};

} // namespace dravel::test::gameviews
