#pragma once
// The falling-petal effect: 17 sprite layers that fall, sway sideways and
// flip through the frames of their strip, restarting at the top when they
// leave the bottom of the 800 x 600 virtual screen. Driven once a frame
// from the Kag module; it moves the petal layers and draws nothing itself.
// Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mirel::app::krkrz {

class KAGLayer;
struct KagExecContext;

// One sprite kind: its strip picture and frame count (the second number of
// the game's table is carried along unread).
struct KagPetalKind {
    std::string storage;
    std::int32_t frames = 0;
    std::int32_t unused = 0;
};

class KagPetal {
public:
    KagPetal(const KagPetalKind& kind, std::int32_t index, std::shared_ptr<KAGLayer> source);

    // Gives the petal a layer when it has none: with `keepFore` a layer on
    // the fore page counts; a new one is made invisible on the back page.
    void attachLayer(bool keepFore);
    // One frame of `seconds` with the effect's opacity (0 to 1); only a
    // petal whose layer is on the fore page moves.
    void update(float seconds, float opacity);

    const std::string& layerName() const { return name_; }
    float x() const { return x_; }
    float y() const { return y_; }
    float startY() const { return starty_; }
    float vy() const { return vy_; }
    std::int32_t order() const { return order_; }
    std::int32_t frame() const { return frame_; }
    const KagPetalKind& kind() const { return kind_; }

private:
    friend class KagPetalPlugin;

    KagPetalKind kind_;
    std::string name_;
    std::shared_ptr<KAGLayer> source_;
    std::int32_t frame_ = 0;
    float frametimer_ = 0.0f;
    float x_ = 0.0f;
    float y_ = 0.0f;
    float starty_ = 0.0f;
    float vx_ = 0.0f;
    float vy_ = 0.0f;
    float ax_ = 0.0f;
    std::int32_t order_ = 0;
};

class KagPetalPlugin : public std::enable_shared_from_this<KagPetalPlugin> {
public:
    static constexpr std::int32_t kPetalCount = 17;

    // The kinds of the game's petal chip table.
    KagPetalPlugin();
    explicit KagPetalPlugin(std::vector<KagPetalKind> kinds);
    // Ends the effect: the frame hook stops, the source layers and every
    // "petal_" layer leave the stage.
    ~KagPetalPlugin();
    KagPetalPlugin(const KagPetalPlugin&) = delete;
    KagPetalPlugin& operator=(const KagPetalPlugin&) = delete;

    // Starts at most one source load per call; true once every kind's
    // picture is there. While waiting the context is not charged.
    bool loadSources(KagExecContext* context);
    // Appends 17 petals and installs the per-frame update.
    void spawnPetals();
    // One frame of `seconds`: the opacity eases toward its target at 5 per
    // second, then every petal moves.
    void update(float seconds);

    void setTargetOpacity(float target) { target_ = target; }
    // Every petal without a layer on either page gets a new one.
    void reattachPetals();

    float opacity() const { return opacity_; }
    const std::vector<std::shared_ptr<KagPetal>>& petals() const { return petals_; }

private:
    std::vector<KagPetalKind> kinds_;
    std::vector<std::shared_ptr<KagPetal>> petals_;
    std::vector<std::shared_ptr<KAGLayer>> sources_;
    float opacity_ = 1.0f;
    float target_ = 1.0f;
};

// Removes every layer whose name begins with "petal_".
void removePetalLayers();

} // namespace mirel::app::krkrz
