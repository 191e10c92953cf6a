#pragma once
// The KAG benchmarks' baseline: the least a renderer of textured quads asks
// of GL for the draws a pass makes, written straight against the null
// backend (calls not recorded, no state record in between). Per pass: one
// useProgram, one bindBuffer, the attribute set-up and the blend state; per
// draw: one bindTexture only when the picture changes, the uniform updates
// whose values change (the model-view, a position of its own per draw) and
// one drawArrays, which reads the vertices as a driver does.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "game/app/krkrz/Renderer/MeshVertex.h"
#include "game/app/krkrz/Renderer/NullGlBackend.h"

namespace dravel::bench {

// One draw of a pass: the pictures on units 0 and 1 (0 for none) and the
// vertex count.
struct BaselineDraw {
    std::array<std::uint32_t, 2> pictures{};
    std::int32_t count = 4;
};

// The draws the null backend recorded, in order.
inline std::vector<BaselineDraw> recordedDraws(const mirel::app::krkrz::NullGlBackend& gl)
{
    std::vector<BaselineDraw> draws;
    for (const auto& draw : gl.draws()) {
        draws.push_back({draw.textures, draw.count});
    }
    return draws;
}

class MinimalRenderer {
public:
    // `program` is a linked program of the null backend.
    MinimalRenderer(std::uint32_t program, std::vector<BaselineDraw> draws)
        : gl_(mirel::app::krkrz::NullGlBackend::instance()), program_(program), draws_(std::move(draws))
    {
        std::int32_t most = 4;
        for (const BaselineDraw& draw : draws_) {
            most = std::max(most, draw.count);
        }
        vertices_.resize(static_cast<std::size_t>(most));
        modelView_ = gl_.getUniformLocation(program_, "uModelView");
        matrices_.resize(draws_.size());
        for (std::size_t i = 0; i < matrices_.size(); ++i) {
            matrices_[i] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
            matrices_[i][12] = 0.01f * static_cast<float>(i);
        }
    }

    void runPass()
    {
        constexpr std::int32_t kStride = sizeof(mirel::app::krkrz::MeshVertex);
        const mirel::app::krkrz::MeshVertex& first = vertices_.front();
        gl_.doUseProgram(program_);
        gl_.doBindBuffer(kArrayBuffer, 0);
        gl_.doEnableVertexAttribArray(0);
        gl_.doVertexAttribPointer(0, 4, kFloat, false, kStride, &first.x);
        gl_.doEnableVertexAttribArray(1);
        gl_.doVertexAttribPointer(1, 2, kFloat, false, kStride, &first.u);
        gl_.doEnableVertexAttribArray(2);
        gl_.doVertexAttribPointer(2, 4, kUnsignedByte, true, kStride, &first.color);
        gl_.doEnable(kBlend);
        gl_.doBlendEquation(kFuncAdd);
        gl_.doBlendFuncSeparate(kSrcAlpha, kOneMinusSrcAlpha, kSrcAlpha, kOne);
        for (std::size_t i = 0; i < draws_.size(); ++i) {
            const BaselineDraw& draw = draws_[i];
            for (std::size_t unit = 0; unit < draw.pictures.size(); ++unit) {
                if (draw.pictures[unit] != 0 && draw.pictures[unit] != bound_[unit]) {
                    gl_.doBindTexture(kTexture2D, draw.pictures[unit]);
                    bound_[unit] = draw.pictures[unit];
                }
            }
            if (matrices_[i] != lastMatrix_) {
                gl_.doUniformMatrix4fv(modelView_, matrices_[i].data());
                lastMatrix_ = matrices_[i];
            }
            gl_.doDrawArrays(kTriangleStrip, 0, draw.count);
        }
    }

private:
    static constexpr std::uint32_t kArrayBuffer = 0x8892;
    static constexpr std::uint32_t kFloat = 0x1406;
    static constexpr std::uint32_t kUnsignedByte = 0x1401;
    static constexpr std::uint32_t kBlend = 0x0BE2;
    static constexpr std::uint32_t kFuncAdd = 0x8006;
    static constexpr std::uint32_t kSrcAlpha = 0x0302;
    static constexpr std::uint32_t kOneMinusSrcAlpha = 0x0303;
    static constexpr std::uint32_t kOne = 1;
    static constexpr std::uint32_t kTexture2D = 0x0DE1;
    static constexpr std::uint32_t kTriangleStrip = 0x0005;

    mirel::app::krkrz::NullGlBackend& gl_;
    std::uint32_t program_;
    std::vector<BaselineDraw> draws_;
    std::vector<mirel::app::krkrz::MeshVertex> vertices_;
    std::int32_t modelView_ = -1;
    std::vector<std::array<float, 16>> matrices_;
    std::array<float, 16> lastMatrix_{};
    std::array<std::uint32_t, 2> bound_{};
};

// The calls of `work` that reach the null backend.
template <typename Work>
std::size_t backendCallsOf(Work&& work)
{
    const std::size_t before = mirel::app::krkrz::NullGlBackend::instance().callCount();
    work();
    return mirel::app::krkrz::NullGlBackend::instance().callCount() - before;
}

// `work` over the baseline's `baseline`, side by side in turns of `repeats`
// runs each: the fastest turn of each, as other work on the machine only
// ever adds time.
template <typename Work, typename Baseline>
double timeRatio(int repeats, Work&& work, Baseline&& baseline)
{
    using Clock = std::chrono::steady_clock;
    const auto secondsOf = [repeats](auto& run) {
        const auto start = Clock::now();
        for (int n = 0; n < repeats; ++n) {
            run();
            benchmark::ClobberMemory();
        }
        return std::chrono::duration<double>(Clock::now() - start).count();
    };
    constexpr int kTurns = 11;
    double workSeconds = 1e9;
    double baselineSeconds = 1e9;
    for (int i = 0; i < kTurns; ++i) {
        workSeconds = std::min(workSeconds, secondsOf(work));
        baselineSeconds = std::min(baselineSeconds, secondsOf(baseline));
    }
    return workSeconds / baselineSeconds;
}

} // namespace dravel::bench
