/*
 * Shows who holds how much of the match as segment widths, next to the player's line and a clock.
 * Start writes the player's line once. Each watched LateUpdate counts afresh, sums the counts into
 * totals, turns each share into a width and lays both rows of segments. Only the last shown second
 * is kept between frames.
 */
#include "hud/MatchBar.h"

#include <cstdio>

#include "engine/platform/AppServices.h"
#include "engine/render/Material.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "hud/TextContrast.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/MatchTally.h"
#include "match/Outpost.h"

namespace PlayScene {
namespace {

constexpr float kReadable = 4.5f;

// Lays the segments of one bar end to end, each as wide as its share of the track.
template <class Width>
void Lay(std::vector<MatchBar::Segment>& segments, engine::Ref<engine::RectTransform> MatchBar::Segment::*bar,
         const Width& width) {
    // A segment without a rectangle on this bar takes no room, so the next one closes up. On a 200
    // unit track, holdings of 3 and 1 give widths 150 and 50, at x 0 and 150.
    float x = 0.0f;
    for (auto& segment : segments) {
        engine::RectTransform* rect = (segment.*bar).get();
        if (!rect) continue;
        const float w = width(segment.alliance);
        rect->SetAnchoredPosition(engine::vec2(x, 0.0f));
        rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, w);
        rect->gameObject().SetActive(w > 0.0f);
        x += w;
    }
}

}  // namespace

std::vector<MatchBar::Share> MatchBar::Count(const GameManager& gm) {
    std::vector<Share> shares;
    for (const AllianceGroup* group : gm.allianceGroups)
        shares.push_back({group->alliance, static_cast<int>(group->GetAllPieces().size()), 0});
    // Neutral goes last so that unowned outposts have an entry to land in. An outpost whose
    // alliance has no entry is counted nowhere, and so is missing from the totals too.
    shares.push_back({Alliance::Neutral, 0, 0});
    for (const Outpost* outpost : gm.allOutposts)
        for (Share& share : shares)
            if (share.alliance == outpost->outpostAlliance) {
                ++share.outposts;
                break;
            }
    return shares;
}

std::string MatchBar::Clock(float seconds) {
    // Zero, negative and NaN times all give 0:00; 125.9 becomes 125 and reads 2:05.
    const int whole = seconds > 0.0f ? static_cast<int>(seconds) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

// The match manager knows the player's colour from its creation on, after the HUD is built.
void MatchBar::Start() {
    engine::Text* text = playerText.get();
    if (!text || !gM) return;
    text->text = PlayerLine(gM->playerAlliance);
    if (const AllianceGroup* group = gM->GetGroup(gM->playerAlliance); group && group->baseMaterial)
        text->color = ReadableOn(group->baseMaterial->color, plateColour, kReadable);
}

void MatchBar::LateUpdate() {
    // Only the eye reads it.
    if (engine::AppServices::unwatched() || !gM) return;
    // Once the match is decided the game-over figures take its place.
    if (tally && tally->decidedAt()) {
        gameObject().SetActive(false);
        return;
    }
    const auto shares = Count(*gM);
    int pieces = 0, outposts = 0;
    for (const Share& share : shares) {
        pieces += share.pieces;
        outposts += share.outposts;
    }
    auto widthOf = [&](Alliance alliance, int Share::*measure, int total) {
        // With nothing to share out every width is 0, which hides the segments and avoids dividing
        // by zero.
        if (total <= 0) return 0.0f;
        for (const Share& share : shares)
            if (share.alliance == alliance) return trackWidth * static_cast<float>(share.*measure) / total;
        return 0.0f;
    };
    Lay(segments, &Segment::pieces, [&](Alliance a) { return widthOf(a, &Share::pieces, pieces); });
    Lay(segments, &Segment::outposts, [&](Alliance a) { return widthOf(a, &Share::outposts, outposts); });

    const int seconds = tally ? static_cast<int>(tally->Duration()) : 0;
    // The text is rewritten only when the whole second changes; starting from -1 makes the first
    // pass write 0:00.
    if (auto* text = timeText.get(); text && seconds != _shownSeconds) {
        _shownSeconds = seconds;
        text->text = Clock(static_cast<float>(seconds));
    }
}

}  // namespace PlayScene
