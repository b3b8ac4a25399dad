/*
 * Turns two GLSL sources into a linked program. Each stage is compiled by the helper, and a
 * failure at any step deletes what was made so far, leaves the driver's log in error and yields 0,
 * which GL never uses for a real shader or program.
 */
#include "platform/render/gl_program.h"

namespace render {

namespace {

GLuint compile(GLenum kind, const char* src, std::string& error) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader does not compile: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

GLuint buildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
  const GLuint v = compile(GL_VERTEX_SHADER, vertexSource, error);
  if (!v) return 0;
  const GLuint f = compile(GL_FRAGMENT_SHADER, fragmentSource, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  const GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Attached shaders are only marked here; GL frees them when the program is deleted.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shaders do not link: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

}  // namespace render
