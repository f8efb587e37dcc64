/*
 * Draws one frame of the running scenes: Gather turns renderers into items with their material
 * values and world bounds, ShadowPass draws the shadow map for the main view, CameraPass draws the
 * cameras in ascending depth, and the frame target brings the screen's picture to the window. The
 * passes share one instance buffer, whose contents each upload replaces, and _shadowTaps, which
 * ShadowPass sets and UseSurface reads to choose a program. Surface and Depth compile a program on
 * first request and keep it. Render resets the GL state for the UI at the end.
 */
#include "engine/render/GlRenderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/render/GlProgram.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessPass.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/render/RenderQuality.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace engine {
namespace {

constexpr int kShadowUnit = 1;  // texture unit of the shadow map; unit 0 is the material's texture

const char* KindDefine(ShaderKind kind) {
    switch (kind) {
        case ShaderKind::Lit:
            return "SHADE_LIT";
        case ShaderKind::Unlit:
            return "SHADE_UNLIT";
        case ShaderKind::Selection:
            return "SHADE_SELECTION";
        case ShaderKind::Dissolve:
            return "SHADE_DISSOLVE";
        case ShaderKind::Transparent:
            return "SHADE_TRANSPARENT";
    }
    // Reached only by a value outside the enumerators, which is then shaded as lit.
    return "SHADE_LIT";
}

// The six planes of a view-projection's frustum (Gribb and Hartmann), normals inwards.
struct Frustum {
    std::array<vec4, 6> planes;
    explicit Frustum(const mat4& m) {
        // GLM indexes by column first, so this collects the matrix's rows. A clip-space point is
        // inside when -w <= x <= w; the left half of that is (r3 + r0) · p >= 0, and the other
        // planes follow alike.
        const vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
        const vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
        const vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
        const vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
        planes = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    }
    // Tests the box's corner farthest along each plane's normal: with normal (1, 0, 0), w 2,
    // centre x -3 and extent 2, -3 + 2 + 2 = 1 keeps it. The planes are not normalised, as only
    // the sign counts. A box outside near an edge of the frustum may still pass, which costs a
    // draw but loses nothing.
    bool Overlaps(const Bounds& b) const {
        for (const vec4& p : planes) {
            const vec3 n(p);
            const float reach = glm::dot(glm::abs(n), b.extents);
            if (glm::dot(n, b.center) + p.w + reach < 0.0f) return false;
        }
        return true;
    }
};

// How many pixels across `b` shows on `camera`, about.
float SpanPixels(const Camera& camera, const Bounds& b) {
    // Depth is measured along the view, and PixelsPerUnit holds it at the near plane or beyond.
    // The size is the box's diagonal: extents (3, 4, 0) make 10 units, or 200 pixels at 20 pixels
    // a unit, whichever way the box is turned.
    const float depth = glm::dot(b.center - camera.transform().position(), camera.transform().forward());
    return 2.0f * glm::length(b.extents) * camera.PixelsPerUnit(depth);
}

// Where the shadow of what `b` bounds can fall, about: the box swept along the light down to the floor
// of everything lit, widened by the filter's reach and the receivers' offset (a few texels).
Bounds ShadowVolume(const Bounds& b, const vec3& towards, float floorY, float texelWorld) {
    // The light must point downwards (towards.y < 0), which the caller checks. With the top at 5,
    // the floor at 0 and towards.y = -0.5, the box is carried 10 units along the light, so that
    // its top comes down to the floor.
    const float reach = std::max(b.max().y - floorY, 0.0f) / -towards.y;
    Bounds swept = b;
    swept.Encapsulate(Bounds(b.center + towards * reach, b.size()));
    swept.extents += vec3(8.0f * texelWorld);
    return swept;
}

// Decides which kinds get shadow lookups; a selection or dissolving surface counts as lit.
bool LitKind(ShaderKind kind) { return kind != ShaderKind::Unlit && kind != ShaderKind::Transparent; }

// The scissor box follows the viewport because glClear ignores the viewport: without it, a camera
// with a partial rect would clear the whole target. It acts only while the caller has the scissor
// test enabled.
void SetViewport(const Rect& r) {
    const GLint x = static_cast<GLint>(std::lround(r.x)), y = static_cast<GLint>(std::lround(r.y));
    const GLsizei w = static_cast<GLsizei>(std::lround(r.width)), h = static_cast<GLsizei>(std::lround(r.height));
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
}

}  // namespace

