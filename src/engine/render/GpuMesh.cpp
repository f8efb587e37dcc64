/*
 * Holds one mesh on the GPU as a vertex array with its own vertex and index buffers, and draws it
 * many times in one call. The constructor records the vertex layout once, and Upload refills the
 * buffers and recomputes the index count, bounds and normals flag. Per-instance data lives in a
 * buffer the caller supplies, so BindInstances must come before DrawInstanced, which relies on the
 * vertex array left bound.
 */
#include "engine/render/GpuMesh.h"

#include <epoxy/gl.h>

#include "engine/render/Mesh.h"

namespace engine {
namespace {

static_assert(sizeof(GpuVertex) == 12 * sizeof(float), "vertices are read without padding");
static_assert(sizeof(GpuInstance) == 24 * sizeof(float), "instances are read without padding");

const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

}  // namespace

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &_vao);
    glGenBuffers(1, &_vbo);
    glGenBuffers(1, &_ibo);
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    const GLsizei stride = sizeof(GpuVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, Offset(offsetof(GpuVertex, uv)));
    // Divisor 1 advances these six attributes once per instance instead of per vertex. Their
    // pointers wait for BindInstances, since buffer and offset can differ per draw.
    for (GLuint a = 4; a <= 9; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribDivisor(a, 1);
    }
    // The vertex array remembers this binding, so Upload and DrawInstanced reach the index buffer
    // without binding it again.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _ibo);
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteVertexArrays(1, &_vao);
    glDeleteBuffers(1, &_vbo);
    glDeleteBuffers(1, &_ibo);
}

std::vector<GpuVertex> GpuMesh::Vertices(const Mesh& mesh) {
    const size_t n = mesh.positions.size();
    std::vector<GpuVertex> out(n);
    for (size_t i = 0; i < n; ++i) {
        out[i].position = mesh.positions[i];
        // An attribute array whose length differs from the positions is ignored whole. The zero
        // normal used instead makes Upload clear _normals.
        out[i].normal = mesh.normals.size() == n ? mesh.normals[i] : vec3(0.0f);
        out[i].color = mesh.colors.size() == n ? mesh.colors[i] : vec4(1.0f);
        out[i].uv = mesh.uvs.size() == n ? mesh.uvs[i] : vec2(0.0f);
    }
    return out;
}

void GpuMesh::Upload(const std::vector<GpuVertex>& vertices, const std::vector<uint32_t>& indices, bool stream) {
    const GLenum usage = stream ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, _vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)), vertices.data(), usage);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 usage);
    glBindVertexArray(0);
    _indexCount = static_cast<int>(indices.size());
    // Compares squared length, so one normal shorter than about 1e-6 clears the flag; an empty
    // mesh sets it.
    _normals = std::all_of(vertices.begin(), vertices.end(),
                           [](const GpuVertex& v) { return glm::dot(v.normal, v.normal) > 1e-12f; });
    if (vertices.empty()) {
        _bounds = Bounds();
    } else {
        vec3 lo = vertices[0].position, hi = lo;
        for (const GpuVertex& v : vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        _bounds = Bounds::MinMax(lo, hi);
    }
}

void GpuMesh::BindInstances(uint32_t buffer, size_t byteOffset) const {
    glBindVertexArray(_vao);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const GLsizei stride = sizeof(GpuInstance);
    // A matrix attribute takes four vec4 slots, 16 bytes apart: with byteOffset 96, the second
    // instance, the columns start at 96, 112, 128 and 144.
    for (GLuint c = 0; c < 4; ++c)
        glVertexAttribPointer(4 + c, 4, GL_FLOAT, GL_FALSE, stride, Offset(byteOffset + c * sizeof(vec4)));
    glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, stride, Offset(byteOffset + offsetof(GpuInstance, color)));
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride, Offset(byteOffset + offsetof(GpuInstance, params)));
}

void GpuMesh::DrawInstanced(int instances) const {
    glDrawElementsInstanced(GL_TRIANGLES, _indexCount, GL_UNSIGNED_INT, nullptr, instances);
}

}  // namespace engine
