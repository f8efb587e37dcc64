/*
 * Folds the looks of several volumes into one profile. Blend filters out volumes that cannot
 * contribute, sorts the rest by priority and then pulls a neutral profile towards each in turn;
 * BlendActive feeds it the volumes of the running scenes. The source profiles are only read.
 */
#include "engine/render/PostProcessVolume.h"

#include <algorithm>

#include "engine/core/SceneManager.h"

namespace engine {
namespace {

vec4 Mix(const vec4& a, const vec4& b, float t) { return a + (b - a) * t; }
vec2 Mix(const vec2& a, const vec2& b, float t) { return a + (b - a) * t; }

}  // namespace

PostProcessProfile PostProcessVolume::Blend(const std::vector<PostProcessVolume*>& volumes) {
    std::vector<const PostProcessVolume*> active;
    for (const PostProcessVolume* v : volumes)
        if (v && v->isActiveAndEnabled() && v->profile && v->weight > 0.0f) active.push_back(v);
    // The sort has to be stable so that volumes of equal priority keep the order of the input
    // list.
    std::stable_sort(active.begin(), active.end(),
                     [](const PostProcessVolume* a, const PostProcessVolume* b) { return a->priority < b->priority; });

    PostProcessProfile out;
    out.name = "Blended";
    for (const PostProcessVolume* v : active) {
        const float t = math::Clamp01(v->weight);
        const auto& cg = v->profile->colorGrading;
        if (cg.enabled) {
            auto& o = out.colorGrading;
            o.enabled = true;
            // Each step starts from the result so far, so order matters. Brightness 40 at weight
            // 0.5 gives 20, and a later volume with 100 at 0.5 then gives 20 + 80 * 0.5 = 60. A
            // weight of 1 replaces what came before.
            o.postExposure = math::LerpUnclamped(o.postExposure, cg.postExposure, t);
            o.brightness = math::LerpUnclamped(o.brightness, cg.brightness, t);
            o.contrast = math::LerpUnclamped(o.contrast, cg.contrast, t);
            o.saturation = math::LerpUnclamped(o.saturation, cg.saturation, t);
            o.colorFilter = Mix(o.colorFilter, cg.colorFilter, t);
        }
        const auto& vg = v->profile->vignette;
        // Tested apart from grading, so a volume may change one effect and leave the other as it
        // was.
        if (vg.enabled) {
            auto& o = out.vignette;
            o.enabled = true;
            o.color = Mix(o.color, vg.color, t);
            o.center = Mix(o.center, vg.center, t);
            o.intensity = math::LerpUnclamped(o.intensity, vg.intensity, t);
            o.smoothness = math::LerpUnclamped(o.smoothness, vg.smoothness, t);
        }
    }
    return out;
}

PostProcessProfile PostProcessVolume::BlendActive() {
    std::vector<PostProcessVolume*> all;
    for (Scene* s : SceneManager::runningScenes())
        for (PostProcessVolume* v : s->FindObjectsOfType<PostProcessVolume>()) all.push_back(v);
    return Blend(all);
}

}  // namespace engine
