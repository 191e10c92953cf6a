// The creator's side of the font configuration: which file is read, how a
// configuration is applied (and re-applied on reload), the pre-rendered glyph
// sets and the line-break characters.
#include "tvn/gui/GuiFontCreator.h"

#include <tinyxml2.h>

#include <algorithm>
#include <chrono>
#include <string_view>
#include <thread>

#include "orlet/OlLogger.h"
#include "../file/GuiFileAccess.h"
#include "GuiFontCreator_local.h"
#include "tvn/gui/GuiNames.h"

namespace tvn::gui {

namespace {

// How long a configuration change waits for the workers to finish.
constexpr auto kConfigIdleWaitLimit = std::chrono::seconds(5);
constexpr auto kConfigIdlePoll = std::chrono::milliseconds(1);

// The view borrows the buffer's memory, so the buffer has to outlive it.
std::string_view fileTextOf(const GuiFileBuffer& buffer)
{
    return {buffer.data(), buffer.size()};
}

} // namespace

// Requests carry pointers to the font parameters and line-break lists instead of copies, so these
// may change only once no worker has work. On false, after kConfigIdleWaitLimit, the callers
// return and leave the current settings as they are.
bool GuiFontCreator::waitUntilIdle(const char* what) const
{
    const auto deadline = std::chrono::steady_clock::now() + kConfigIdleWaitLimit;
    while (hasWork()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            orlet::OlLogger::warn("[tvngui] %s not changed while fonts are rendering", what);
            return false;
        }
        std::this_thread::sleep_for(kConfigIdlePoll);
    }
    return true;
}

void GuiFontCreator::loadFontConfig(const std::string& rootOrName, std::int32_t languageIndex,
                                    const std::function<bool(const char*)>& exists, bool byName, bool reload)
{
    std::string folder;
    std::string path;
    // By name, the argument is the configuration file itself and its fonts are looked up beside
    // it: "data/ui/font.xml" gives the folder "data/ui/", and a bare "font.xml" gives an empty
    // one. Otherwise the argument is a root whose "/font/" folder is searched for the file that
    // suits the language.
    if (byName) {
        path = rootOrName;
        const std::size_t slash = path.find_last_of('/');
        folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    } else {
        folder = rootOrName + "/font/";
        path = chooseFontConfigPath(folder, languageIndex, exists);
    }
    if (!waitUntilIdle("font configuration")) {
        return;
    }
    const std::unique_ptr<GuiFileBuffer> buffer = GuiFileAccess::readWholeFile(path.c_str());
    if (!buffer) {
        orlet::OlLogger::info("[tvngui] font error %d : %s", static_cast<int>(tinyxml2::XML_ERROR_FILE_NOT_FOUND),
                              path.c_str());
        return;
    }
    const FontConfigDocument document = parseFontConfig(fileTextOf(*buffer));
    if (document.xmlError != tinyxml2::XML_SUCCESS) {
        orlet::OlLogger::info("[tvngui] font error %d : %s", document.xmlError, path.c_str());
        return;
    }
    if (!document.hasRoot) {
        orlet::OlLogger::error("[tvngui] \"%s\"を読み込めませんでした", path.c_str());
        return;
    }
    // A document without a list changes nothing, not even on a reload; one with an empty list is
    // still applied.
    if (document.hasList) {
        applyFontConfig(document, path, folder, reload);
    }
}

