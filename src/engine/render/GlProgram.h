#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

// One linked GLSL program and its uniform locations. Needs a current GL context; throws engine::Error
// with the compiler's log, naming the program, when a stage does not compile or link.
class GlProgram {
public:
    GlProgram(std::string name, const std::string& vertexSource, const std::string& fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    const std::string& name() const { return _name; }
    uint32_t id() const { return _id; }
    void Use() const;

    // -1 for a uniform the program does not use; looked up once per name.
    int Location(const char* uniform);
    void Set(const char* uniform, int v);
    void Set(const char* uniform, float v);
    void Set(const char* uniform, const vec2& v);
    void Set(const char* uniform, const vec3& v);
    void Set(const char* uniform, const vec4& v);
    void Set(const char* uniform, const mat4& v);

private:
    std::string _name;
    uint32_t _id = 0;
    std::vector<std::pair<std::string, int>> _locations;
};

}  // namespace engine
