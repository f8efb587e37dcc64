#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/ui/GUI.h"

namespace engine {

class Texture;

// Paints the UI through Dear ImGui's draw lists and its OpenGL3 back end: every active root canvas,
// bottom first, its graphics in draw order; then the open dropdown list; then the overlay pass's GUI
// drawing on top. ImGui only paints: it is given no input, so the pointer stays with the EventSystem.
//
// Needs a current GL context for its whole life; App makes one in windowed runs and none headless.
// Fonts come from the system (DejaVu Sans); without them it logs so and uses ImGui's built-in font.
// One painter at a time: ImGui's context is process-wide.
class UiPainter {
public:
    UiPainter();
    // With other font files (a test of the fallback).
    UiPainter(const std::string& regularFont, const std::string& boldFont);
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Whether the GL back end started; a painter that did not paints nothing.
    bool ready() const { return _ready; }
    // The system fonts were found (else the built-in one stands in).
    bool systemFonts() const { return _systemFonts; }

    // Where textures' GL names come from: the renderer's texture store, which uploads pictures from
    // their pixels. Unset, only textures that already have a name (nativeHandle) are drawn.
    std::function<uint32_t(const std::shared_ptr<Texture>&)> textureHandle;

    // Paints this frame's UI over the frame buffer, sized as Input::screenSize() reports.
    void Paint(const std::vector<GUI::TextureDraw>& overlay = GUI::drawList());

    // The block `text` takes when painted at `px` pixels in the regular face, wrapped at wrapWidth (0: only
    // at newlines): its widest line and its height. Needs no GL context and no painter (layout checks).
    static vec2 MeasureText(const std::string& text, float px, float wrapWidth);

    static constexpr const char* kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    bool _ready = false;
    bool _systemFonts = false;
};

}  // namespace engine
