// GuiManager: the composition colour and font sets (loading, the two
// re-apply operations) and the font operations that forward to the font
// creator, with the fonts step of setup.
#include <string>
#include <vector>

#include "../composition/CompositionReader.h"
#include "orlet/OlLogger.h"
#include "../file/GuiFileAccess.h"
#include "../font/GuiFontManager.h"
#include "GuiManager_local.h"

namespace tvn::gui {
namespace {

// Loads named colour and font sets from the composition files and applies one set to the nodes
// that belong to another. A load refills colorSets_ and fontSets_; the apply operations then look
// up both names there, gather the matching nodes from the menus by set id and update them. The
// font operations pass their values on to the font manager or its creator and do nothing there
// while it does not exist, so most of them have an effect only after initialize().
const char* fontSetBoolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

void GuiManager::loadCompositionConfig(const std::string& rootPath)
{
    loadCompositionColors(rootPath);
    loadCompositionFonts(rootPath);
}

// The old sets are cleared first, so loading from another root replaces them instead of mixing
// both.
void GuiManager::loadCompositionColors(const std::string& rootPath)
{
    colorSets_.clear();
    readCompositionColors(rootPath + "/font/CompositionColor.cfg", colorSets_);
}

void GuiManager::loadCompositionFonts(const std::string& rootPath)
{
    fontSets_.clear();
    // Sets that the reader reports through the callback go to addFontSet(), which logs and stores
    // them.
    readCompositionFonts(rootPath + "/font/CompositionFont.cfg", fontSets_,
                         [this](const GuiFontSet& set) { addFontSet(set); });
}

void GuiManager::addFontSet(const GuiFontSet& set)
{
    // The arguments must match the placeholders in order and type: each colour takes three values,
    // and floats are converted for %.2f. A new field needs both a placeholder and an argument at
    // the same position.
    orlet::OlLogger::info(
        "[tvngui] added font set [%s] name:%s, subname:%s, fontsize:%d, bold:%s, italic:%s, textcolor:(%d, %d, %d), "
        "outlineFS:%d, outlineFC:(%d, %d, %d), outlineMS:%d, outlineMC:(%d, %d, %d), outlineBS:%d, "
        "outlineBC:(%d, %d, %d), dropshadowA:%.2f, dropshadowdistance:%d, dropshadowandle:%d, "
        "dropshadowC:(%d, %d, %d), blurS:%d, blurA:%.2f, blurC:(%d, %d, %d), gra:%s, graC:(%d, %d, %d), graDir:%d",
        set.label.c_str(), set.fontName.c_str(), set.subFontName.c_str(), set.fontSize, fontSetBoolText(set.bold),
        fontSetBoolText(set.italic), set.textColor[0], set.textColor[1], set.textColor[2], set.outlineSize,
        set.outlineColor[0], set.outlineColor[1], set.outlineColor[2], set.middleOutlineSize, set.middleOutlineColor[0],
        set.middleOutlineColor[1], set.middleOutlineColor[2], set.backOutlineSize, set.backOutlineColor[0],
        set.backOutlineColor[1], set.backOutlineColor[2], static_cast<double>(set.shadowAlpha), set.shadowDistance,
        set.shadowAngle, set.shadowColor[0], set.shadowColor[1], set.shadowColor[2], set.blurSize,
        static_cast<double>(set.blurAlpha), set.blurColor[0], set.blurColor[1], set.blurColor[2],
        fontSetBoolText(set.gradation), set.gradationColor[0], set.gradationColor[1], set.gradationColor[2],
        set.gradationDirection);
    // Labels are not compared with those already stored, so a repeated label is added as a second
    // entry.
    fontSets_.push_back(set);
}

// Copies the add and multiply colours of source to the nodes whose colour define is the id of
// group. The sets themselves stay unchanged, so nodes created later are not affected by this call.
// A group with id 0 changes no node.
void GuiManager::applyColorSet(const std::string& group, const std::string& source)
{
    const GuiColorSet* from = findNamedEntry(source);
    const GuiColorSet* target = findNamedEntry(group);
    if (from != nullptr && target != nullptr && target->id != 0) {
        std::vector<GuiNode*> nodes;
        for (const auto& menu : local_->menus_) {
            menu->collectByColorDefine(nodes, target->id);
        }
        for (GuiNode* node : nodes) {
            node->setAddColor(from->addColor[0], from->addColor[1], from->addColor[2]);
            node->setMulColor(from->mulColor[0], from->mulColor[1], from->mulColor[2]);
        }
        return;
    }
    orlet::OlLogger::debug("カラーラベルがありません(第1引数) %s", group.c_str());
    if (from == nullptr) {
        orlet::OlLogger::debug("カラーラベルがありません(第2引数) %s", source.c_str());
    }
}

// Unlike applyColorSet(), this also changes the group's set: its alias keeps the name of source
// beyond this call.
void GuiManager::applyFontSet(const std::string& group, const std::string& source)
{
    const GuiFontSet* from = findFontSet(source);
    GuiFontSet* target = findFontSet(group);
    if (from == nullptr || target == nullptr) {
        orlet::OlLogger::debug("フォント設定ラベルがありません(第1引数) %s", group.c_str());
        if (from == nullptr) {
            orlet::OlLogger::debug("フォント設定ラベルがありません(第2引数) %s", source.c_str());
        }
        return;
    }
    target->alias = source;
    // With id 0 the alias is still recorded, but no text nodes are searched.
    if (target->id == 0) {
        return;
    }
    std::vector<GuiNode*> texts;
    for (const auto& menu : local_->menus_) {
        menu->collectTextByFontDefine(texts, target->id);
    }
    for (GuiNode* text : texts) {
        // The nodes receive the group name, not the source name. The alias was stored before this
        // loop, so a node that looks up the group finds it in place.
        text->applyFontSet(group);
    }
}

bool GuiManager::fontFileExists(const char* path)
{
    return GuiFileAccess::exists(path);
}

// Fixed mode loads three fonts under fixed ids and leaves the font config unread. Otherwise the
// font manager reads the config for the current language index; without a font manager nothing is
// loaded.
void GuiManager::setupFonts(const std::string& rootPath)
{
    if (settings_.fixedSetupMode) {
        // The joined path is a temporary that lives only until the end of this statement, so
        // loadFont() must not keep the pointer.
        loadFont(makeQID("Common"), (rootPath + "/font/common_sans.ttf").c_str());
        loadFont(makeQID("mirel"), (rootPath + "/font/telop_serif.ttf").c_str());
        loadFont(makeQID("mireloriginal"), (rootPath + "/font/zym_ori.ttf").c_str());
        return;
    }
    if (fontManager_) {
        // Set before the config is loaded, so that loading can already use it to test for files.
        fontManager_->setFontConfigCallback(&GuiManager::fontFileExists);
        fontManager_->loadFontConfig(rootPath, settings_.languageIndex);
        fontManager_->loadProhibitedFile(rootPath);
    }
}

// Without a creator the value is dropped, not saved for later, so a call made too early has to be
// repeated.
void GuiManager::setFontFloatOption(const orlet::OlQID& label, float value)
{
    if (GuiFontCreator* creator = fontManager_ ? fontManager_->getCreator() : nullptr) {
        creator->setLineBreak(label, value);
    }
}

void GuiManager::loadFontConfig(const std::string& fileName)
{
    if (fontManager_) {
        fontManager_->loadFontConfigByName(fileName, settings_.languageIndex);
    }
}

void GuiManager::setFontOptionA(bool value)
{
    if (GuiFontCreator* creator = fontManager_ ? fontManager_->getCreator() : nullptr) {
        creator->setOptionA(value);
    }
}

// The setting is stored even without a creator, and setupFonts() reads it, so call this first. A
// creator that appears later is not told by this function.
void GuiManager::setFixedSetupMode(bool fixed)
{
    settings_.fixedSetupMode = fixed;
    if (GuiFontCreator* creator = fontManager_ ? fontManager_->getCreator() : nullptr) {
        creator->setOption(fixed);
    }
}

void GuiManager::setFontOptionB(bool value)
{
    if (GuiFontCreator* creator = fontManager_ ? fontManager_->getCreator() : nullptr) {
        creator->setOptionB(value);
    }
}

// Stores only the code. Font configs are chosen by settings_.languageIndex, which this does not
// change.
void GuiManager::setLanguage(const std::string& code)
{
    languageCode_ = code;
}

// Without a creator x and y are left untouched, so the caller must give them starting values.
void GuiManager::getGlyphOffset(float& x, float& y) const
{
    if (const GuiFontCreator* creator = fontManager_ ? fontManager_->getCreator() : nullptr) {
        creator->getPaddingOffset(x, y);
    }
}

// A missing creator counts as not busy. A false result therefore does not prove that fonts have
// been created.
bool GuiManager::isCreatingFonts() const
{
    const GuiFontCreator* creator = fontManager_ ? fontManager_->getCreator() : nullptr;
    return creator != nullptr && creator->isBusy();
}

} // namespace tvn::gui
