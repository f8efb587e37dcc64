#pragma once
#include <string>
#include <vector>

namespace engine {

// The two GLSL dialects the renderer targets: desktop GL 3.3 core and GLES 3.0 (Android).
enum class GlslDialect { Desktop330, Es300 };

// The renderer's GLSL. Every body is written once in the common subset of both dialects; Compose puts
// the dialect's version line (and, for GLES, the precision statements) in front.
//
// Vertex attribute locations shared by every mesh program:
//   0 position, 1 normal, 2 colour, 3 uv; per instance: 4-7 model matrix columns, 8 colour,
//   9 parameters (x dissolve, y receives shadows, z dissolve noise scale).
class Shaders {
public:
    enum class Stage { Vertex, Fragment };

    static std::string Header(GlslDialect dialect, Stage stage);
    // The header, one "#define NAME" line per define, then the body.
    static std::string Compose(GlslDialect dialect, Stage stage, const std::string& body,
                               const std::vector<std::string>& defines = {});

    // Meshes with a material, one program per variant: one of SHADE_LIT, SHADE_UNLIT, SHADE_SELECTION,
    // SHADE_DISSOLVE, SHADE_TRANSPARENT is defined; SHADOW_TAPS is 0 (no shadows) or 1; TEXTURED
    // samples the material's texture; LINEAR_ALBEDO turns the colour into linear light per vertex;
    // VERTEX_LIGHT (the lit kind, every vertex with a normal) lights once a vertex.
    static const char* SurfaceVertex();
    static const char* SurfaceFragment();
    // The light's depth pass; with DISSOLVE defined it cuts dissolving fragments like the surface does.
    static const char* DepthVertex();
    static const char* DepthFragment();
    // A full-screen triangle with colour grading and the vignette.
    static const char* PostVertex();
    static const char* PostFragment();
    // With PostVertex, a multisampled picture's SAMPLES samples averaged into the pixel they cover
    // (desktop GL: GLES 3.0 has no multisampled textures).
    static const char* ResolveFragment();
};

}  // namespace engine
