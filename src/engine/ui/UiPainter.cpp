#include "engine/ui/UiPainter.h"

#include <imgui.h>
#include <imgui_internal.h>  // the shared white texel ImGui's shapes read
#include <backends/imgui_impl_opengl3.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiGeometry.h"

namespace engine {
namespace {

// Sizes the atlas may hold, in pixels; text is drawn from the nearest one at or above its size, so
// large titles stay sharp. Only those some text has asked for are rasterised. The bold face serves
// heavy glyph weights.
const std::vector<float> kRegularSizes = {16.0f, 24.0f, 36.0f, 54.0f, 80.0f, 120.0f};
const std::vector<float> kBoldSizes = {24.0f, 48.0f, 96.0f};

// Latin with its supplement, typographic punctuation, the euro and arrows.
constexpr ImWchar kGlyphs[] = {0x0020, 0x00FF, 0x2010, 0x2027, 0x2030, 0x203A, 0x20AC, 0x20AC,
                               0x2122, 0x2122, 0x2190, 0x2193, 0x2605, 0x2606, 0};

ImVec2 Im(const vec2& v) { return ImVec2(v.x, v.y); }

ImU32 Colour(const vec4& c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(math::Clamp01(c.r), math::Clamp01(c.g), math::Clamp01(c.b), math::Clamp01(c.a)));
}

ImTextureID Id(uint32_t glName) { return reinterpret_cast<ImTextureID>(static_cast<uintptr_t>(glName)); }

// A TrueType file's bytes, or empty with the reason when it is missing or not a font.
std::vector<unsigned char> ReadFont(const std::string& path, std::string& problem) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        problem = "cannot open " + path;
        return {};
    }
    // Read at its size in one go: no doubling buffer on the way.
    std::vector<unsigned char> bytes(static_cast<size_t>(std::max<std::streamoff>(in.tellg(), 0)));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) bytes.clear();
    const bool sfnt = bytes.size() > 12 && ((bytes[0] == 0 && bytes[1] == 1 && bytes[2] == 0 && bytes[3] == 0) ||
                                            std::equal(bytes.begin(), bytes.begin() + 4, "true") ||
                                            std::equal(bytes.begin(), bytes.begin() + 4, "OTTO"));
    if (!sfnt) {
        problem = path + " is not a TrueType font";
        return {};
    }
    return bytes;
}

struct Line {
    const char* begin;
    const char* end;
    float width;
};

const char* NextChar(const char* p, const char* end) {
    ++p;
    while (p < end && (static_cast<unsigned char>(*p) & 0xC0) == 0x80) ++p;
    return p;
}

// Breaks text into lines at newlines and, with a wrap width, between words (inside a word only when
// it is wider than a whole line).
std::vector<Line> BreakLines(const ImFont& font, float px, const std::string& text, float wrapWidth) {
    std::vector<Line> lines;
    const float scale = px / font.FontSize;
    const char* s = text.data();
    const char* const end = s + text.size();
    for (;;) {
        const char* nl = std::find(s, end, '\n');
        const char* p = s;
        do {
            const char* cut = nl;
            if (wrapWidth > 0.0f) {
                cut = font.CalcWordWrapPositionA(scale, p, nl, wrapWidth);
                if (cut <= p && p < nl) cut = NextChar(p, nl);
            }
            const char* e = cut;
            while (e > p && (e[-1] == ' ' || e[-1] == '\t' || e[-1] == '\r')) --e;
            lines.push_back({p, e, font.CalcTextSizeA(px, FLT_MAX, 0.0f, p, e).x});
            p = cut;
            while (p < nl && (*p == ' ' || *p == '\r')) ++p;
        } while (p < nl);
        if (nl == end) break;
        s = nl + 1;
    }
    return lines;
}

}  // namespace

vec2 UiPainter::MeasureText(const std::string& text, float px, float wrapWidth) {
    // A CPU-only atlas of its own at one size: widths scale with the size asked for.
    struct Measure {
        std::vector<unsigned char> data;
        ImFontAtlas atlas;
        ImFont* font = nullptr;
        Measure() {
            std::string problem;
            data = ReadFont(kRegularFont, problem);
            ImFontConfig cfg;
            cfg.FontDataOwnedByAtlas = false;
            font = data.empty()
                       ? atlas.AddFontDefault()
                       : atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), 48.0f, &cfg, kGlyphs);
            atlas.Build();
            // Only the glyphs' measures are read: neither the pixels nor the face's bytes.
            atlas.ClearTexData();
            atlas.ClearInputData();
            data = {};
        }
    };
    static Measure measure;
    if (text.empty()) return vec2(0.0f);
    const auto lines = BreakLines(*measure.font, px, text, wrapWidth);
    float widest = 0.0f;
    for (const Line& l : lines) widest = std::max(widest, l.width);
    return vec2(widest, px * static_cast<float>(lines.size()));
}