// Works in a fixed order: parameters are stored, a reload then drops what no longer matches, and
// last whatever is missing gets loaded. The loading steps skip what is already held, so a reload
// opens again only what was dropped or never loaded.
void GuiFontCreator::applyFontConfig(const FontConfigDocument& document, const std::string& path,
                                     const std::string& folder, bool reload)
{
    struct Record {
        orlet::OlQID label;
        std::string path;
        std::string fileName;
    };
    std::vector<Record> records;
    std::vector<orlet::OlQID> named;
    std::map<orlet::OlQID, std::vector<std::string>, FontLabelLess> wanted;
    for (const FontConfigEntry& entry : document.entries) {
        const orlet::OlQID label = makeQID(entry.label.c_str(), hashLongNames_);
        // Recorded before the file name is checked, so a reload does not unload a label merely
        // because its new file name was refused.
        named.push_back(label);
        setFontParam(label, entry.param);
        // Names from the file stay below the font folder.
        if (isSafeFontFileName(entry.file)) {
            records.push_back({label, folder + entry.file, makeFontFileName(entry.file)});
        } else {
            orlet::OlLogger::warn("[tvngui] file read error %s", (folder + entry.file).c_str());
        }
        // Creates the list even when the entry names no pre-rendered files; the reload step below
        // treats such an empty list as a wish to keep the sets.
        std::vector<std::string>& files = wanted[label];
        for (const std::string& file : entry.preRenderFiles) {
            if (isSafeFontFileName(file)) {
                files.push_back(folder + file);
            } else {
                orlet::OlLogger::warn("[tvngui] file read error %s", (folder + file).c_str());
            }
        }
    }

    if (reload) {
        for (const Record& record : records) {
            std::string loadedName;
            bool loaded = false;
            {
                std::lock_guard lock(tables_->fonts.mutex());
                // The first match is enough, since registerFaces gives all entries of a label the
                // same file name. The lock ends with this block because unloadFont locks the table
                // itself.
                for (const auto& entry : tables_->fonts.entries()) {
                    if (entry->label == record.label) {
                        loadedName = entry->fileName;
                        loaded = true;
                        break;
                    }
                }
            }
            // Only names are compared, so a font whose file changed under the same name stays
            // loaded. On a difference the old font goes here and the loop further down loads the
            // new one.
            if (loaded && loadedName != record.fileName) {
                unloadFont(record.label);
            }
        }
        std::vector<orlet::OlQID> loadedLabels;
        {
            std::lock_guard lock(tables_->fonts.mutex());
            loadedLabels = tables_->fonts.labels();
        }
        // Labels that are loaded but no longer named in the document are dropped.
        for (const orlet::OlQID& label : loadedLabels) {
            if (std::find(named.begin(), named.end(), label) == named.end()) {
                unloadFont(label);
            }
        }
        for (const auto& item : wanted) {
            const std::vector<std::string>& files = item.second;
            const auto sets = tables_->preRender.find(item.first);
            if (files.empty() || sets == tables_->preRender.end()) {
                continue;
            }
            // With sets a and b held and files b and c listed, a is erased here, b stays, and c is
            // loaded at the end.
            std::erase_if(sets->second, [&files](const auto& set) {
                return std::find(files.begin(), files.end(), set.second->path) == files.end();
            });
        }
    }

    for (const Record& record : records) {
        // If a label is listed twice, the first file that loads is kept, while setFontParam has
        // already stored the parameters of the last entry.
        if (!hasFont(record.label)) {
            loadFont(record.label, record.path.c_str());
        }
    }
    for (const auto& [label, files] : wanted) {
        for (const std::string& file : files) {
            // Looked up anew for each file, because loadPreRenderFile may just have added a set; a
            // path listed twice is thus found the second time.
            const PreRenderSets* sets = findPreRenderSets(label);
            const bool held = sets != nullptr && std::any_of(sets->begin(), sets->end(), [&file](const auto& item) {
                                  return item.second->path == file;
                              });
            if (!held) {
                loadPreRenderFile(label, file);
            }
        }
    }
    // An empty list is reported only here, after a reload has already asked for all loaded fonts
    // to be unloaded.
    if (document.entries.empty()) {
        orlet::OlLogger::error("[tvngui] \"%s\"にフォントファイルの指定がありません", path.c_str());
    }
}

void GuiFontCreator::loadPreRenderFile(const orlet::OlQID& label, const std::string& path)
{
    const std::unique_ptr<GuiFileBuffer> buffer = GuiFileAccess::readWholeFile(path.c_str());
    const auto* bytes = buffer ? reinterpret_cast<const std::uint8_t*>(buffer->data()) : nullptr;
    // The renderer indexes the file by the count and offsets it holds.
    if (!buffer || !isValidPreRenderedFile({bytes, buffer->size()})) {
        orlet::OlLogger::warn("[tvngui] file read error %s", path.c_str());
        return;
    }
    auto set = std::make_shared<PreRenderSet>();
    set->path = path;
    set->bytes.assign(bytes, bytes + buffer->size());
    // The key is taken from the set's own copy of the bytes, since the file buffer is gone once
    // this method returns.
    const GuiGlyphKey key = makeGlyphKey(set->bytes);
    set->key = hashGlyphKey(&key);
    tables_->preRender[label].emplace(set->key, std::move(set));
}

