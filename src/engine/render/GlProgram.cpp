/*
 * Compiles a vertex and a fragment stage, links them, and sets uniforms by name through a small
 * cache of locations. The constructor either ends with a linked program or deletes the GL objects
 * it made and throws, so callers never hold a half-built one. Set writes to whichever program is
 * bound, so Use has to come first.
 */
#include "engine/render/GlProgram.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Error.h"

namespace engine {
namespace {

std::string ShaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The reported length counts the closing zero and is 0 when there is no log. At least one byte
    // is kept, and returning through c_str() drops the padding.
    std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    return log.c_str();
}

GLuint CompileStage(const std::string& program, GLenum stage, const std::string& source) {
    const GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        const std::string log = ShaderLog(shader);
        glDeleteShader(shader);
        throw Error("shader '" + program + "': the " + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                    " stage does not compile: " + log);
    }
    return shader;
}

}  // namespace

GlProgram::GlProgram(std::string name, const std::string& vertexSource, const std::string& fragmentSource)
    : _name(std::move(name)) {
    const GLuint vs = CompileStage(_name, GL_VERTEX_SHADER, vertexSource);
    GLuint fs = 0;
    try {
        fs = CompileStage(_name, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the first stage has to be
        // deleted here.
        glDeleteShader(vs);
        throw;
    }
    _id = glCreateProgram();
    glAttachShader(_id, vs);
    glAttachShader(_id, fs);
    glLinkProgram(_id);
    // Shaders still attached are only marked for deletion and go when the program does.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_id, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        GLint length = 0;
        glGetProgramiv(_id, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(_id, length, nullptr, log.data());
        glDeleteProgram(_id);
        throw Error("shader '" + _name + "' does not link: " + log.c_str());
    }
}

GlProgram::~GlProgram() {
    if (_id) glDeleteProgram(_id);
}

void GlProgram::Use() const { glUseProgram(_id); }

int GlProgram::Location(const char* uniform) {
    for (const auto& [name, location] : _locations)
        if (name == uniform) return location;
    const int location = glGetUniformLocation(_id, uniform);
    // A -1 is cached too, so an unused uniform costs one GL lookup; GL ignores writes to location
    // -1.
    _locations.emplace_back(uniform, location);
    return location;
}

void GlProgram::Set(const char* u, int v) { glUniform1i(Location(u), v); }
void GlProgram::Set(const char* u, float v) { glUniform1f(Location(u), v); }
void GlProgram::Set(const char* u, const vec2& v) { glUniform2fv(Location(u), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* u, const vec3& v) { glUniform3fv(Location(u), 1, glm::value_ptr(v)); }
void GlProgram::Set(const char* u, const vec4& v) { glUniform4fv(Location(u), 1, glm::value_ptr(v)); }
// GLM stores matrices by column, as GL reads them, hence no transpose.
void GlProgram::Set(const char* u, const mat4& v) { glUniformMatrix4fv(Location(u), 1, GL_FALSE, glm::value_ptr(v)); }

}  // namespace engine
