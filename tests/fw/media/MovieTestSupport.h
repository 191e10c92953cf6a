#pragma once
// Shared by the movie suites: movies written by mkogv, file tables that
// count every call (over the disk or over bytes in memory), a listener that
// records what it is given, and a GL fixture that owns the movie manager.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Fixtures.h"
#include "GlTestFixture.h"
#include "dravel/fw/media/MovieManager.h"

namespace tvn::movie::test {

// mkogv's test pattern (tools/mkogv/TestPattern.h): four flat quadrants and a
// dark bar, 16 pixels wide, that moves 8 pixels a frame to the right across
// the middle eighth of the rows.
struct Rgb {
    int r;
    int g;
    int b;
};
inline constexpr Rgb kTopLeft{200, 40, 40};
inline constexpr Rgb kTopRight{40, 200, 40};
inline constexpr Rgb kBottomLeft{40, 40, 200};
inline constexpr Rgb kBottomRight{220, 220, 220};
inline constexpr int kBarStep = 8;

inline Rgb pixelAt(const std::uint8_t* rgba, int width, int x, int y)
{
    const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
    return {p[0], p[1], p[2]};
}

// Within what the lossy codec keeps of a flat area.
inline ::testing::AssertionResult near(Rgb actual, Rgb expected)
{
    constexpr int kTolerance = 20;
    if (std::abs(actual.r - expected.r) <= kTolerance && std::abs(actual.g - expected.g) <= kTolerance &&
        std::abs(actual.b - expected.b) <= kTolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << actual.r << ", " << actual.g << ", " << actual.b << ") is not near ("
                                         << expected.r << ", " << expected.g << ", " << expected.b << ")";
}

// Leftmost dark column of a row in the bar's band, -1 when there is none.
inline int barColumn(const std::uint8_t* rgba, int width, int height)
{
    const int row = height * 7 / 16 + 2;
    for (int x = 0; x < width; ++x) {
        const Rgb c = pixelAt(rgba, width, x, row);
        if (std::max({c.r, c.g, c.b}) < 100) {
            return x;
        }
    }
    return -1;
}

// Calls `step` until it returns true, sleeping 1 ms between calls so that a
// movie's decode thread gets ahead; false after 30 s.
template <class Step>
bool waitUntil(Step step)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!step()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Runs mkogv; its exit code.
inline int runMkogv(const std::string& out, std::vector<std::string> arguments = {})
{
    arguments.insert(arguments.begin(), out);
    return dravel::test::runTool("mkogv", arguments);
}

// Every call made through the tables below since the last reset.
struct FileCalls {
    std::atomic<int> opens{0};
    std::atomic<int> reads{0};
    std::atomic<int> seeks{0};
    std::atomic<int> closes{0};
    std::atomic<int> tells{0};
    std::atomic<long long> bytesRead{0};
    // Written by open, which the library calls on the main thread.
    std::vector<std::string> paths;
    // The memory table's one file.
    std::string memoryPath;
    std::string memoryBytes;
};

inline FileCalls& fileCalls()
{
    static FileCalls calls;
    return calls;
}

inline void resetFileCalls(std::string memoryPath = {}, std::string memoryBytes = {})
{
    FileCalls& calls = fileCalls();
    calls.opens = calls.reads = calls.seeks = calls.closes = calls.tells = 0;
    calls.bytesRead = 0;
    calls.paths.clear();
    calls.memoryPath = std::move(memoryPath);
    calls.memoryBytes = std::move(memoryBytes);
}

// Files on disk through POSIX calls; a handle is the descriptor + 1.
inline MovieFileCallbacks diskTable()
{
    MovieFileCallbacks table;
    table.read = [](void* buffer, std::size_t size, std::size_t count, std::intptr_t handle) -> std::int64_t {
        ++fileCalls().reads;
        const ssize_t got = ::read(static_cast<int>(handle - 1), buffer, size * count);
        fileCalls().bytesRead += std::max<ssize_t>(got, 0);
        return got;
    };
    table.seek = [](std::intptr_t handle, std::int32_t offset, std::int32_t origin) -> std::int64_t {
        ++fileCalls().seeks;
        return ::lseek(static_cast<int>(handle - 1), offset, origin);
    };
    table.open = [](const char* path) -> std::intptr_t {
        ++fileCalls().opens;
        fileCalls().paths.emplace_back(path);
        const int descriptor = ::open(path, O_RDONLY | O_CLOEXEC);
        return descriptor < 0 ? 0 : descriptor + 1;
    };
    table.close = [](std::intptr_t handle) -> std::int32_t {
        ++fileCalls().closes;
        ::close(static_cast<int>(handle - 1));
        return 0;
    };
    table.tell = [](std::intptr_t handle) -> std::int64_t {
        ++fileCalls().tells;
        return ::lseek(static_cast<int>(handle - 1), 0, SEEK_CUR);
    };
    return table;
}

// fileCalls().memoryBytes under the name fileCalls().memoryPath and no
// other; the handle is the read position + 1.
inline MovieFileCallbacks memoryTable()
{
    MovieFileCallbacks table;
    table.read = [](void* buffer, std::size_t size, std::size_t count, std::intptr_t handle) -> std::int64_t {
        ++fileCalls().reads;
        const std::string& bytes = fileCalls().memoryBytes;
        auto* position = reinterpret_cast<std::size_t*>(handle);
        const std::size_t got = std::min(size * count, bytes.size() - *position);
        std::memcpy(buffer, bytes.data() + *position, got);
        *position += got;
        fileCalls().bytesRead += static_cast<long long>(got);
        return static_cast<std::int64_t>(got);
    };
    table.seek = [](std::intptr_t, std::int32_t, std::int32_t) -> std::int64_t {
        ++fileCalls().seeks;
        return -1;
    };
    table.open = [](const char* path) -> std::intptr_t {
        ++fileCalls().opens;
        fileCalls().paths.emplace_back(path);
        return path == fileCalls().memoryPath ? reinterpret_cast<std::intptr_t>(new std::size_t(0)) : 0;
    };
    table.close = [](std::intptr_t handle) -> std::int32_t {
        ++fileCalls().closes;
        delete reinterpret_cast<std::size_t*>(handle);
        return 0;
    };
    table.tell = [](std::intptr_t handle) -> std::int64_t {
        ++fileCalls().tells;
        return static_cast<std::int64_t>(*reinterpret_cast<std::size_t*>(handle));
    };
    return table;
}

// Records every picture delivered, with the movie's clock at that moment.
class RecordingListener : public IMovieClipListener {
public:
    struct Call {
        int pixelType;
        int width;
        int height;
        float time;
        int barColumn;
        Rgb topLeft;
    };

    explicit RecordingListener(Movie* const& movie) : movie_(movie) {}

    void onMoviePicture(int pixelType, const std::uint8_t* pixels, int width, int height) override
    {
        calls.push_back({pixelType, width, height, movie_->currentTime(), barColumn(pixels, width, height),
                         pixelAt(pixels, width, width / 4, height / 4)});
    }

    std::vector<Call> calls;

private:
    Movie* const& movie_;
};

class MovieFixture : public dravel::test::GlTestFixture {
protected:
    void SetUp() override
    {
        GlTestFixture::SetUp();
        ASSERT_FALSE(HasFatalFailure());
        resetFileCalls();
        movies_ = MovieManager::createInstance();
    }

    void TearDown() override
    {
        // The textures go while the GL context is still there.
        MovieManager::releaseInstance();
        GlTestFixture::TearDown();
    }

    // Updates in steps of `dt` until `done()` holds; a step in which the
    // clock waited for the decoder sleeps 1 ms. False after 30 s.
    template <class Done>
    bool updateUntil(Done done, float dt = 1.0f / 60.0f)
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            const float before = movie_->currentTime();
            movies_->update(dt);
            if (movie_->currentTime() == before) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        return true;
    }

    // The texture's pixels, row 0 first, RGBA.
    std::vector<std::uint8_t> readTexture() const
    {
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(movie_->textureWidth()) * movie_->textureHeight() *
                                         4);
        glBindTexture(GL_TEXTURE_2D, movie_->textureName());
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        glBindTexture(GL_TEXTURE_2D, 0);
        return pixels;
    }

    MovieManager* movies_ = nullptr;
    Movie* movie_ = nullptr;
};

} // namespace tvn::movie::test
