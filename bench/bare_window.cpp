// The floor under the game's memory: a window as the game opens it (GLFW, a GL ES 3.0 context, GLX
// first and EGL when GLX has none, 24-bit depth) and a sound device with its context, cleared and shown
// for a few seconds and nothing else. scripts/bench-frontend prints its peak beside the game's; the
// difference is what the game itself costs on that driver.
//   bare_window [SECONDS] [WIDTH HEIGHT]
#include <AL/al.h>
#include <AL/alc.h>
#include <GLES3/gl3.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const int width = argc > 3 ? std::atoi(argv[2]) : 1280, height = argc > 3 ? std::atoi(argv[3]) : 720;
  if (!glfwInit()) {
    std::fprintf(stderr, "bare_window: no display\n");
    return 1;
  }
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 24);
  GLFWwindow* w = glfwCreateWindow(width, height, "bare window", nullptr, nullptr);
  if (!w) {
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    w = glfwCreateWindow(width, height, "bare window", nullptr, nullptr);
  }
  if (!w) {
    std::fprintf(stderr, "bare_window: no OpenGL ES 3.0 window\n");
    return 1;
  }
  glfwMakeContextCurrent(w);
  glfwSwapInterval(0);
  ALCdevice* dev = alcOpenDevice(nullptr);
  ALCcontext* ctx = dev ? alcCreateContext(dev, nullptr) : nullptr;
  if (ctx) alcMakeContextCurrent(ctx);
  long frames = 0;
  const double t0 = glfwGetTime();
  while (glfwGetTime() - t0 < seconds && !glfwWindowShouldClose(w)) {
    glfwPollEvents();
    glClearColor(0.2f, 0.3f, 0.4f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(w);
    ++frames;
  }
  std::printf("bare window: %ld frames, sound %s\n", frames, ctx ? "open" : "none");
  if (ctx) {
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(ctx);
  }
  if (dev) alcCloseDevice(dev);
  glfwDestroyWindow(w);
  glfwTerminate();
  return 0;
}