// Null when the label has no entry. Adding other labels does not move the result, as a std::map
// keeps its nodes in place.
const GuiFontCreator::PreRenderSets* GuiFontCreator::findPreRenderSets(const orlet::OlQID& label) const
{
    const auto found = tables_->preRender.find(label);
    return found != tables_->preRender.end() ? &found->second : nullptr;
}

void GuiFontCreator::loadProhibitedFile(const std::string& rootPath)
{
    loadProhibitedRulesFile(rootPath + "/font/prohibited.xml");
}

void GuiFontCreator::loadProhibitedRulesFile(const std::string& path)
{
    if (!waitUntilIdle("prohibited characters")) {
        return;
    }
    // Cleared before the file is read, so a missing or broken file leaves both lists empty rather
    // than keeping the former rules. The same goes for a list that the file does not contain.
    lineHeadChars_.clear();
    lineEndChars_.clear();
    const std::unique_ptr<GuiFileBuffer> buffer = GuiFileAccess::readWholeFile(path.c_str());
    if (!buffer) {
        orlet::OlLogger::info("[tvngui] prohibited file not found %d : %s",
                              static_cast<int>(tinyxml2::XML_ERROR_FILE_NOT_FOUND), path.c_str());
        return;
    }
    ProhibitedChars chars = parseProhibitedChars(fileTextOf(*buffer));
    if (chars.xmlError != tinyxml2::XML_SUCCESS) {
        orlet::OlLogger::info("[tvngui] prohibited file not found %d : %s", chars.xmlError, path.c_str());
        return;
    }
    if (!chars.hasRoot) {
        orlet::OlLogger::error("[tvngui] \"%s\"を読み込めませんでした", path.c_str());
        return;
    }
    if (chars.hasLineHead) {
        lineHeadChars_ = std::move(chars.lineHead);
        orlet::OlLogger::debug("[tvngui] linehad %d", static_cast<int>(lineHeadChars_.size()));
    }
    if (chars.hasLineEnd) {
        lineEndChars_ = std::move(chars.lineEnd);
        orlet::OlLogger::debug("[tvngui] linebottom %d", static_cast<int>(lineEndChars_.size()));
    }
}

void GuiFontCreator::setFontParam(const orlet::OlQID& label, const FontParam& param)
{
    tables_->fontParams[label] = param;
}

// A label without parameters gets a default record here, so findFontParam finds it from then on.
// For makeRequest, a value of 0 means the default spacing.
void GuiFontCreator::setLineBreak(const orlet::OlQID& label, float value)
{
    tables_->fontParams[label].LineBreak = value;
}

// The pointer leads into the map and stays valid when other labels are added, but not past
// unloadAllFonts, which clears the records.
const FontParam* GuiFontCreator::findFontParam(const orlet::OlQID& label) const
{
    const auto found = tables_->fontParams.find(label);
    return found != tables_->fontParams.end() ? &found->second : nullptr;
}

// An estimate from the line feeds alone; wrapping is not considered. At 20 pixels, "a\nb" with
// FixedLineBreak 0 gives 20 * 2 * 1.5 = 60, and a trailing line feed counts as one more line.
// Empty text or a label without parameters gives 0.
float GuiFontCreator::getTextHeight(const orlet::OlQID& label, std::int32_t pixelSize, const std::string& text) const
{
    const FontParam* param = findFontParam(label);
    if (text.empty() || param == nullptr) {
        return 0.0f;
    }
    const auto lines = 1 + std::count(text.begin(), text.end(), '\n');
    const float factor = param->FixedLineBreak != 0.0f ? param->FixedLineBreak : 1.5f;
    return static_cast<float>(pixelSize) * static_cast<float>(lines) * factor;
}

} // namespace tvn::gui