struct UiPainter::Impl {
    ImGuiContext* context = nullptr;
    // The faces are read again for each build: ImGui copies them in and drops the copies once built.
    std::string regularPath, boldPath;
    bool hasRegular = false, hasBold = false;
    std::vector<float> sizes, boldSizes;  // in the atlas, as regular and bold
    std::vector<ImFont*> regular, bold;
    std::vector<float> wantedRegular, wantedBold;  // asked for by some text so far
    bool missingSize = false;                      // this frame asked for a size the atlas lacks
    uint32_t atlasTexture = 0;

    // Per frame.
    ImDrawList* list = nullptr;
    float screenHeight = 0.0f;
    std::vector<std::pair<const Graphic*, vec4>> tints;

    // Small pictures share one sheet with a white block: images, the solid shapes between them and more
    // images are then one draw, where a software rasteriser pays a copy of its state for every change of
    // texture. A picture too big for it, or once it is full, keeps a texture of its own.
    struct Sheet {
        static constexpr int kSize = 512, kLargest = 64, kWhite = 4;
        struct Cell {
            std::weak_ptr<Texture> texture;
            uint64_t revision = 0;
            int x = 0, y = 0, width = 0, height = 0;  // the picture's texels, inside a border of one
        };
        uint32_t texture = 0;
        int x = kWhite, y = 0, rowHeight = kWhite;       // where the next cell goes, row by row
        std::unordered_map<const Texture*, Cell> cells;  // looked up only
    } sheet;
    bool Pack(const std::shared_ptr<Texture>& t, Rect& area);
    void Upload(const Texture& t, const Sheet::Cell& cell) const;

    // Per frame: the texture the draw list is on, pushed over the atlas's.
    ImTextureID current = nullptr;
    void Use(ImTextureID id);
    ImTextureID FontTexture() const { return Id(atlasTexture); }
    // The white for a solid shape: the sheet's while the list is on it, else the atlas's.
    ImVec2 White();
    template <class Draw>
    void Solid(Draw draw);

    std::function<uint32_t(const std::shared_ptr<Texture>&)> handle;
    // The texture `t` is drawn from, and where in it `t` lies.
    ImTextureID Resolve(const std::shared_ptr<Texture>& t, Rect& area);

    bool LoadFonts(const std::string& regularPath, const std::string& boldPath);
    void BuildAtlas();
    ImFont* Pick(float px, bool heavy);

    void PaintCanvas(Canvas& canvas);
    void PaintGraphic(Graphic& g);
    void PaintImage(Image& image, const vec4& colour);
    void PaintRawImage(RawImage& image, const vec4& colour);
    void PaintText(Text& text, const vec4& colour);
    void PaintTextIn(const Rect& area, const std::string& s, float px, TextAnchor anchor, bool wrap, const vec4& colour,
                     const vec4& outline, float outlineWidth, float dilation);
    void PaintDropdownList(Dropdown& d);
    void PaintOverlay(const std::vector<GUI::TextureDraw>& overlay);
    void Fan(const UiQuad& quad, const Rect& frame, const UiFan& fan, const Rect& uv, ImU32 col, ImTextureID tex);
    bool Clip(const Graphic& g, Rect& clip) const;
};

bool UiPainter::Impl::LoadFonts(const std::string& regularPath, const std::string& boldPath) {
    std::string problem;
    this->regularPath = regularPath;
    this->boldPath = boldPath;
    hasRegular = !ReadFont(regularPath, problem).empty();
    if (!hasRegular) {
        Log::Error("UI font: " + problem + "; text uses the built-in font");
        return false;
    }
    hasBold = !ReadFont(boldPath, problem).empty();
    if (!hasBold) Log::Warn("UI font: " + problem + "; heavy text uses the regular face");
    return true;
}

