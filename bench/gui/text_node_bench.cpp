// A text node's setText of a 200-character Japanese text with IsProhibited,
// Wapping and IsAutoAdjust into a narrow box: its line breaker and size fit
// measure the text piece by piece, each a synchronous measure-only request.
//
// - TextNodeSetText: each iteration sets the text on a node that held none
//   (timed), then measures each piece the node's line breaker measures with
//   a direct synchronous measure-only request to the font manager (timed),
//   then sets the same text again and counts its requests. Counters:
//   "measure_requests" per setText, "request_us" (setText time per measure
//   request), "piece_us" (a direct request of one piece, averaged over the
//   pieces), "time_ratio" (request_us / piece_us; target at most 1.2),
//   "repeat_requests" (requests of the second setText; must be 0),
//   "text_us" (a direct measure-only request of the whole text as the size
//   fit makes it: the broken text, with the creator's line rules) and
//   "mix_ratio": request_us against the same mix of direct requests (the
//   pieces and the whole text), the node's own share (tag conversion, line
//   breaking, its display request).
//
// The node's display request goes to the font worker, which holds the
// font's only face while it renders; every timed step starts once the
// worker is idle, so none of them waits for the face. One untimed setText
// first measures every glyph once, so no step pays for the first loads.
// Each time is the median over the iterations: on a shared machine a step
// is now and then descheduled (the woken worker or another process takes
// its CPU), which a sum would count as the step's own cost.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "FontBenchSupport.h"
#include "orlet/OlDwResource.h"
#include "orlet/OlQID.h"
#include "../../tvngui/src/text/FontRequest.h"
#include "tvn/gui/GuiFontCreator.h"
#include "../../tvngui/src/font/GuiFontManager.h"
#include "../../tvngui/src/text/GuiFontSprite.h"
#include "tvn/gui/GuiManager.h"
#include "tvn/gui/GuiServices.h"
#include "tvn/gui/GuiWidget.h"
#include "../../tvngui/src/gut/GutDocument.h"
#include "../../tvngui/src/node/TextNode.h"
#include "../../tvngui/src/text/TextWrap.h"

namespace text_node_bench {

using Clock = std::chrono::steady_clock;

constexpr std::int32_t kFontSize = 24;
constexpr float kBoxWidth = 160.0f;
constexpr float kBoxHeight = 400.0f;

// 200 characters: a sentence of 20 with a comma and a full stop, ten times.
std::string japaneseText()
{
    std::string text;
    for (int i = 0; i < 10; ++i) {
        text += "今日はお茶を飲みながら、本を読みました。";
    }
    return text;
}

std::string layoutXml()
{
    return "<TextNode><Name>t</Name><Size><W>" + std::to_string(static_cast<int>(kBoxWidth)) + "</W><H>" +
           std::to_string(static_cast<int>(kBoxHeight)) +
           "</H></Size><Children></Children><FontName>cjk</FontName><FontSize>" + std::to_string(kFontSize) +
           "</FontSize><IsProhibited>true</IsProhibited><Wapping>true</Wapping><IsAutoAdjust>true</IsAutoAdjust>"
           "</TextNode>";
}

// The median of `samples` in microseconds; 0 without samples.
double medianUs(std::vector<Clock::duration> samples)
{
    if (samples.empty()) {
        return 0.0;
    }
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return std::chrono::duration<double, std::micro>(*middle).count();
}

struct TerminateManager {
    void operator()(tvn::gui::GuiManager* manager) const { manager->terminate(); }
};

// A manager whose font manager holds Noto Sans CJK JP as "cjk", a widget,
// and the text node made from its layout (read from a scratch file).
class Scene {
public:
    Scene()
    {
        manager_->initialize(0);
        manager_->setScreenSize(1280, 720, 0, 0);
        widget_->setManager(manager_.get());
        fonts().initialize();
        creator().loadFontFromMemory(orlet::OlQID("cjk"), cjkBytes_.data(), cjkBytes_.size(), font_bench::kCjkPath);

        std::string folder = (std::filesystem::temp_directory_path() / "textnode-XXXXXX").string();
        if (mkdtemp(folder.data()) == nullptr) {
            return;
        }
        const std::string path = folder + "/text.gut";
        std::ofstream(path, std::ios::binary) << layoutXml();
        if (document_.load(path.c_str(), true) == tvn::gui::GutDocument::kSuccess) {
            node_ = std::make_unique<tvn::gui::TextNode>(widget_.get());
            node_->loadLayout(*document_.getFirstEntry());
        }
        std::filesystem::remove_all(folder);
    }
    ~Scene()
    {
        node_.reset();
        fonts().terminate();
    }
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    bool ready() const { return node_ != nullptr && creator().hasFont(orlet::OlQID("cjk")); }
    tvn::gui::TextNode& node() { return *node_; }
    tvn::gui::GuiFontManager& fonts() const { return *manager_->getFontManager(); }
    tvn::gui::GuiFontCreator& creator() const { return *fonts().getCreator(); }

