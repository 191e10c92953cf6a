// The background and letterbox tags: "bg" changes the background with the
// text window hidden around the change, "black" and "white" are "bg" with a
// fixed picture, and the cinesco tags put the two letterbox bars onto the
// back page or take them off it. Each only inserts the commands that do the
// work. Also the opaque black screen the interlude tags cover a layer with.
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>

#include "game/app/krkrz/stage/KAGLayer.h"
#include "game/app/krkrz/base/KAGLog.h"
#include "game/app/krkrz/compile/KAGParser.h"
#include "game/app/krkrz/tags/KAGStageTagRules.h"
#include "game/app/krkrz/tags/KAGStageTags.h"
#include "game/app/krkrz/compile/KAGSubSchedule.h"
#include "game/app/krkrz/Renderer/ComponentTexture.h"
#include "game/app/krkrz/Renderer/Renderer.h"
#include "game/app/krkrz/Renderer/ZymMalloc.h"
#include "game/app/krkrz/tags/KagTagTables.h"

namespace mirel::app::krkrz {
namespace {

constexpr std::int32_t kBlackScreenLogLevel = 400;

// The two bars of the letterbox, both on the back page showing "black".
constexpr std::string_view kLowerBar = "left=0 page=back layer=cinescoD index=1 top=558 storage=black";
constexpr std::string_view kUpperBar = "left=0 page=back layer=cinescoU index=2 top=-558 storage=black";

// One pixel of the black screen in memory: red, green, blue 0, alpha 255.
constexpr std::uint8_t kOpaqueBlack[4] = {0x00, 0x00, 0x00, 0xFF};

// "bg" with its attributes: the text window hidden around a "fadein" that
// gets every attribute; the window commands get none of the background's
// time, and none at all in a non-zero "mode".
void insertBackgroundChange(KagExecContext& context, const KAGAttributeMap& attributes)
{
    KAGAttributeMap window;
    if (decimalAttribute(attributes, "mode", 0) == 0) {
        window = attributes;
        window.erase("time");
    }
    const ScenarioData textoff("textoff", window);
    const ScenarioData fadein("fadein", attributes);
    const ScenarioData texton("texton", window);
    const char* keepHidden = findAttribute(attributes, "texton");
    const bool showAfter = keepHidden == nullptr || std::string_view(keepHidden) != "false";
    insertCommandsBehind(context,
                         {context.host->skipping() ? nullptr : &textoff, &fadein, showAfter ? &texton : nullptr});
}

// The two bars as `name` commands; a script "index" n orders them n and
// n + 1 (counted wide, so the largest index still gets a successor).
void insertLetterboxBars(KagExecContext& context, const KAGAttributeMap& attributes, const char* name)
{
    KAGAttributeMap lower = parseTagAttributes(kLowerBar);
    KAGAttributeMap upper = parseTagAttributes(kUpperBar);
    if (const char* index = findAttribute(attributes, "index")) {
        const std::int64_t first = readDecimal(index);
        lower.insert_or_assign("index", std::to_string(first));
        upper.insert_or_assign("index", std::to_string(first + 1));
    }
    const ScenarioData lowerBar(name, std::move(lower));
    const ScenarioData upperBar(name, std::move(upper));
    insertCommandsBehind(context, {&lowerBar, &upperBar});
}

} // namespace

bool canInsertBehind(const KagExecContext* context)
{
    return context != nullptr && context->host != nullptr;
}

CommandInserter::CommandInserter(KagExecContext& context) : context_(context), at_(std::next(context.host->cursor())) {}

void CommandInserter::insert(const ScenarioData& command)
{
    at_ = std::next(context_.insertCommand(at_, command));
}

void CommandInserter::insert(const char* name, KAGAttributeMap attributes)
{
    insert(ScenarioData(name, std::move(attributes)));
}

void insertCommandsBehind(KagExecContext& context, std::initializer_list<const ScenarioData*> commands)
{
    CommandInserter inserter(context);
    for (const ScenarioData* command : commands) {
        if (command != nullptr) {
            inserter.insert(*command);
        }
    }
}

int KagScenario::tag_bg(KagExecContext* context, ScenarioData* data, int)
{
    if (canInsertBehind(context)) {
        insertBackgroundChange(*context, data->attributes());
    }
    return 1;
}

int KagScenario::tag_black(KagExecContext* context, ScenarioData* data, int elapsed)
{
    // Written into the command itself: the script's own file is gone.
    data->mutableAttributes().insert_or_assign("file", "black");
    return tag_bg(context, data, elapsed);
}

int KagScenario::tag_white(KagExecContext* context, ScenarioData* data, int elapsed)
{
    data->mutableAttributes().insert_or_assign("file", "white");
    return tag_bg(context, data, elapsed);
}

int KagScenario::tag_cinesco(KagExecContext* context, ScenarioData* data, int)
{
    if (canInsertBehind(context)) {
        insertLetterboxBars(*context, data->attributes(), "ld_notrans");
    }
    return 1;
}

int KagScenario::tag_cinesco_off(KagExecContext* context, ScenarioData* data, int)
{
    if (canInsertBehind(context)) {
        insertLetterboxBars(*context, data->attributes(), "cl_notrans");
    }
    return 1;
}

void KagScenario::setLayerBlackScreen(const std::shared_ptr<KAGLayer>& layer)
{
    const RendererValues& screen = Renderer::values();
    const auto width = static_cast<std::int32_t>(screen.screenWidth);
    const auto height = static_cast<std::int32_t>(screen.screenHeight);
    const std::size_t count = static_cast<std::size_t>(width > 0 ? width : 0) * (height > 0 ? height : 0);
    auto* pixels = static_cast<std::uint8_t*>(zymMalloc(count * sizeof(kOpaqueBlack)));
    if (pixels == nullptr) {
        // The layer keeps what it showed rather than a texture of no pixels.
        kagLogV(kBlackScreenLogLevel, "KAGParserTag", __LINE__, "setLayerBlackScreen: no buffer for {%d, %d}", width,
                height);
        return;
    }
    layer->setVisible(false);
    for (std::size_t at = 0; at < count; ++at) {
        std::memcpy(pixels + at * sizeof(kOpaqueBlack), kOpaqueBlack, sizeof(kOpaqueBlack));
    }
    std::shared_ptr<ComponentTexture> texture;
    const std::uint8_t flags = 0;
    ComponentTexture::CreateTextureRO(texture, 0, width, height, pixels, 1.0f, nullptr, &flags, -1, -1, -1, -1);
    layer->setImageTexture(texture, 0, 0);
    zymFree(pixels);
}

KagTagFamily stageBackgroundTags()
{
    static constexpr KagTagRecord kTags[] = {
        {"black", nullptr, &KagScenario::tag_black, nullptr, KagCommandType::black},
        {"white", nullptr, &KagScenario::tag_white, nullptr, KagCommandType::white},
        {"bg", nullptr, &KagScenario::tag_bg, nullptr, KagCommandType::fadein},
        {"cinesco", nullptr, &KagScenario::tag_cinesco, nullptr, KagCommandType::cinesco},
        {"cinescoT", "cinesco", nullptr, nullptr, KagCommandType::cinescoT},
        {"cinesco_off", nullptr, &KagScenario::tag_cinesco_off, nullptr, KagCommandType::cinesco_off},
        {"cinesco_offT", "cinesco_off", nullptr, nullptr, KagCommandType::cinesco_offT},
    };
    return kTags;
}

} // namespace mirel::app::krkrz