// Rasterises the sizes asked for so far into one alpha channel, hands it to the GPU and frees the CPU copy.
void UiPainter::Impl::BuildAtlas() {
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    atlas.Clear();
    atlas.Flags |= ImFontAtlasFlags_NoMouseCursors;
    regular.clear();
    bold.clear();
    auto add = [&](std::vector<unsigned char>& data, float px) {
        ImFontConfig cfg;
        cfg.FontDataOwnedByAtlas = false;
        cfg.OversampleH = px <= 24.0f ? 2 : 1;
        cfg.OversampleV = 1;
        return atlas.AddFontFromMemoryTTF(data.data(), static_cast<int>(data.size()), px, &cfg, kGlyphs);
    };
    // Until some text asks, ImGui's small built-in face stands in, and the faces wait for the first frame
    // to say which sizes it draws.
    const bool asked = !wantedRegular.empty() || !wantedBold.empty();
    std::string problem;
    std::vector<unsigned char> regularData =
        hasRegular && asked ? ReadFont(regularPath, problem) : std::vector<unsigned char>{};
    std::vector<unsigned char> boldData = hasBold && asked ? ReadFont(boldPath, problem) : std::vector<unsigned char>{};
    if (asked) hasBold = !boldData.empty();
    if (regularData.empty()) {
        if (hasRegular && asked) {
            Log::Error("UI font: " + problem + "; text uses the built-in font");
            hasRegular = false;
        }
        regular.push_back(atlas.AddFontDefault());
        sizes = {13.0f};
    } else {
        // Bold text alone still has a regular size to fall back on.
        sizes = wantedRegular.empty() ? std::vector<float>{24.0f} : wantedRegular;
        boldSizes = hasBold ? wantedBold : std::vector<float>{};
        std::sort(sizes.begin(), sizes.end());
        std::sort(boldSizes.begin(), boldSizes.end());
        for (float px : sizes) regular.push_back(add(regularData, px));
        for (float px : boldSizes) bold.push_back(add(boldData, px));
    }
    unsigned char* pixels = nullptr;
    int width = 0, height = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &width, &height);
    if (!atlasTexture) glGenTextures(1, &atlasTexture);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Coverage read as white of that alpha, so that the painter's shader tints it like any texture.
    const GLint swizzle[] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    for (int i = 0; i < 4; ++i) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + i, swizzle[i]);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    atlas.SetTexID(Id(atlasTexture));
    atlas.ClearTexData();
    atlas.ClearInputData();
    missingSize = false;
}

ImFont* UiPainter::Impl::Pick(float px, bool heavy) {
    const bool boldFace = heavy && hasBold;
    if (hasRegular) {
        // The size this text should come from; the atlas gains it before the frame is painted again.
        const auto& ladder = boldFace ? kBoldSizes : kRegularSizes;
        auto& wanted = boldFace ? wantedBold : wantedRegular;
        const float rung = ladder[static_cast<size_t>(UiGeometry::PickSize(ladder, px))];
        if (std::find(wanted.begin(), wanted.end(), rung) == wanted.end()) {
            wanted.push_back(rung);
            missingSize = true;
        }
    }
    if (boldFace && !bold.empty()) return bold[static_cast<size_t>(UiGeometry::PickSize(boldSizes, px))];
    return regular[static_cast<size_t>(UiGeometry::PickSize(sizes, px))];
}

bool UiPainter::Impl::Clip(const Graphic& g, Rect& clip) const {
    bool any = false;
    g.gameObject().VisitParents([&](const GameObject& o) {
        auto* mask = o.GetComponent<RectMask2D>();
        auto* area = o.GetComponent<RectTransform>();
        if (!mask || !mask->enabled() || !area) return true;
        const Rect r = area->GetScreenRect();
        if (any) {
            const vec2 lo = glm::max(clip.min(), r.min());
            clip = Rect::MinMax(lo.x, lo.y, std::max(lo.x, std::min(clip.xMax(), r.xMax())),
                                std::max(lo.y, std::min(clip.yMax(), r.yMax())));
        } else {
            clip = r;
        }
        any = true;
        return true;
    });
    return any;
}