    // A measure-only request for `text` as the node's line breaker makes it.
    float measureOnly(const std::string& text) { return measure(text, tvn::gui::textflag::kNoLineRules); }
    // A measure-only request for `text` as the size fit makes it, with the
    // creator's line rules.
    float measurePlain(const std::string& text) { return measure(text, 0); }

    // The node's text as its line breaker breaks it for the box.
    std::string breakLines(const std::string& text)
    {
        float width = kBoxWidth;
        return node_->breakLines(text, width, kBoxHeight, true);
    }

    // Until no display request is queued or being rendered.
    void waitForWorkers() const
    {
        while (creator().hasWork()) {
            std::this_thread::yield();
        }
    }

private:
    float measure(const std::string& text, std::uint32_t extraFlags)
    {
        using namespace tvn::gui::textflag;
        const std::uint32_t flags = kMeasureOnly | kSynchronous | kUseLogicalHeight | extraFlags;
        return fonts()
            .createFont(orlet::OlQID("cjk"), orlet::OlQID(), text, kFontSize, 0, 0, 0,
                        static_cast<std::int32_t>(kBoxWidth), 0, false, true, false, true, flags, 0, 0)
            ->getWidth();
    }

    std::vector<std::uint8_t> cjkBytes_ = font_bench::readFont(font_bench::kCjkPath);
    std::unique_ptr<tvn::gui::GuiManager, TerminateManager> manager_{new tvn::gui::GuiManager()};
    orlet::dw::OlRefPtr<tvn::gui::GuiWidget> widget_{new tvn::gui::GuiWidget(orlet::OlQID("bench"), "bench")};
    tvn::gui::GutDocument document_;
    std::unique_ptr<tvn::gui::TextNode> node_;
};

void TextNodeSetText(benchmark::State& state)
{
    Scene scene;
    if (!scene.ready()) {
        state.SkipWithError("the Debian CJK font or the layout is missing");
        return;
    }
    const std::string text = japaneseText();
    // What the line breaker measures one by one.
    const std::vector<std::string> pieces = tvn::gui::TextWrap::wrapLines(0, text);
    // What the size fit measures as a whole.
    const std::string broken = scene.breakLines(text);
    tvn::gui::GuiFontCreator& creator = scene.creator();
    std::vector<Clock::duration> setTextTimes;
    std::vector<Clock::duration> pieceTimes;
    std::vector<Clock::duration> textTimes;
    std::uint64_t measureRequests = 0;
    std::uint64_t repeatRequests = 0;
    scene.node().setText(text);
    for (auto _ : state) {
        scene.node().setText("");
        scene.waitForWorkers();
        const std::uint64_t before = creator.getMeasureRequestCount();
        const Clock::time_point start = Clock::now();
        scene.node().setText(text);
        setTextTimes.push_back(Clock::now() - start);
        measureRequests += creator.getMeasureRequestCount() - before;

        scene.waitForWorkers();
        const Clock::time_point piecesStart = Clock::now();
        for (const std::string& piece : pieces) {
            benchmark::DoNotOptimize(scene.measureOnly(piece));
        }
        pieceTimes.push_back(Clock::now() - piecesStart);

        const std::uint64_t beforeRepeat = creator.getRequestCount();
        scene.node().setText(text);
        repeatRequests += creator.getRequestCount() - beforeRepeat;

        const Clock::time_point textStart = Clock::now();
        benchmark::DoNotOptimize(scene.measurePlain(broken));
        textTimes.push_back(Clock::now() - textStart);
    }
    const double iterations = static_cast<double>(state.iterations());
    const double perSetText = static_cast<double>(measureRequests) / iterations;
    const double requestUs = perSetText > 0.0 ? medianUs(setTextTimes) / perSetText : 0.0;
    const double pieceCount = static_cast<double>(pieces.size());
    const double pieceUs = medianUs(pieceTimes) / pieceCount;
    const double textUs = medianUs(textTimes);
    state.counters["measure_requests"] = perSetText;
    state.counters["request_us"] = requestUs;
    state.counters["piece_us"] = pieceUs;
    state.counters["time_ratio"] = pieceUs > 0.0 ? requestUs / pieceUs : 0.0;
    state.counters["repeat_requests"] = static_cast<double>(repeatRequests);
    state.counters["text_us"] = textUs;
    const double mixUs = (pieceUs * pieceCount + textUs) / (pieceCount + 1.0);
    state.counters["mix_ratio"] = mixUs > 0.0 ? requestUs / mixUs : 0.0;
}
BENCHMARK(TextNodeSetText)->Unit(benchmark::kMillisecond);

} // namespace text_node_bench
