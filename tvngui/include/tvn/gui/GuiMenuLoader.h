#pragma once
// Finds and reads the menu and layer files of one GUI manager and caches
// their layout documents.
//
// Stand-in: the menu layout loader plugs in here. Until then it caches no
// document; dropping the cache is only counted.
namespace tvn::gui {

class GuiManager;

class GuiMenuLoader {
public:
    explicit GuiMenuLoader(GuiManager& manager);
    ~GuiMenuLoader();
    GuiMenuLoader(const GuiMenuLoader&) = delete;
    GuiMenuLoader& operator=(const GuiMenuLoader&) = delete;

    // Drops every cached layout document.
    void clearDocuments() { ++documentClears_; }
    int getDocumentClearCount() const { return documentClears_; }

private:
    int documentClears_ = 0;
};

} // namespace tvn::gui
