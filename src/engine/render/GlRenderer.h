#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"
#include "engine/render/FrameTarget.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/GpuMeshCache.h"
#include "engine/render/GpuTextures.h"
#include "engine/render/Material.h"
#include "engine/render/RenderStats.h"
#include "engine/render/Shaders.h"
#include "engine/render/ShadowMap.h"

namespace engine {

class Camera;
class GlProgram;
class Light;
class PostProcessPass;
class TrailRenderer;

// The OpenGL back end: draws every enabled camera of the running scenes, in ascending depth, into the
// window or into its render texture.
//   in:  the scenes' cameras, the first directional light, mesh and trail renderers, post-processing
//        volumes; a current GL 3.3 core or GLES 3.0 context.
//   out: the frame in the window's framebuffer (the UI painter draws over it); stats().
// One frame, in order:
//   1  gather      enabled renderers with their GPU meshes, world matrices and instance data
//   2  shadows     the light's depth pass, fitted to what the main camera sees
//   3  cameras     per camera: clear, opaque batches (one instanced draw per mesh and shader kind),
//                  trails, then transparent ones back to front; after the main camera, its post-processing
//   4  present     the screen canvas resolved into the window (none when the cameras or the view's
//                  post-processing drew there), then flushed to the GPU before the UI is painted
// What it renders at each quality level is RenderQuality's.
class GlRenderer {
public:
    struct Settings {
        // In linear light: a face the sun does not reach shows its colour at about (ambient)^(1/2.2).
        vec3 skyAmbient{0.34f, 0.36f, 0.40f};     // light from above on faces turned away from the sun
        vec3 groundAmbient{0.20f, 0.19f, 0.18f};  // and from below
        float sunScale = 0.80f;                   // the light's colour and intensity are scaled by this
        vec3 dissolveEdgeColor{1.6f, 0.75f, 0.25f};
        float dissolveNoiseScale = 24.0f;                 // noise cells per object unit, unless "_DissolveScale" says
        int msaaSamples = -1;                             // screen multisampling; -1: from the quality level
        int shadowMapSize = -1;                           // texels (half for soft shadows), 0 none; -1: the level's
        vec4 emptyScreenColor{0.1f, 0.12f, 0.16f, 1.0f};  // where no camera draws
    };

    GlRenderer();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Renders one frame into the window's framebuffer of width x height pixels.
    void Render(int width, int height);

    const RenderStats& stats() const { return _stats; }
    // The last frame's screen picture, RGBA8 rows from the bottom up: the canvas's, or the window's as it
    // was drawn into (then before the buffers swap, and with whatever the UI painted over it).
    std::vector<uint8_t> ReadScreen() const { return _frame.ReadResolved(); }
    GpuTextures& textures() { return _textures; }
    GpuMeshCache& meshes() { return _meshes; }
    GlslDialect dialect() const { return _dialect; }

    Settings settings;

private:
    struct Item {
        GpuMesh* mesh;
        GpuMesh* lowDetail;  // null: none
        float lowDetailBelow;
        ShaderKind kind;
        uint32_t texture;
        int layer;
        bool castShadows;
        Bounds bounds;
        GpuInstance instance;
    };
    struct Batch {
        GpuMesh* mesh;
        ShaderKind kind;
        uint32_t texture;
        size_t first;  // into the pass's instances
        int count;
    };

    void Gather();
    // The mesh `camera` draws of the item: its low detail where it spans too few pixels there.
    static GpuMesh* MeshFor(const Item& item, const Camera& camera);
    void ShadowPass(const Camera* view, int size);
    void CameraPass(Camera& camera, int width, int height);
    void DrawBatches(const std::vector<Batch>& batches, const Camera& camera);
    void DrawTrails(const Camera& camera);
    GlProgram& UseSurface(ShaderKind kind, bool textured, bool vertexLight, const Camera& camera);
    void UploadInstances(const std::vector<GpuInstance>& instances);
    // One program per variant, made on first use: the kind, the shadow filter's taps (0: none), a texture,
    // lit once a vertex (only the lit kind).
    GlProgram& Surface(ShaderKind kind, int shadowTaps, bool textured, bool vertexLight = false);
    bool VertexLight(const Batch& b) const;
    GlProgram& Depth(bool dissolve);
    // Whether the quality level at start casts shadows: the variants to make first.
    static bool StartingShadows();
    void MakeCommonPrograms();

    GlslDialect _dialect;
    std::vector<std::pair<int, std::unique_ptr<GlProgram>>> _surface;
    std::array<std::unique_ptr<GlProgram>, 2> _depth;  // plain, dissolving
    std::unique_ptr<PostProcessPass> _post;
    GpuMeshCache _meshes;
    GpuTextures _textures;
    ShadowMap _shadow;
    FrameTarget _frame;
    std::unique_ptr<GpuMesh> _trailMesh;
    uint32_t _instanceBuffer = 0;
    size_t _instanceCapacity = 0;

    // This frame.
    std::vector<Item> _items;
    std::vector<const TrailRenderer*> _trails;
    const Light* _light = nullptr;
    int _shadowTaps = 0;  // 0: no shadows this frame
    ShadowMap::Fit _shadowFit;
    RenderStats _stats;
    uint64_t _frames = 0;
    std::unordered_map<const Camera*, uint64_t> _lastDrawn;  // the frame each texture camera last drew, looked up only
};

}  // namespace engine