GlRenderer::GlRenderer() {
    _dialect = epoxy_is_desktop_gl() ? GlslDialect::Desktop330 : GlslDialect::Es300;
    // What a first frame draws with at the level set now; the first frame shows sooner without the rest.
    if (StartingShadows()) Depth(false);
    // The arguments have to match what DrawBatches will ask for, an untextured lit batch with
    // vertex light, or the first frame would compile another program anyway.
    Surface(ShaderKind::Lit, StartingShadows() ? 1 : 0, false, true);
    _trailMesh = std::make_unique<GpuMesh>();
    glGenBuffers(1, &_instanceBuffer);
}

GlRenderer::~GlRenderer() {
    if (_instanceBuffer) glDeleteBuffers(1, &_instanceBuffer);
}

bool GlRenderer::StartingShadows() { return RenderQuality::ForLevel(AppServices::qualityLevel()).shadowMapSize > 0; }

void GlRenderer::MakeCommonPrograms() {
    const int taps = StartingShadows() ? 1 : 0;
    for (ShaderKind kind : {ShaderKind::Unlit, ShaderKind::Selection, ShaderKind::Dissolve, ShaderKind::Transparent})
        Surface(kind, taps, false);
    if (taps > 0) Depth(true);
    // A level without post-processing makes its pass only if the level changes.
    if (!_post && RenderQuality::ForLevel(AppServices::qualityLevel()).postProcessing)
        _post = std::make_unique<PostProcessPass>(_dialect);
}

GlProgram& GlRenderer::Surface(ShaderKind kind, int shadowTaps, bool textured, bool vertexLight) {
    // Both options are normalised before the key is made, so that requests differing only in
    // something the kind ignores share one program.
    if (!LitKind(kind)) shadowTaps = 0;
    vertexLight = vertexLight && kind == ShaderKind::Lit;
    // Packs the four choices into one number: kind value 2, one tap, textured, no vertex light
    // gives ((2 * 8 + 1) * 2 + 1) * 2 = 70. Taps must stay below 8, or keys of neighbouring kinds
    // would collide.
    const int key = ((static_cast<int>(kind) * 8 + shadowTaps) * 2 + (textured ? 1 : 0)) * 2 + (vertexLight ? 1 : 0);
    for (const auto& [k, program] : _surface)
        if (k == key) return *program;
    std::vector<std::string> defines{KindDefine(kind), "SHADOW_TAPS " + std::to_string(shadowTaps)};
    if (kind == ShaderKind::Lit || kind == ShaderKind::Dissolve) defines.emplace_back("LINEAR_ALBEDO");
    if (textured) defines.emplace_back("TEXTURED");
    if (vertexLight) defines.emplace_back("VERTEX_LIGHT");
    std::string name = std::string("surface ") + KindDefine(kind) + ", " + std::to_string(shadowTaps) + " shadow taps";
    if (textured) name += ", textured";
    if (vertexLight) name += ", lit per vertex";
    auto program = std::make_unique<GlProgram>(
        name, Shaders::Compose(_dialect, Shaders::Stage::Vertex, Shaders::SurfaceVertex(), defines),
        Shaders::Compose(_dialect, Shaders::Stage::Fragment, Shaders::SurfaceFragment(), defines));
    // Programs live on the heap, so references handed out earlier stay valid when the list grows.
    _surface.emplace_back(key, std::move(program));
    return *_surface.back().second;
}

GlProgram& GlRenderer::Depth(bool dissolve) {
    std::unique_ptr<GlProgram>& program = _depth[dissolve ? 1 : 0];
    if (!program) {
        const std::vector<std::string> defines =
            dissolve ? std::vector<std::string>{"DISSOLVE"} : std::vector<std::string>{};
        program = std::make_unique<GlProgram>(
            dissolve ? "shadow depth, dissolving" : "shadow depth",
            Shaders::Compose(_dialect, Shaders::Stage::Vertex, Shaders::DepthVertex(), defines),
            Shaders::Compose(_dialect, Shaders::Stage::Fragment, Shaders::DepthFragment(), defines));
    }
    return *program;
}