void UiPainter::Impl::Fan(const UiQuad& quad, const Rect& frame, const UiFan& fan, const Rect& uv, ImU32 col,
                          ImTextureID tex) {
    const size_t n = fan.points.size();
    if (n < 3 || (col >> IM_COL32_A_SHIFT) == 0) return;
    std::vector<ImVec2> pts(n);
    for (size_t i = 0; i < n; ++i) pts[i] = Im(quad.At(frame.min() + fan.points[i] * frame.size()));

    if (!tex && fan.convex) {
        // Smoothed edges need the points clockwise on screen; a mirrored rectangle turns them round.
        float area = 0.0f;
        for (size_t i = 0; i < n; ++i) {
            const ImVec2 a = pts[i], b = pts[(i + 1) % n];
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0.0f) std::reverse(pts.begin(), pts.end());
        Solid([&] { list->AddConvexPolyFilled(pts.data(), static_cast<int>(n), col); });
        return;
    }
    ImVec2 white(0.0f, 0.0f);
    if (tex)
        Use(tex);
    else
        white = White();
    list->PrimReserve(static_cast<int>((n - 2) * 3), static_cast<int>(n));
    const auto base = static_cast<ImDrawIdx>(list->_VtxCurrentIdx);
    for (size_t i = 0; i < n; ++i)
        list->PrimWriteVtx(pts[i], tex ? Im(uv.min() + fan.points[i] * uv.size()) : white, col);
    for (size_t i = 1; i + 1 < n; ++i) {
        list->PrimWriteIdx(base);
        list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i));
        list->PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
    }
}

ImTextureID UiPainter::Impl::Resolve(const std::shared_ptr<Texture>& t, Rect& area) {
    area = Rect(0.0f, 0.0f, 1.0f, 1.0f);
    if (!t) return nullptr;
    if (Pack(t, area)) return Id(sheet.texture);
    const uint32_t name = handle ? handle(t) : t->nativeHandle;
    return name ? Id(name) : nullptr;
}

bool UiPainter::Impl::Pack(const std::shared_ptr<Texture>& t, Rect& area) {
    const int w = t->width, h = t->height;
    if (!sheet.texture || t->filter != Texture::Filter::Bilinear || std::dynamic_pointer_cast<RenderTexture>(t) ||
        w <= 0 || h <= 0 || w > Sheet::kLargest || h > Sheet::kLargest ||
        t->pixels.size() != static_cast<size_t>(w) * static_cast<size_t>(h) * 4)
        return false;
    auto it = sheet.cells.find(t.get());
    if (it != sheet.cells.end() && (it->second.width != w || it->second.height != h)) {
        // A picture of another size at the address of one that is gone: a new cell.
        if (!it->second.texture.expired()) return false;
        sheet.cells.erase(it);
        it = sheet.cells.end();
    }
    if (it == sheet.cells.end()) {
        if (sheet.x + w + 2 > Sheet::kSize) {
            sheet.x = 0;
            sheet.y += sheet.rowHeight;
            sheet.rowHeight = 0;
        }
        if (sheet.y + h + 2 > Sheet::kSize) return false;
        Sheet::Cell cell;
        cell.x = sheet.x + 1;
        cell.y = sheet.y + 1;
        cell.width = w;
        cell.height = h;
        sheet.x += w + 2;
        sheet.rowHeight = std::max(sheet.rowHeight, h + 2);
        it = sheet.cells.emplace(t.get(), cell).first;
    }
    Sheet::Cell& cell = it->second;
    if (cell.texture.lock() != t || cell.revision != t->revision()) {
        cell.texture = t;
        cell.revision = t->revision();
        Upload(*t, cell);
    }
    const float size = static_cast<float>(Sheet::kSize);
    area = Rect(static_cast<float>(cell.x) / size, static_cast<float>(cell.y) / size, static_cast<float>(w) / size,
                static_cast<float>(h) / size);
    return true;
}

