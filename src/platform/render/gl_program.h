// Shader programs from GLSL sources, shared by the 3D and the UI renderers.
#pragma once

#include <string>

#include <GLES3/gl3.h>

namespace render {

/// Compiles and links a vertex and a fragment shader; 0 with the driver's log in `error` when either fails.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace render