void GlRenderer::Render(int width, int height) {
    _stats = RenderStats{};
    ++_frames;
    // The programs every scene may come to draw with, made together on the second frame rather than
    // one by one mid-match; the rarer ones (another level, hard shadows, textures) on first use.
    if (_frames == 2) MakeCommonPrograms();
    if (_frames % 30 == 0) {
        _meshes.Collect();
        _textures.Collect();
        // Cameras gone since: their address may come back as a new camera's.
        const std::vector<Camera*> live = Camera::allCameras();
        for (auto it = _lastDrawn.begin(); it != _lastDrawn.end();)
            it = std::find(live.begin(), live.end(), it->first) == live.end() ? _lastDrawn.erase(it) : std::next(it);
    }

    // 1. Gather.
    Gather();
    const std::vector<Camera*> cameras = Camera::allCameras();
    // Shadows and post-processing follow a single view: the main camera if it is among those
    // drawn, else the one lowest in depth. With no camera at all it is null, which ShadowPass
    // accepts.
    const Camera* view = Camera::main();
    if (!view || std::find(cameras.begin(), cameras.end(), view) == cameras.end())
        view = cameras.empty() ? nullptr : cameras.front();

    // 2. Shadows.
    const RenderQuality quality = RenderQuality::ForLevel(AppServices::qualityLevel());
    // A negative setting leaves the choice to the quality level; 0 turns shadows off outright.
    ShadowPass(view, settings.shadowMapSize >= 0 ? settings.shadowMapSize : quality.shadowMapSize);

    // 3. Cameras, the screen's onto the canvas.
    const PostProcessProfile look = PostProcessVolume::BlendActive();
    const bool post = quality.postProcessing && PostProcessPass::Changes(look);
    const int samples = settings.msaaSamples >= 0 ? settings.msaaSamples : quality.msaaSamples;
    _frame.Ensure(width, height, samples, post, _dialect == GlslDialect::Desktop330);
    _stats.samples = _frame.samples();
    _frame.BindCanvas();
    // Clears obey the scissor and the write masks, so state left by earlier drawing could keep old
    // pixels or depth.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    const vec4& empty = settings.emptyScreenColor;
    glClearColor(empty.r, empty.g, empty.b, empty.a);
    // Parts of the screen that no camera's rect covers keep this colour.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // When no screen camera draws after the view, its post-processing draws straight into the window:
    // no second resolve of the canvas, nor a copy.
    const Camera* lastOnScreen = nullptr;
    // The cameras are in ascending depth, so the last match is the one drawn last.
    for (const Camera* camera : cameras)
        if (!camera->targetTexture) lastOnScreen = camera;
    for (Camera* camera : cameras) {
        if (camera->targetTexture && (camera->targetTexture->width <= 0 || camera->targetTexture->height <= 0))
            continue;
        if (camera->targetTexture && camera->renderEvery > 1) {
            // The picture stays as it was until its turn comes, unless it has none yet.
            auto [last, first] = _lastDrawn.try_emplace(camera, _frames);
            // A texture without a GL handle has no picture yet and is drawn at once. After that
            // the gap decides: with renderEvery 3 and a picture made in frame 10, frames 11 and 12
            // are skipped and 13 draws.
            const bool filled = _textures.Handle(camera->targetTexture) != 0;
            if (!first && filled && _frames - last->second < static_cast<uint64_t>(camera->renderEvery)) continue;
            last->second = _frames;
        }
        CameraPass(*camera, width, height);
        if (camera->targetTexture) _textures.Show(camera->targetTexture);
        if (camera == view && post && !camera->targetTexture) {
            if (!_post) _post = std::make_unique<PostProcessPass>(_dialect);
            // The pass samples a plain texture, so the canvas is resolved first. Cameras still to
            // come draw on top of the processed picture, which is why the canvas is then bound
            // again instead of the window.
            _frame.Resolve();
            if (camera == lastOnScreen)
                _frame.BindWindowForPass();
            else
                _frame.BindCanvas();
            _post->Draw(look, _frame.resolvedTexture(), vec2(static_cast<float>(width), static_cast<float>(height)),
                        camera->pixelRect());
            ++_stats.drawCalls;
            ++_stats.postPasses;
            _stats.triangles += 1;
        }
    }

    // 4. Present, and leave the state as the UI painter expects it.
    _frame.Resolve();
    _frame.Present();
    glBindVertexArray(0);
    glUseProgram(0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glViewport(0, 0, width, height);
    // The cameras' picture goes to the GPU now: a software rasteriser's threads fill it in while the
    // UI is being built, rather than all of the frame after the last draw.
    glFlush();
}

void GlRenderer::Gather() {
    // Items, trails and the light are raw pointers and values good for this frame only. The passes
    // keep pointers into _items, so it must not grow or shrink again until the next gather.
    _items.clear();
    _trails.clear();
    _light = nullptr;
    const int dissolveId = Material::PropertyToID("_Dissolve");
    const int scaleId = Material::PropertyToID("_DissolveScale");
    for (Scene* scene : SceneManager::runningScenes()) {
        if (!_light)
            for (const Light* l : scene->FindObjectsOfType<Light>())
                if (l->enabled()) {
                    // The first enabled light found, in scene order, lights the whole frame; later
                    // ones are not used.
                    _light = l;
                    break;
                }
        for (Renderer* r : scene->FindObjectsOfType<Renderer>()) {
            if (!r->enabled()) continue;
            // Trails are kept apart because their ribbons turn towards the eye and have to be
            // built for each camera.
            if (auto* trail = dynamic_cast<const TrailRenderer*>(r)) {
                _trails.push_back(trail);
                continue;
            }
            auto* mr = dynamic_cast<MeshRenderer*>(r);
            if (!mr) continue;
            GpuMesh* mesh = _meshes.Get(mr->mesh);
            if (!mesh) continue;
            const Material* m = mr->sharedMaterial.get();
            Item item;
            item.mesh = mesh;
            // A low-detail mesh takes part only with a positive threshold; otherwise null tells
            // MeshFor to use the full mesh.
            item.lowDetail = mr->lowDetailMesh && mr->lowDetailBelow > 0.0f ? _meshes.Get(mr->lowDetailMesh) : nullptr;
            item.lowDetailBelow = mr->lowDetailBelow;
            // A renderer without a material is drawn as lit, white and untextured.
            item.kind = m ? m->shader : ShaderKind::Lit;
            item.texture = m ? _textures.Handle(m->mainTexture) : 0;
            item.layer = mr->gameObject().layer;
            item.castShadows = mr->castShadows && item.kind != ShaderKind::Transparent;
            const float dissolve = item.kind == ShaderKind::Dissolve && m ? m->GetFloat(dissolveId) : 0.0f;
            if (dissolve >= 1.0f) continue;  // wholly cut away
            const float scale = m && m->HasFloat(scaleId) ? m->GetFloat(scaleId) : settings.dissolveNoiseScale;
            item.instance.model = mr->transform().localToWorldMatrix();
            item.instance.color = m ? m->color : vec4(1.0f);
            // x is how far the surface is dissolved, y whether it receives shadows, z the noise
            // scale. ShadowPass reads x back to choose the depth program.
            item.instance.params = vec4(dissolve, mr->receiveShadows ? 1.0f : 0.0f, scale, 0.0f);
            // World-space bounds serve culling, the shadow fit and the choice of detail. They come
            // from the full mesh even when the low-detail one is drawn.
            item.bounds = mesh->bounds().Transformed(item.instance.model);
            _items.push_back(item);
        }
    }
}

GpuMesh* GlRenderer::MeshFor(const Item& item, const Camera& camera) {
    // The threshold itself still gets the full mesh: with lowDetailBelow 40, a span of 40 pixels
    // draws the full mesh and 39 the low-detail one. Each camera decides for itself, so a minimap
    // may use the simple mesh while the main view does not.
    if (!item.lowDetail || SpanPixels(camera, item.bounds) >= item.lowDetailBelow) return item.mesh;
    return item.lowDetail;
}

// Replaces the buffer's whole contents, so offsets from an earlier upload mean nothing afterwards.
// The store grows to the largest pass so far and never shrinks.
void GlRenderer::UploadInstances(const std::vector<GpuInstance>& instances) {
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffer);
    // Room for at least one instance, so that an empty pass does not ask for a store of zero
    // bytes.
    const size_t bytes = std::max<size_t>(instances.size(), 1) * sizeof(GpuInstance);
    // A fresh store each pass, so that the driver need not wait for the last pass's draws.
    _instanceCapacity = std::max(_instanceCapacity, bytes);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (!instances.empty())
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(instances.size() * sizeof(GpuInstance)),
                        instances.data());
}

