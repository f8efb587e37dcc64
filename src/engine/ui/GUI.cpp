#include "engine/ui/GUI.h"

#include "engine/core/Time.h"

namespace engine {
namespace {

struct State {
    int64_t frame = -1;
    std::vector<GUI::TextureDraw> draws;
};

State& S() {
    static State s;
    return s;
}

// A list left over from an earlier frame is dropped on first touch, so no one has to clear it.
std::vector<GUI::TextureDraw>& Current() {
    State& s = S();
    if (s.frame != Time::frameCount()) {
        s.frame = Time::frameCount();
        s.draws.clear();
    }
    return s.draws;
}

}  // namespace

void GUI::DrawTexture(const Rect& position, std::shared_ptr<Texture> texture, const vec4& color) {
    Current().push_back({position, std::move(texture), color});
}

const std::vector<GUI::TextureDraw>& GUI::drawList() { return Current(); }

void GUI::Clear() { Current().clear(); }

}  // namespace engine