// The picture with a border of its own edge texels, so that filtering at its edge stays inside it.
void UiPainter::Impl::Upload(const Texture& t, const Sheet::Cell& cell) const {
    const int w = t.width + 2, h = t.height + 2;
    std::vector<uint8_t> texels(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int sx = std::clamp(x - 1, 0, t.width - 1), sy = std::clamp(y - 1, 0, t.height - 1);
            std::copy_n(
                &t.pixels[(static_cast<size_t>(sy) * static_cast<size_t>(t.width) + static_cast<size_t>(sx)) * 4], 4,
                &texels[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4]);
        }
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, sheet.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, cell.x - 1, cell.y - 1, w, h, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void UiPainter::Impl::Use(ImTextureID id) {
    if (id == current) return;
    if (current != FontTexture()) list->PopTextureID();
    if (id != FontTexture()) list->PushTextureID(id);
    current = id;
}

ImVec2 UiPainter::Impl::White() {
    if (sheet.texture && current == Id(sheet.texture)) {
        const float centre = 0.5f * static_cast<float>(Sheet::kWhite) / static_cast<float>(Sheet::kSize);
        return ImVec2(centre, centre);
    }
    Use(FontTexture());
    return ImGui::GetFontTexUvWhitePixel();
}

// ImGui's own shapes take their white from the shared data: the sheet's lent to them for the call.
template <class Draw>
void UiPainter::Impl::Solid(Draw draw) {
    auto& shared = const_cast<ImDrawListSharedData&>(*list->_Data);
    const ImVec2 own = shared.TexUvWhitePixel;
    shared.TexUvWhitePixel = White();
    draw();
    shared.TexUvWhitePixel = own;
}

void UiPainter::Impl::PaintImage(Image& image, const vec4& colour) {
    RectTransform* rt = image.rectTransform();
    const UiQuad quad = UiGeometry::ScreenQuad(rt->GetWorldCorners(), screenHeight);
    const UiFan fan = image.type == Image::Type::Filled
                          ? UiGeometry::Fill(image.fillMethod, image.fillOrigin, image.fillAmount, image.fillClockwise)
                          : UiGeometry::Whole();
    Rect frame(0.0f, 0.0f, 1.0f, 1.0f);
    if (image.sprite && image.preserveAspect) {
        const vec2 size(glm::length(quad.corners[3] - quad.corners[0]), glm::length(quad.corners[1] - quad.corners[0]));
        frame = UiGeometry::PreserveAspect(size, image.sprite->aspect());
    }
    // A sprite not yet on the GPU shows as its colour, like an image without one.
    Rect area;
    const ImTextureID tex = Resolve(image.sprite, area);
    Fan(quad, frame, fan, area, Colour(colour), tex);
}

void UiPainter::Impl::PaintRawImage(RawImage& image, const vec4& colour) {
    Rect area;
    const ImTextureID tex = Resolve(image.texture, area);
    if (image.texture && !tex) return;  // a render texture the renderer has not filled yet
    const UiQuad quad = UiGeometry::ScreenQuad(image.rectTransform()->GetWorldCorners(), screenHeight);
    const Rect& uv = image.uvRect;
    Fan(quad, Rect(0.0f, 0.0f, 1.0f, 1.0f), UiGeometry::Whole(),
        Rect(area.x + uv.x * area.width, area.y + uv.y * area.height, uv.width * area.width, uv.height * area.height),
        Colour(colour), tex);
}

void UiPainter::Impl::PaintTextIn(const Rect& area, const std::string& s, float px, TextAnchor anchor, bool wrap,
                                  const vec4& colour, const vec4& outline, float outlineWidth, float dilation) {
    if (s.empty() || px < 1.0f) return;
    const GlyphWeight weight = UiGeometry::Weight(dilation);
    if (weight.alpha <= 0.0f || colour.a <= 0.0f) return;
    ImFont* font = Pick(px, weight.boldness >= 0.5f);
    const auto lines = BreakLines(*font, px, s, wrap ? area.width : 0.0f);
    const float blockHeight = px * static_cast<float>(lines.size());
    const float top = UiGeometry::Align(area, vec2(0.0f, blockHeight), anchor).y;

    const float radius = outline.a > 0.0f ? UiGeometry::OutlineRadius(outlineWidth, px) : 0.0f;
    const auto ring = UiGeometry::OutlineOffsets(radius);
    // A heavier weight than the face gives is drawn as a few copies side by side.
    const float spread = weight.boldness * px * 0.03f;
    Use(FontTexture());
    const ImU32 face = Colour(vec4(vec3(colour), colour.a * weight.alpha));
    const ImU32 edge = Colour(vec4(vec3(outline), outline.a * weight.alpha));

    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.begin == l.end) continue;
        const float x = UiGeometry::Align(area, vec2(l.width, blockHeight), anchor).x;
        const vec2 at(std::round(x), std::round(top + px * static_cast<float>(i)));
        if (radius > 0.0f)
            for (const vec2& o : ring) list->AddText(font, px, Im(at + o), edge, l.begin, l.end);
        if (spread > 0.0f)
            for (const vec2 o : {vec2(-spread, 0.0f), vec2(spread, 0.0f), vec2(0.0f, spread)})
                list->AddText(font, px, Im(at + o), face, l.begin, l.end);
        list->AddText(font, px, Im(at), face, l.begin, l.end);
    }
}