void GlRenderer::ShadowPass(const Camera* view, int size) {
    // Stays 0 until a map is really drawn, so each early return below leaves UseSurface choosing
    // programs without shadow lookups.
    _shadowTaps = 0;
    if (size <= 0 || !_light || _light->shadows == Light::Shadows::None || _light->shadowStrength <= 0.0f || !view)
        return;

    // Casters the view's culling mask lets through; everything lit bounds the map.
    Bounds scene;
    // The first box is copied rather than merged: a default Bounds sits at the origin and would
    // stretch the map to reach it.
    bool any = false;
    std::vector<const Item*> casters;
    for (const Item& item : _items) {
        if (!view->Sees(item.layer) || item.kind == ShaderKind::Transparent) continue;
        if (!any)
            scene = item.bounds;
        else
            scene.Encapsulate(item.bounds);
        any = true;
        if (item.castShadows) casters.push_back(&item);
    }
    if (!any || casters.empty()) return;

    std::array<vec3, 8> frustum;
    const float zs[2] = {view->nearClipPlane, view->farClipPlane};
    // Corners go round the viewport, near plane first: index z * 4 + k makes 6 the far corner at
    // (1, 1).
    const vec2 corners[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int z = 0; z < 2; ++z)
        for (int k = 0; k < 4; ++k)
            frustum[static_cast<size_t>(z * 4 + k)] = view->ViewportToWorldPoint(vec3(corners[k], zs[z]));
    // One filtered tap of a map half as fine is a soft edge, two of the finer map's texels wide: at a
    // quarter of the four taps' reads that the same softness costs from the finer map.
    if (_light->shadows == Light::Shadows::Soft) size = std::max(size / 2, 1);
    _shadowFit = ShadowMap::FitLight(_light->direction(), frustum, scene, size);

    // One instanced draw per mesh, and per whether it is being cut away: every other caster writes
    // depth the same way.
    std::vector<Batch> batches;
    // Maps a mesh and its dissolve state to a position in batches; members grows in step with
    // batches, so one index serves both.
    std::map<std::pair<GpuMesh*, bool>, size_t> byMesh;
    std::vector<std::vector<const Item*>> members;
    const Frustum lightFrustum(_shadowFit.viewProj);
    const Frustum viewFrustum(view->projectionMatrix() * view->viewMatrix());
    // The sweep in ShadowVolume divides by the downward part of this direction. For a light that
    // is level or points up, the test below is skipped and the casters inside the light's frustum
    // are all kept.
    const vec3 towards = glm::normalize(_light->direction());
    for (const Item* item : casters) {
        if (!lightFrustum.Overlaps(item->bounds)) continue;
        // A caster whose shadow cannot reach the view draws nothing the view shows (a smaller camera, a
        // minimap, sees only the shadows that do).
        if (towards.y < -1e-3f && !viewFrustum.Overlaps(ShadowVolume(item->bounds, towards, scene.min().y,
                                                                     _shadowFit.texelWorld)))
            continue;
        const bool dissolving = item->instance.params.x > 0.0f;
        // Detail is chosen by the view's distance, not the light's, so that a shadow in the view
        // has the shape of the mesh drawn there.
        GpuMesh* mesh = MeshFor(*item, *view);
        auto [it, added] = byMesh.emplace(std::make_pair(mesh, dissolving), batches.size());
        if (added) {
            batches.push_back({mesh, dissolving ? ShaderKind::Dissolve : ShaderKind::Lit, 0, 0, 0});
            members.emplace_back();
        }
        members[it->second].push_back(item);
    }
    std::vector<GpuInstance> instances;
    for (size_t b = 0; b < batches.size(); ++b) {
        // Lays the batches end to end in one array: groups of 3 and 2 casters start at 0 and 3.
        batches[b].first = instances.size();
        batches[b].count = static_cast<int>(members[b].size());
        for (const Item* item : members[b]) instances.push_back(item->instance);
    }

    _shadow.Begin(size);
    _shadowTaps = 1;
    _stats.shadowMapSize = size;
    UploadInstances(instances);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    // The faces turned to the light: a closed mesh, however thin (rings, pads), casts from its lit side,
    // and the board's underside costs no fill. The slope-scaled offset keeps the surfaces clean.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    // -1 matches neither program, so the first batch binds one. After that a program is bound only
    // when the dissolve state changes from one batch to the next.
    int program = -1;
    for (const Batch& b : batches) {
        const bool dissolving = b.kind == ShaderKind::Dissolve;
        if (static_cast<int>(dissolving) != program) {
            GlProgram& depth = Depth(dissolving);
            depth.Use();
            depth.Set("uViewProj", _shadowFit.viewProj);
            program = static_cast<int>(dissolving);
        }
        // The batch's share of the buffer is picked by a byte offset: first = 3 starts three
        // instances in.
        b.mesh->BindInstances(_instanceBuffer, b.first * sizeof(GpuInstance));
        b.mesh->DrawInstanced(b.count);
        ++_stats.drawCalls;
        ++_stats.shadowDrawCalls;
        _stats.triangles += b.mesh->triangleCount() * b.count;
    }
    // Left on, the offset would push the cameras' surfaces back in depth as well.
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Tests the same kind as Surface does, so that the key in DrawBatches changes whenever the program
// would.
bool GlRenderer::VertexLight(const Batch& b) const { return b.kind == ShaderKind::Lit && b.mesh->normals(); }

// Uniforms belong to a program, so they are all set again after each switch; another camera or
// another frame also needs new values.
GlProgram& GlRenderer::UseSurface(ShaderKind kind, bool textured, bool vertexLight, const Camera& camera) {
    GlProgram& p = Surface(kind, _shadowTaps, textured, vertexLight);
    p.Use();
    p.Set("uViewProj", camera.projectionMatrix() * camera.viewMatrix());
    // Without a light, a direction straight down stands in and the colour is black, which leaves
    // the ambient terms.
    const vec3 lightDir = _light ? glm::normalize(_light->direction()) : vec3(0, -1, 0);
    const vec3 lightColor =
        _light && _light->enabled() ? vec3(_light->color) * _light->intensity * settings.sunScale : vec3(0.0f);
    p.Set("uLightDir", lightDir);
    p.Set("uLightColor", lightColor);
    p.Set("uSkyAmbient", settings.skyAmbient);
    p.Set("uGroundAmbient", settings.groundAmbient);
    p.Set("uCameraPos", camera.transform().position());
    p.Set("uCameraForward", camera.transform().forward());
    p.Set("uOrthographic", camera.orthographic ? 1 : 0);
    p.Set("uEdgeColor", settings.dissolveEdgeColor);
    p.Set("uMainTex", 0);
    // Taps above 0 mean that ShadowPass found a light, so _light may be followed here without a
    // null check. The active unit goes back to 0 for the material's texture.
    if (_shadowTaps > 0 && LitKind(kind)) {
        p.Set("uShadowMap", kShadowUnit);
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, _shadow.texture());
        glActiveTexture(GL_TEXTURE0);
        const float strength = std::clamp(_light->shadowStrength, 0.0f, 1.0f);
        p.Set("uLightViewProj", _shadowFit.viewProj);
        p.Set("uShadow", vec4(strength, _shadowFit.texelWorld, 0.0f, 0.0004f));
    }
    return p;
}

