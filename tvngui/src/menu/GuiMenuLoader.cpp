// GuiMenuLoader: the document cache and the menu and layer files. The
// component files and the widget helpers are in GuiMenuLoader_parts.cpp.
#include "GuiMenuLoader.h"

#include <cstring>
#include <optional>
#include <string>

#include "../base/GuiTeardownLog.h"
#include "LayoutPaths.h"
#include "orlet/OlLogger.h"
#include "../file/GuiFileAccess.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiMenu.h"
#include "../node/GuiNodeFactory.h"
#include "tvn/gui/GuiWidget.h"
#include "../gut/GutDocument.h"
#include "../gut/GutEnumTables.h"

namespace tvn::gui {
namespace {

constexpr const char* kExtensionGut = ".gut";
constexpr const char* kExtensionXml = ".xml";

// The absolute form of `path`, or nothing when it does not fit the path
// buffer (a cut form could name another file's entry).
std::optional<std::string> fullPathOf(const char* path)
{
    // The test leaves room for the closing NUL: with a 512-byte buffer, 511 characters pass and
    // 512 do not.
    if (path == nullptr || std::strlen(path) >= GutDocument::kPathBufferSize) {
        return std::nullopt;
    }
    // Twice the size, so a form that reaches the limit is seen, not cut.
    char buffer[GutDocument::kPathBufferSize * 2];
    GuiFileAccess::get().getFullPath(buffer, path, sizeof buffer);
    std::string full(buffer);
    if (!fitsPathBuffer(full)) {
        return std::nullopt;
    }
    return full;
}

// loadDocument returns a document even after a failed load, so callers ask this before they use
// getFirstEntry().
bool hasEntries(const GutDocument& document)
{
    return document.getFirstEntry() != nullptr;
}

void logNotLoaded(const std::string& path)
{
    orlet::OlLogger::error("\"%s\"を読み込めませんでした", path.c_str());
}

} // namespace

GuiMenuLoader::GuiMenuLoader(GuiManager& manager) : manager_(manager)
{
    // Pairs with the release() in the destructor.
    GutEnumTables::instance();
}

GuiMenuLoader::~GuiMenuLoader()
{
    GutEnumTables::release();
    documents_.clear();
    noteTeardown("GuiMenuLoader");
}

// Leaves documents_ as it is. The keys are full paths, so entries loaded under an earlier root
// stay until they are unloaded or cleared.
void GuiMenuLoader::setRootPath(const std::string& rootPath, const std::string& layerFolder)
{
    rootPath_ = rootPath;
    layerFolder_ = layerFolder;
}

// The two flags are not part of the cache key: a cached document is returned whatever useExtension
// says, and reportErrors only steers the logging. A path without a usable full form gets a fresh
// empty document that is not cached.
std::shared_ptr<GutDocument> GuiMenuLoader::loadDocument(const char* path, bool reportErrors, bool useExtension)
{
    std::optional<std::string> key = fullPathOf(path);
    if (!key) {
        if (reportErrors) {
            orlet::OlLogger::debug("[tvngui] loadGutFromError : %d", GutDocument::kFileNotFound);
        }
        return std::make_shared<GutDocument>();
    }
    // ".gut" and ".gutb" of one name are one layout and share an entry.
    const std::size_t dot = key->find_last_of('.');
    // In "menu/a.gutb" the last dot is at index 6 and the rest equals ".gutb", so dropping one
    // character leaves "menu/a.gut". "a.gutb.xml" is untouched, because its last dot starts
    // ".xml".
    if (dot != std::string::npos && key->compare(dot, std::string::npos, ".gutb") == 0) {
        key->pop_back();
    }
    auto found = documents_.find(*key);
    if (found != documents_.end()) {
        return found->second;
    }
    auto document = std::make_shared<GutDocument>();
    // Loads by the path as given, not by the folded key, so the form asked for first decides what
    // the shared entry holds.
    const int result = document->load(path, useExtension);
    if (result != GutDocument::kSuccess && reportErrors) {
        orlet::OlLogger::debug("[tvngui] loadGutFromError : %d", result);
    }
    // Failed loads are kept too, so a missing file is looked for only once.
    documents_.emplace(std::move(*key), document);
    return document;
}

void GuiMenuLoader::unloadDocument(const char* path)
{
    if (std::optional<std::string> key = fullPathOf(path)) {
        // Only the cache's reference goes. Whoever still holds the shared pointer keeps the
        // document, while the next loadDocument call for this key loads anew.
        documents_.erase(*key);
    }
}

void GuiMenuLoader::clearDocuments()
{
    documents_.clear();
}

// Kind 1 counts as xml and every other kind as binary. A widget document taken from the cache is
// counted again on each use. Once both counters are above zero further calls log as well: after
// xml=1, bin=1 another binary load reports xml=1, bin=2.
void GuiMenuLoader::countLoad(const GutDocument& document)
{
    if (document.getKind() == 1) {
        ++xmlLoadCount_;
    } else {
        ++binaryLoadCount_;
    }
    if (xmlLoadCount_ != 0 && binaryLoadCount_ != 0) {
        orlet::OlLogger::debug("[tvngui] DbgGutFileCheckWarning : xml=%d, bin=%d", xmlLoadCount_, binaryLoadCount_);
    }
}

// A file under "frame_atlas" takes precedence over the one of the same name under "frame". The
// menu's id is made from the stripped name alone, so it is the same whichever folder supplied the
// document.
GuiMenu* GuiMenuLoader::loadMenuFile(std::string_view name, bool resident)
{
    const std::string_view base = gutStripExtension(name);
    const std::optional<std::string> rooted = rootedLayoutName(base);
    if (!rooted) {
        logNotLoaded(rootPath_ + "/frame/" + std::string(base) + kExtensionXml);
        return nullptr;
    }
    const std::string atlasPath = rootPath_ + "/frame_atlas/" + *rooted + kExtensionXml;
    const std::string framePath = rootPath_ + "/frame/" + *rooted + kExtensionXml;
    const std::string baseText(base);
    const orlet::OlQID id = manager_.makeQID(baseText.c_str());

    // Errors are not reported here because the plain frame file is still to be tried; only when
    // that has no entries either is the menu logged as not loaded.
    std::shared_ptr<GutDocument> document = loadDocument(atlasPath.c_str(), false, true);
    if (!hasEntries(*document)) {
        document = loadDocument(framePath.c_str(), true, true);
        if (!hasEntries(*document)) {
            logNotLoaded(framePath);
            return nullptr;
        }
    }
    const GutElement* menuElement = document->getFirstEntry()->findChild(gutKey("menu"));
    if (menuElement == nullptr) {
        return nullptr;
    }
    // Checked before the factory is called, so a duplicate name leaves no new menu behind that
    // would have to be destroyed.
    if (manager_.findMenu(id) != nullptr) {
        orlet::OlLogger::error("\"%s\"定義済みのメニュー名です。", id.c_str());
        return nullptr;
    }
    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    GuiMenu* menu = factory != nullptr ? factory->createMenu(id) : nullptr;
    if (menu == nullptr) {
        return nullptr;
    }
    // The manager and the resident flag are set first, so they are already in place while the
    // sections are read.
    menu->setManager(&manager_);
    menu->setResident(resident);
    menu->readSections(*menuElement);
    return menu;
}

GuiWidget* GuiMenuLoader::loadWidgetFile(std::string_view name, std::string_view folder, bool loadFlag)
{
    const std::string_view base = gutStripExtension(name);
    const std::optional<std::string> rootedBase = rootedLayoutName(base);
    const bool withFolder = folder.size() >= 2;
    // Without a folder this holds an empty string rather than nullopt, so the check below fails
    // only for a folder that was given and refused. A one-character folder counts as not given and
    // is dropped from the path.
    const std::optional<std::string> rootedFolder = withFolder ? rootedLayoutName(folder) : std::string();
    const std::string prefix = rootPath_ + "/" + layerFolder_ + "/";
    if (!rootedBase || !rootedFolder) {
        logNotLoaded(prefix + (withFolder ? std::string(folder) + "/" : "") + std::string(base) + kExtensionGut);
        return nullptr;
    }
    // With root "r", layer folder "layers", folder "ab" and name "x", all kept unchanged by
    // rootedLayoutName, this gives "r/layers/ab/x.gut"; without the folder it is "r/layers/x.gut".
    const std::string path = prefix + (withFolder ? *rootedFolder + "/" : "") + *rootedBase + kExtensionGut;
    const std::string baseText(base);
    const orlet::OlQID id = manager_.makeQID(baseText.c_str());

    std::shared_ptr<GutDocument> document = loadDocument(path.c_str(), true, false);
    if (!hasEntries(*document)) {
        logNotLoaded(path);
        return nullptr;
    }
    // Comes after the entry check, so failed loads do not enter the counts.
    countLoad(*document);
    GuiNodeFactory* factory = GuiNodeFactory::getInstance();
    GuiWidget* widget = factory != nullptr ? factory->createWidget(id, baseText.c_str()) : nullptr;
    if (widget == nullptr) {
        return nullptr;
    }
    widget->setManager(&manager_);
    widget->load(*document->getFirstEntry(), loadFlag);
    return widget;
}

} // namespace tvn::gui
