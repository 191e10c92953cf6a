#pragma once
// The shrine minigame's state across its tags ("jinja.ks"): the two data
// tables, the background name by the time of day, the image layers that
// wait for their pictures, the slip movers, the money display and the
// shrine buttons with their keyboard and pad input. "loadjinja" makes it in
// the running scenario's `jinjaObject_`, "releasejinja" lets it go.
//
// KagJinjaObject.cpp: life, data loading, background, image layers, movers
// and the text window; KagJinjaObject_buttons.cpp: the buttons and their
// input. Main thread only: the loader's texts and pictures are only polled.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/app/krkrz/tags/KagShrineData.h"
#include "orlet/OlMemory.h"

namespace mirel::app::krkrz {

class KAGLayer;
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
    std::shared_ptr<KAGLayer> stagingLayer_;
    std::vector<std::shared_ptr<LayerMover>> movers_;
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

} // namespace mirel::app::krkrz