void UiPainter::Impl::PaintText(Text& text, const vec4& colour) {
    RectTransform* rt = text.rectTransform();
    const float px = text.fontSize * std::abs(rt->transform().lossyScale().y);
    vec4 outline = text.outlineColor;
    outline.a *= CanvasGroup::AlphaOf(text.gameObject());  // the ring fades with its panel
    PaintTextIn(rt->GetScreenRect(), text.text, px, text.alignment, text.wordWrap, colour, outline, text.outlineWidth,
                text.dilation);
}

void UiPainter::Impl::PaintGraphic(Graphic& g) {
    vec4 colour = g.color;
    for (const auto& [target, tint] : tints)
        if (target == &g) colour *= tint;
    colour.a *= CanvasGroup::AlphaOf(g.gameObject());
    if (colour.a <= 0.0f) return;
    Rect clip;
    const bool clipped = Clip(g, clip);
    if (clipped) {
        if (clip.width <= 0.0f || clip.height <= 0.0f) return;
        list->PushClipRect(Im(clip.min()), Im(clip.max()), true);
    }
    if (auto* image = ComponentCast<Image>(&g))
        PaintImage(*image, colour);
    else if (auto* raw = ComponentCast<RawImage>(&g))
        PaintRawImage(*raw, colour);
    else if (auto* text = ComponentCast<Text>(&g))
        PaintText(*text, colour);
    if (clipped) list->PopClipRect();
}

void UiPainter::Impl::PaintCanvas(Canvas& canvas) {
    canvas.SyncLayout();
    // Widgets tint the graphic that shows their state; one without a target tints its own graphic.
    tints.clear();
    for (Selectable* s : canvas.Selectables()) {
        if (!s->enabled()) continue;
        const Graphic* target = s->targetGraphic.get();
        if (!target) target = s->gameObject().GetComponent<Graphic>();
        if (target) tints.emplace_back(target, s->tint());
    }
    for (Graphic* g : canvas.GraphicsInDrawOrder()) PaintGraphic(*g);
}

void UiPainter::Impl::PaintDropdownList(Dropdown& d) {
    RectTransform* rt = RectTransform::Of(d.gameObject());
    const Transform& t = rt->transform();
    const Text* caption = d.captionText.get();
    const float scale = std::abs(t.lossyScale().y);
    const float px = (caption ? caption->fontSize : 14.0f) * scale;
    const vec4 ink = caption ? caption->color : vec4(0.1f, 0.1f, 0.12f, 1.0f);
    const int hovered = d.highlighted();
    for (int i = 0; i < static_cast<int>(d.options.size()); ++i) {
        const Rect r = d.ItemRect(i);
        const UiQuad quad = UiGeometry::ScreenQuad(
            {t.TransformPoint(vec3(r.xMin(), r.yMin(), 0.0f)), t.TransformPoint(vec3(r.xMin(), r.yMax(), 0.0f)),
             t.TransformPoint(vec3(r.xMax(), r.yMax(), 0.0f)), t.TransformPoint(vec3(r.xMax(), r.yMin(), 0.0f))},
            screenHeight);
        const vec4 fill = i == hovered     ? vec4(0.80f, 0.88f, 1.0f, 1.0f)
                          : i == d.value() ? vec4(0.90f, 0.91f, 0.94f, 1.0f)
                                           : vec4(0.98f, 0.98f, 0.99f, 1.0f);
        Fan(quad, Rect(0.0f, 0.0f, 1.0f, 1.0f), UiGeometry::Whole(), Rect(), Colour(fill), nullptr);
        vec2 lo = glm::min(glm::min(quad.corners[0], quad.corners[1]), glm::min(quad.corners[2], quad.corners[3]));
        vec2 hi = glm::max(glm::max(quad.corners[0], quad.corners[1]), glm::max(quad.corners[2], quad.corners[3]));
        const float pad = 8.0f * scale;
        const Rect area = Rect::MinMax(lo.x + pad, lo.y, std::max(lo.x + pad, hi.x - pad), hi.y);
        PaintTextIn(area, d.options[static_cast<size_t>(i)].text, px, TextAnchor::MiddleLeft, false, ink, vec4(0.0f),
                    0.0f, 0.0f);
    }
}