void GlRenderer::CameraPass(Camera& camera, int width, int height) {
    ++_stats.cameras;
    Rect viewport = camera.pixelRect();
    if (camera.targetTexture) {
        _textures.BindTarget(camera.targetTexture);
    } else {
        _frame.BindCanvas();
        // The screen is the window's framebuffer, whatever Input reports as its size.
        const vec2 screen = camera.targetSize();
        // Rescales the viewport when the reported screen and the window differ: with a screen of
        // 1920 by 1080 and a window of 960 by 540, a rect at x = 960 moves to 480. A texture's own
        // size needs no such step.
        if (screen.x > 0.0f && screen.y > 0.0f &&
            (screen.x != static_cast<float>(width) || screen.y != static_cast<float>(height))) {
            const float sx = static_cast<float>(width) / screen.x, sy = static_cast<float>(height) / screen.y;
            viewport = Rect(viewport.x * sx, viewport.y * sy, viewport.width * sx, viewport.height * sy);
        }
    }
    // Less than a pixel either way draws nothing, and does not clear either.
    if (viewport.width < 1.0f || viewport.height < 1.0f) return;
    SetViewport(viewport);
    glEnable(GL_SCISSOR_TEST);
    // A depth clear has no effect while depth writes are masked off.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags) {
        case Camera::ClearFlags::SolidColor: {
            const vec4& c = camera.backgroundColor;
            glClearColor(c.r, c.g, c.b, c.a);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // Keeps the colours drawn by earlier cameras but lets this one draw over them whatever
        // their depth.
        case Camera::ClearFlags::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case Camera::ClearFlags::Nothing:
            break;
    }

    // Opaque batches in the order their first renderer was made, grouped by shader kind.
    const Frustum frustum(camera.projectionMatrix() * camera.viewMatrix());
    std::vector<Batch> opaque;
    std::vector<std::vector<const Item*>> members;
    // Only items that agree on mesh, kind and texture can share an instanced draw; colour and
    // dissolve travel with the instance.
    std::map<std::tuple<GpuMesh*, ShaderKind, uint32_t>, size_t> index;
    std::vector<std::pair<float, const Item*>> transparent;
    const vec3 eye = camera.transform().position(), forward = camera.transform().forward();
    for (const Item& item : _items) {
        if (!camera.Sees(item.layer) || !frustum.Overlaps(item.bounds)) continue;
        if (camera.minimumPixelSize > 0.0f && SpanPixels(camera, item.bounds) < camera.minimumPixelSize) continue;
        if (item.kind == ShaderKind::Transparent) {
            // Sorted by the depth of the box's centre along the view, not by its distance from the
            // eye.
            transparent.emplace_back(glm::dot(item.bounds.center - eye, forward), &item);
            continue;
        }
        GpuMesh* mesh = MeshFor(item, camera);
        auto [it, added] = index.emplace(std::make_tuple(mesh, item.kind, item.texture), opaque.size());
        if (added) {
            opaque.push_back({mesh, item.kind, item.texture, 0, 0});
            members.emplace_back();
        }
        members[it->second].push_back(&item);
    }
    // Indices are sorted, not the batches, so that opaque[i] and members[i] still belong together.
    std::vector<size_t> order(opaque.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Grouping by kind and then by textured or not keeps program changes few; the stable sort
    // preserves creation order within a group.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return std::make_pair(opaque[a].kind, opaque[a].texture != 0) <
               std::make_pair(opaque[b].kind, opaque[b].texture != 0);
    });

    // Far to near; neighbours that share a mesh still draw as one.
    std::stable_sort(transparent.begin(), transparent.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    std::vector<GpuInstance> instances;
    std::vector<Batch> batches;
    for (size_t i : order) {
        Batch b = opaque[i];
        b.first = instances.size();
        b.count = static_cast<int>(members[i].size());
        for (const Item* item : members[i]) instances.push_back(item->instance);
        batches.push_back(b);
    }
    const size_t opaqueCount = batches.size();
    for (const auto& [depth, item] : transparent) {
        GpuMesh* mesh = MeshFor(*item, camera);
        // Only neighbours may merge, or the far-to-near order would break: meshes A, A, B, A
        // without textures make three batches. The size check keeps the first transparent item
        // from joining the last opaque batch.
        if (batches.size() > opaqueCount && batches.back().mesh == mesh && batches.back().texture == item->texture) {
            ++batches.back().count;
        } else {
            batches.push_back({mesh, ShaderKind::Transparent, item->texture, instances.size(), 1});
        }
        instances.push_back(item->instance);
    }
    UploadInstances(instances);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // clockwise front faces in the left-handed world
    glDisable(GL_BLEND);
    DrawBatches(std::vector<Batch>(batches.begin(), batches.begin() + static_cast<std::ptrdiff_t>(opaqueCount)),
                camera);

    glEnable(GL_BLEND);
    // Alpha is weighted by one instead of by itself, so that coverage adds up in the target: 0.5
    // over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75, where the colour's factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Blended surfaces are still hidden by opaque ones but write no depth, so they do not cut each
    // other off.
    glDepthMask(GL_FALSE);
    DrawTrails(camera);
    if (batches.size() > opaqueCount) {
        // DrawTrails may have put its single instance in the buffer, so the offsets in these
        // batches need the full list back.
        UploadInstances(instances);
        DrawBatches(std::vector<Batch>(batches.begin() + static_cast<std::ptrdiff_t>(opaqueCount), batches.end()),
                    camera);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GlRenderer::DrawBatches(const std::vector<Batch>& batches, const Camera& camera) {
    // No key is negative, so the first batch sets up a program; the others reuse it until their
    // key differs.
    int program = -1;
    for (const Batch& b : batches) {
        const bool vertexLight = VertexLight(b);
        const int key = (static_cast<int>(b.kind) * 2 + (b.texture ? 1 : 0)) * 2 + (vertexLight ? 1 : 0);
        if (key != program) {
            UseSurface(b.kind, b.texture != 0, vertexLight, camera);
            program = key;
        }
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, b.texture);
        b.mesh->BindInstances(_instanceBuffer, b.first * sizeof(GpuInstance));
        b.mesh->DrawInstanced(b.count);
        ++_stats.drawCalls;
        _stats.instances += b.count;
        _stats.triangles += b.mesh->triangleCount() * b.count;
    }
}

// Builds every visible trail into one mesh, drawn with a single call. Each node gives two
// vertices, pushed apart at right angles to both the trail and the line to the eye, so that the
// flat ribbon faces this camera.
void GlRenderer::DrawTrails(const Camera& camera) {
    std::vector<GpuVertex> vertices;
    std::vector<uint32_t> indices;
    const float now = Time::time();
    const vec3 eye = camera.transform().position(), forward = camera.transform().forward();
    struct Node {
        vec3 p;
        float age;
    };
    std::vector<Node> nodes;
    for (const TrailRenderer* trail : _trails) {
        if (!camera.Sees(trail->gameObject().layer)) continue;
        // Newest first: the object itself, then the recorded points back to the tail.
        nodes.clear();
        const vec3 head = trail->transform().position();
        const auto& points = trail->points();
        // Joins the ribbon to the moving object, unless the newest point is already there and the
        // segment would have no length.
        if (trail->emitting && (points.empty() || glm::length(head - points.back().position) > 1e-4f))
            nodes.push_back({head, 0.0f});
        for (auto it = points.rbegin(); it != points.rend(); ++it) nodes.push_back({it->position, now - it->time});
        if (nodes.size() < 2) continue;
        float total = 0.0f;
        for (size_t i = 1; i < nodes.size(); ++i) total += glm::length(nodes[i].p - nodes[i - 1].p);
        // Everything below divides by the length, so a trail that never moved is left out.
        if (total <= 1e-6f) continue;

        const vec4 tint = trail->sharedMaterial ? trail->sharedMaterial->color : vec4(1.0f);
        const float life = std::max(trail->time, 1e-3f);
        float along = 0.0f;
        // Indices count from this trail's first vertex, since the trails share one vertex list.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        for (size_t i = 0; i < nodes.size(); ++i) {
            if (i > 0) along += glm::length(nodes[i].p - nodes[i - 1].p);
            // The direction between both neighbours smooths the joints; at either end the node
            // itself stands in for the missing one.
            const vec3 tangent = nodes[std::min(i + 1, nodes.size() - 1)].p - nodes[i > 0 ? i - 1 : 0].p;
            // Orthographic view lines are parallel, so one direction serves the whole trail.
            const vec3 toEye = camera.orthographic ? -forward : eye - nodes[i].p;
            vec3 side = glm::cross(tangent, toEye);
            const float len = glm::length(side);
            // Where the trail points straight at the eye there is no sideways direction, and the
            // ribbon narrows to nothing there.
            side = len > 1e-8f ? side / len : vec3(0.0f);
            const float fraction = along / total;
            const float half = trail->WidthAt(fraction) * 0.5f;
            // Age fades alpha on top of the colour gradient: 0.5 seconds into a life of 2 is 0.25,
            // which leaves 0.75 of the alpha.
            const float age = math::Clamp01(nodes[i].age / life);
            vec4 color = glm::mix(trail->startColor, trail->endColor, fraction) * tint;
            color.a *= 1.0f - age;
            vertices.push_back({nodes[i].p - side * half, vec3(0.0f), color, vec2(fraction, 0.0f)});
            vertices.push_back({nodes[i].p + side * half, vec3(0.0f), color, vec2(fraction, 1.0f)});
            if (i > 0) {
                // Two triangles join this node's pair to the one before: for i = 1 and base 0 they
                // are 0, 1, 2 and 1, 3, 2, sharing the edge from 1 to 2.
                const uint32_t a = base + static_cast<uint32_t>(2 * (i - 1));
                indices.insert(indices.end(), {a, a + 1, a + 2, a + 1, a + 3, a + 2});
            }
        }
    }
    if (indices.empty()) return;
    _trailMesh->Upload(vertices, indices, true);
    // The vertices are already in world space and carry their own colour, so the instance changes
    // neither.
    const GpuInstance identity{mat4(1.0f), vec4(1.0f), vec4(0.0f)};
    UploadInstances({identity});
    UseSurface(ShaderKind::Transparent, false, false, camera);
    glDisable(GL_CULL_FACE);  // a ribbon has no back
    _trailMesh->BindInstances(_instanceBuffer, 0);
    _trailMesh->DrawInstanced(1);
    // The transparent batches drawn next rely on CameraPass's culling being on.
    glEnable(GL_CULL_FACE);
    ++_stats.drawCalls;
    _stats.triangles += _trailMesh->triangleCount();
}

}  // namespace engine
