#pragma once
// The general component files one GUI manager has loaded and shares between
// widgets.
//
// Stand-in: the component-file manager plugs in here; until then it holds
// no file.
namespace tvn::gui {

class GuiManager;

class GeneralComponentManager {
public:
    explicit GeneralComponentManager(GuiManager& manager);
    ~GeneralComponentManager();
    GeneralComponentManager(const GeneralComponentManager&) = delete;
    GeneralComponentManager& operator=(const GeneralComponentManager&) = delete;
};

} // namespace tvn::gui