void UiPainter::Impl::PaintOverlay(const std::vector<GUI::TextureDraw>& overlay) {
    for (const GUI::TextureDraw& c : overlay) {
        const ImVec2 lo = Im(c.position.min()), hi = Im(c.position.max());
        Rect area;
        if (!c.texture) {
            Solid([&] { list->AddRectFilled(lo, hi, Colour(c.color)); });
        } else if (const ImTextureID tex = Resolve(c.texture, area)) {
            // Rows run bottom-up in our textures; upright means the top edge samples v = 1.
            Use(tex);
            list->AddImage(tex, lo, hi, ImVec2(area.xMin(), area.yMax()), ImVec2(area.xMax(), area.yMin()),
                           Colour(c.color));
        }
    }
}

UiPainter::UiPainter() : UiPainter(kRegularFont, kBoldFont) {}

UiPainter::UiPainter(const std::string& regularFont, const std::string& boldFont) : _impl(std::make_unique<Impl>()) {
    IMGUI_CHECKVERSION();
    _impl->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(_impl->context);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the game
    io.LogFilename = nullptr;
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    _systemFonts = _impl->LoadFonts(regularFont, boldFont);
#ifdef __ANDROID__
    const char* glsl = "#version 300 es";
#else
    const char* glsl = "#version 330 core";
#endif
    _ready = ImGui_ImplOpenGL3_Init(glsl);
    if (!_ready) {
        Log::Error("UI painter: the OpenGL3 back end did not start; the UI is not drawn");
        return;
    }
    // The back end's programs now, with the start-up's others. It would also make a four-channel copy
    // of the font atlas; that copy is of ImGui's small built-in font, and is dropped for ours at once.
    ImGui_ImplOpenGL3_CreateDeviceObjects();
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    _impl->BuildAtlas();
    // The sheet, clear but for its white block in the corner.
    glGenTextures(1, &_impl->sheet.texture);
    glBindTexture(GL_TEXTURE_2D, _impl->sheet.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    std::vector<uint8_t> clear(static_cast<size_t>(Impl::Sheet::kSize) * Impl::Sheet::kSize * 4, 0);
    for (int y = 0; y < Impl::Sheet::kWhite; ++y)
        std::fill_n(&clear[static_cast<size_t>(y) * Impl::Sheet::kSize * 4], Impl::Sheet::kWhite * 4, 255);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Impl::Sheet::kSize, Impl::Sheet::kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 clear.data());
    glBindTexture(GL_TEXTURE_2D, 0);
}

UiPainter::~UiPainter() {
    ImGui::SetCurrentContext(_impl->context);
    if (_ready) ImGui_ImplOpenGL3_Shutdown();
    if (_impl->atlasTexture) glDeleteTextures(1, &_impl->atlasTexture);
    if (_impl->sheet.texture) glDeleteTextures(1, &_impl->sheet.texture);
    ImGui::DestroyContext(_impl->context);
}

void UiPainter::Paint(const std::vector<GUI::TextureDraw>& overlay) {
    const vec2 screen = Input::screenSize();
    if (!_ready || screen.x < 1.0f || screen.y < 1.0f) return;  // a minimised window
    ImGui::SetCurrentContext(_impl->context);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(screen.x, screen.y);
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);  // screen sizes are drawable pixels already
    io.DeltaTime = Time::deltaTime() > 0.0f ? Time::deltaTime() : 1.0f / 60.0f;

    Impl& p = *_impl;
    p.handle = textureHandle;
    p.screenHeight = screen.y;
    // Painted again, once, when some text asked for a size the atlas had yet to hold.
    for (int attempt = 0;; ++attempt) {
        ImGui_ImplOpenGL3_NewFrame();
        ImGui::NewFrame();
        p.list = ImGui::GetBackgroundDrawList();
        p.current = p.FontTexture();
        for (Canvas* c : Canvas::DrawOrder()) p.PaintCanvas(*c);
        if (Dropdown* d = Dropdown::expanded()) p.PaintDropdownList(*d);
        p.PaintOverlay(overlay);
        p.Use(p.FontTexture());
        p.list = nullptr;
        if (!p.missingSize || attempt > 0) break;
        ImGui::EndFrame();
        p.BuildAtlas();
    }
    p.missingSize = false;

    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace engine
