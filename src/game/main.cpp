// Process entry of the player.
//
// Until the engine's root frame and main loop exist, this opens the game's
// window, clears it to the title colour each frame and returns when the
// window is closed. The host's process entry replaces this file's body.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>

namespace {

void reportGlfwError(int code, const char* description)
{
    std::fprintf(stderr, "GLFW error %d: %s\n", code, description);
}

} // namespace

int main()
{
    glfwSetErrorCallback(reportGlfwError);
    if (!glfwInit()) {
        return 1;
    }
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
    GLFWwindow* window = glfwCreateWindow(1280, 720, "MirelVantor", nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        return 1;
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);

    while (!glfwWindowShouldClose(window)) {
        int width = 0;
        int height = 0;
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.08f, 0.10f, 0.16f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glfwSwapBuffers(window);
        glfwWaitEventsTimeout(1.0 / 60.0);
    }

    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
