#pragma once
// The renderer's face that the resource loader needs: dropping cached
// decoded images and finishing GPU work when a pixel buffer cannot be had.
//
// Stand-in: the scenario renderer owns RendererGL; its real class plugs in
// here with the same calls.
namespace mirel::app::krkrz {

class RendererGL {
public:
    // Clears the loader's image cache and, on a thread marked for GL, runs
    // glFlush and glFinish.
    static void clearImageCacheAndFinish();

    // Marks or unmarks the calling thread as the one holding the GL context.
    static void setGlThread(bool isGlThread);
    static bool isGlThread();
};

} // namespace mirel::app::krkrz
