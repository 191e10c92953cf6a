#pragma once
// The shrine minigame's state across its tags ("jinja.ks"): the two data
// tables, the background name by the time of day, the image layers that
// wait for their pictures, the slip movers, the money display and the
// shrine buttons with their keyboard and pad input. "loadjinja" makes it in
// the running scenario's `jinjaObject_`, "releasejinja" lets it go.
//
// KagJinjaObject.cpp: life, data loading, background, image layers, movers
// and the text window; KagJinjaObject_buttons.cpp: the buttons and their
// input; KagJinjaObject_fortune.cpp: the lottery, the fortune word, its
// money and the result script. Main thread only: the loader's texts and
// pictures are only polled.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/tags/KagShrineData.h"
#include "orlet/OlMemory.h"

namespace mirel::app::krkrz {

class EmaMenu;
class KAGLayer;
class KagScenario;
class LayerMover;
class PocketMoney;
struct KagExecContext;

// The raw input codes' triggers of one frame, as the shrine reads them.
struct ShrineKeys {
    bool up = false;
    bool down = false;
    bool decide = false;

    // The engine input's codes: up 16/120/152, down 18/122/153, decide 3/126.
    static ShrineKeys fromInput();
};

class KagJinjaObject : public orlet::OlMemoryObjectAttr<orlet::noncopyable> {
public:
    // Seeds the shrine's random numbers with the time and keeps the music
    // playing over stage resets while the object lives.
    KagJinjaObject();
    virtual ~KagJinjaObject();

    // One step of loading both texts; true once both tables are read.
    bool loadData();
    const SlipTable& slipTable() const { return slipTable_; }
    const ResultTable& resultTable() const { return resultTable_; }

    // `timeOfDay_` from the clock's local hour, then `backgroundName_`.
    void composeBackgroundName();
    void setTimeOfDay(std::string word) { timeOfDay_ = std::move(word); }
    void setBackgroundVariant(std::string variant) { backgroundVariant_ = std::move(variant); }
    const std::string& timeOfDay() const { return timeOfDay_; }
    const std::string& backgroundName() const { return backgroundName_; }

    // A layer showing `storage`; empty while the picture loads (the
    // context's waited flag is set then and the load survives the call).
    std::shared_ptr<KAGLayer> createImageLayer(KagExecContext* context, const char* storage, const char* name,
                                               std::int32_t z, bool onBack, bool useBase);
    // The same on the fore overlay layer that shows `storage` already, or a
    // new one named `name`; z 5000.
    std::shared_ptr<KAGLayer> replaceImageLayer(KagExecContext* context, const char* storage, const char* name);

    void addMover(std::shared_ptr<LayerMover> mover);
    void clearMovers() { movers_.clear(); }
    // Advances every mover once; true when all have finished (or none runs).
    bool updateMovers();

    // The shrine layout of the message window (comments and the end).
    void setupTextWindow();

    // Creates the shrine buttons that money and knowledge allow and that are
    // missing; false while a button picture still loads.
    bool showButtons(KagExecContext* context);
    // The frame's keys on the visible buttons: up and down press the
    // neighbour (wrapping), decide clicks the remembered one. The button
    // moved to or clicked, or empty.
    std::shared_ptr<KAGLayer> handleButtonInput();
    std::shared_ptr<KAGLayer> handleButtonInput(const ShrineKeys& triggered);

    const std::shared_ptr<PocketMoney>& pocketMoney() const { return pocketMoney_; }

    // The fortune draw (KagJinjaObject_fortune.cpp). The lottery: three slip
    // texts of three different groups and, fourth, the sum of their values
    // in decimal; empty (with an error line) when the table has fewer than
    // three groups keyed "0" to "G - 1", where a draw would never end.
    std::vector<std::string> pickSlipTexts();
    // The characters of the last draw joined.
    std::string getFortuneWord() const;
    // A great blessing wins and a great curse loses money; never below 0.
    void settleFortuneMoney();
    // "おみくじ運勢%03d.ks" from the result table, or empty.
    std::string pickResultScript(const std::string& timeOfDay, const std::string& fortuneWord);
    // What a draw leaves for the later fortune tags.
    void setDraw(std::vector<std::string> slipTexts, std::vector<std::string> fortuneChars);
    const std::vector<std::string>& slipTexts() const { return slipTexts_; }
    const std::vector<std::string>& fortuneChars() const { return fortuneChars_; }
    std::array<std::shared_ptr<KAGLayer>, 2>& fortuneLayers() { return fortuneLayers_; }
    std::array<std::shared_ptr<KAGLayer>, 2>& resultLayers() { return resultLayers_; }
    std::string& resultImageName() { return resultImageName_; }
    // Lets the fortune and result layers go and forgets the result picture.
    void releaseFortune();

    // The votive-plaque menu. Opening reads the tag's "target" and "disp";
    // true once the menu is up, and it then takes the input.
    bool openEmaMenu(KagScenario& scenario, KagExecContext* context, const char* target, const char* disp);
    // Keeps the plaques bought in the shrine record and takes the menu down.
    void closeEmaMenu();
    bool emaMenuOpen() const { return emaMenuOpen_; }
    std::vector<std::string> getEmaImageList() const;
    const std::shared_ptr<EmaMenu>& emaMenu() const { return emaMenu_; }

private:
    // Requests `file` once; true with its non-empty lines once it arrived.
    bool pollText(const char* file, std::vector<std::string>& lines);
    // The staging layer's picture once loaded, or empty after starting or
    // polling its load.
    bool stagePicture(KagExecContext* context, const char* storage);
    void applyStagedPicture(KAGLayer& layer, float z);
    void releaseStagingLayer();

    std::int32_t loadStep_ = 0;
    std::int32_t loadRequest_ = 0;
    SlipTable slipTable_;
    ResultTable resultTable_;
    std::string timeOfDay_;
    std::string backgroundVariant_;
    std::string backgroundName_;
    std::vector<std::string> slipTexts_;
    std::vector<std::string> fortuneChars_;
    std::shared_ptr<KAGLayer> stagingLayer_;
    std::array<std::shared_ptr<KAGLayer>, 2> fortuneLayers_;
    std::string resultImageName_;
    std::array<std::shared_ptr<KAGLayer>, 2> resultLayers_;
    std::vector<std::shared_ptr<LayerMover>> movers_;
    std::shared_ptr<EmaMenu> emaMenu_;
    bool emaMenuOpen_ = false;
    std::shared_ptr<PocketMoney> pocketMoney_;
    // Held state of the direction keys for their rising edges.
    bool upHeld_ = false;
    bool downHeld_ = false;
};

// `KagScenario::createButton` with three frames; true when the layer exists.
bool createShrineButton(KagExecContext* context, std::int32_t x, std::int32_t y, const char* storage,
                        const char* target, const char* hint);
// Hover and click at the layer's top-left corner plus one pixel.
void clickShrineLayer(const KAGLayer& layer);
// The fortune table: the characters of the fortune word of a sum of three
// slip values; none for a sum outside 0 to 15 (the table has 16 rows).
std::vector<std::string> fortuneCharsOf(std::int32_t sum);
// Appends `text` to the message window up to its first invalid UTF-8
// sequence; the runs between 『 and 』 in `inside`, the others in
// `outside`, the brackets left out. Colours packed c1 | c2 << 8 | c3 << 16.
void appendMarkedText(const KagExecContext* context, const std::string& text, std::uint32_t outside,
                      std::uint32_t inside);

} // namespace mirel::app::krkrz
