// DrawCursor: reading "cursor.config" (the design screen, the fade, the two
// modes, the images with their sheets and blinking, the animations) and the
// built-in defaults of the engine's forms.
#include "dravel/fw/frame/DrawCursor.h"

#include <algorithm>

#include "dravel/fw/config/ConfigFile.h"
#include "fw/frame/MarkImage.h"
#include "orlet/OlLogger.h"

namespace dravel::fw::frame {
namespace {

// A count of the file cut to 0..limit, with a line when it was cut.
std::int32_t readCount(const util::ConfigFile& config, const std::string& key, std::int32_t limit)
{
    const std::int32_t count = config.getInt(marks::kSection, key, 0);
    if (count > limit) {
        orlet::OlLogger::info("Cursor %s %d is more than %d; %d are read", key.c_str(), count, limit, limit);
    }
    // A negative count becomes 0 without a log line. With a limit of 8, a count of 12 gives 8 and
    // a count of -3 gives 0.
    return std::clamp(count, 0, limit);
}

// The steps' seconds summed, or 0 when the sum is no positive duration.
template <class Step>
float totalSeconds(const std::vector<Step>& steps)
{
    float total = 0.0f;
    for (const Step& step : steps) {
        total += step.sec;
    }
    return marks::positiveSeconds(total);
}

} // namespace

void DrawCursor::load(std::string_view configDirectory, std::string_view configName, std::int32_t width,
                      std::int32_t height)
{
    // Has to be set before readConfig(), because readImage() joins the texture paths onto it.
    configDir_ = marks::trimDataDir(configDirectory);
    configName_ = std::string(configName);
    util::ConfigFile config(configName_);
    // Without a directory the file keeps the bare name it was constructed with.
    if (!configDir_.empty()) {
        config.setPath(marks::joinPath(configDir_, configName_));
    }
    // A failed read is not fatal: the configured members keep the values they had, and the size
    // and the records are still set below.
    if (!config.load()) {
        orlet::OlLogger::debug("Cursor not config.isloaded");
    } else {
        orlet::OlLogger::debug("Cursor config.isloaded");
        readConfig(config);
    }
    screenWidth_ = width;
    screenHeight_ = height;
    // Comes after readConfig(), so the base screen size from the file is already in place, and
    // publish() then sees the images that were read.
    onResolution(width, height);
    publish();
}

void DrawCursor::readConfig(const util::ConfigFile& config)
{
    baseWidth_ = config.getInt(marks::kSection, "base_screen_width", 0);
    baseHeight_ = config.getInt(marks::kSection, "base_screen_height", 0);
    fade_.readConfig(config);
    backAlphaMax_ = config.getFloat(marks::kSection, "back_alpha_max", 0.0f);
    hotspotX_ = config.getInt(marks::kSection, "base_cursor_offset_x", 0);
    hotspotY_ = config.getInt(marks::kSection, "base_cursor_offset_y", 0);
    // Index 0 is the normal mode and index 1 the waiting one; update() picks the entry by mode_. A
    // missing texture key selects image 0, and a missing animation key gives -1, which steps no
    // animation.
    modeSelect_[0] = {config.getInt(marks::kSection, "normal_texture", 0),
                      config.getInt(marks::kSection, "normal_animation", -1)};
    modeSelect_[1] = {config.getInt(marks::kSection, "wait_texture", 0),
                      config.getInt(marks::kSection, "wait_animation", -1)};
    // The images are appended in number order, so the index in images_ matches the number in the
    // file when the list starts empty. The texture indexes of modeSelect_ rely on that.
    const std::int32_t imageCount = readCount(config, "cursor_img_num", kMaxImages);
    for (std::int32_t number = 0; number < imageCount; ++number) {
        readImage(config, number);
    }
    const std::int32_t animationCount = readCount(config, "cursor_anm_num", kMaxAnimations);
    for (std::int32_t number = 0; number < animationCount; ++number) {
        readAnimation(config, number);
    }
}

void DrawCursor::readImage(const util::ConfigFile& config, std::int32_t number)
{
    // For number 2 the keys start with "image2_", as in "image2_offset_x".
    const std::string prefix = "image" + std::to_string(number) + "_";
    const auto integer = [&](const char* suffix) { return config.getInt(marks::kSection, prefix + suffix, 0); };
    const auto real = [&](const char* suffix) { return config.getFloat(marks::kSection, prefix + suffix, 0.0f); };
    CursorImage image;
    image.texturePath = marks::joinPath(configDir_, config.getString(marks::kSection, prefix + "texture", ""));
    image.texture = marks::loadTexture(image.texturePath);
    // Without a texture the other keys are not read, and the image keeps its initial values.
    if (image.texture) {
        image.offsetX = integer("offset_x");
        image.offsetY = integer("offset_y");
        image.baseScale = real("base_scale");
        image.alphaMax = real("alpha_max");
        image.patternBaseScaleX = real("pattern_base_scale_x");
        image.patternBaseScaleY = real("pattern_base_scale_y");
        image.patternSec = marks::positiveSeconds(real("pattern_sec"));
        image.blinkSec = marks::positiveSeconds(real("blink_sec"));
        image.blinkAlphaBegin = real("blink_alpha_begin");
        image.blinkAlphaEnd = real("blink_alpha_end");
        image.width = image.texture->getWidth();
        image.height = image.texture->getHeight();
        // A missing key reads as 0 and so ends up as a scale of 1, as does a negative value.
        if (image.baseScale <= 0.0f) {
            image.baseScale = 1.0f;
        }
        // A value out of range means full opacity and is not cut to the nearest bound: 0, -0.5 and
        // 1.5 all become 1. An image therefore cannot be hidden by setting its maximum to 0.
        if (image.alphaMax <= 0.0f || image.alphaMax > 1.0f) {
            image.alphaMax = 1.0f;
        }
        // The sheet is worked out only for a texture that has an area; otherwise the pattern
        // fields keep their initial values.
        if (image.width != 0 && image.height != 0) {
            const marks::Sheet sheet = marks::makeSheet(image.width, image.height, integer("pattern_width"),
                                                        integer("pattern_height"), integer("patterns"));
            image.patternWidth = sheet.patternWidth;
            image.patternHeight = sheet.patternHeight;
            image.patternsX = sheet.columns;
            image.patternsY = sheet.rows;
            image.patterns = sheet.patternCount;
        }
    }
    // An image without texture still holds its number.
    images_.push_back(std::move(image));
}

void DrawCursor::readAnimation(const util::ConfigFile& config, std::int32_t number)
{
    const std::string prefix = "anim" + std::to_string(number) + "_";
    const auto real = [&](const std::string& key) { return config.getFloat(marks::kSection, key, 0.0f); };
    CursorAnimation animation;
    const std::int32_t moves = readCount(config, prefix + "move_num", kMaxSteps);
    for (std::int32_t k = 0; k < moves; ++k) {
        // The number of the step is nested in the animation's prefix: the second move of animation
        // 0 reads "anim0_move1_sec" and its neighbours.
        const std::string step = prefix + "move" + std::to_string(k) + "_";
        // The x and y of a move are relative to the end of the move before it; stepAnimation()
        // adds them up. A missing type is passed on as -1.
        animation.moves.push_back({marks::positiveSeconds(real(step + "sec")), real(step + "x"), real(step + "y"),
                                   config.getInt(marks::kSection, step + "type", -1)});
    }
    const std::int32_t rotations = readCount(config, prefix + "rotate_num", kMaxSteps);
    for (std::int32_t k = 0; k < rotations; ++k) {
        const std::string step = prefix + "rotate" + std::to_string(k) + "_";
        animation.rotations.push_back(
            {marks::positiveSeconds(real(step + "sec")), config.getBool(marks::kSection, step + "inverse", false)});
    }
    const std::int32_t scales = readCount(config, prefix + "scale_num", kMaxSteps);
    for (std::int32_t k = 0; k < scales; ++k) {
        const std::string step = prefix + "scale" + std::to_string(k) + "_";
        animation.scales.push_back({marks::positiveSeconds(real(step + "sec")), real(step + "scale")});
    }
    // A list that takes no time is dropped.
    animation.totalMoveSec = totalSeconds(animation.moves);
    // stepAnimation() uses this total as its period whenever the list has moves, so a list with a
    // total of 0 must not remain. Only the sum counts: moves of 0 and 0.5 seconds are both kept.
    if (animation.totalMoveSec == 0.0f) {
        animation.moves.clear();
    }
    animation.totalRotationSec = totalSeconds(animation.rotations);
    // A first turn of 0 seconds can stay in the list when a later one takes time; stepAnimation()
    // checks the first entry itself.
    if (animation.totalRotationSec == 0.0f) {
        animation.rotations.clear();
    }
    animation.totalScaleSec = totalSeconds(animation.scales);
    if (animation.totalScaleSec == 0.0f) {
        animation.scales.clear();
    }
    // Appended even when its lists are empty, so that the animations after it keep the numbers
    // modeSelect_ uses.
    animations_.push_back(std::move(animation));
}

// Sets the built-in cursor without a configuration file. It expects an empty images_: both modes
// select image 0, while the default image is appended to the list.
void DrawCursor::applyDefaults()
{
    baseWidth_ = 1280;
    baseHeight_ = 720;
    backAlphaMax_ = 0.0f;
    // The fade-in time and its delay are passed back as they stand; only the other two timings
    // change.
    fade_.setTimings(fade_.fadeInSec(), 0.2f, fade_.fadeInDelaySec(), 0.1f);
    fade_.setFadeInComplete(false);
    hotspotX_ = 16;
    hotspotY_ = -8;
    modeSelect_[0] = {0, -1};
    // Only the image is set here; the animation index of this mode keeps its value.
    modeSelect_[1].image = 0;
    CursorImage image;
    image.texturePath = marks::joinPath(configDir_, kDefaultImage);
    image.texture = marks::loadTexture(image.texturePath);
    // Without the texture neither the image nor the animation is added, but the base size, the
    // fade, the hotspot and the modes set above remain.
    if (!image.texture) {
        return;
    }
    image.offsetX = -22;
    image.offsetY = 8;
    image.width = image.texture->getWidth();
    image.height = image.texture->getHeight();
    image.patternWidth = image.width;
    image.patternHeight = image.height;
    // A single cell covers the whole texture, so the pattern index can only wrap back to 0.
    image.patternsX = 1;
    image.patternsY = 1;
    image.patterns = 1;
    images_.push_back(std::move(image));
    CursorAnimation swing;
    // Moves 12 along x in half a second and back in the next, so each cycle ends at offset 0. The
    // total is given by hand because only readAnimation() sums it.
    swing.moves = {{0.5f, 12.0f, 0.0f, 2}, {0.5f, -12.0f, 0.0f, 1}};
    swing.totalMoveSec = 1.0f;
    animations_.push_back(std::move(swing));
    publish();
}

} // namespace dravel::fw::frame
