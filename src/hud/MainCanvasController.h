#pragma once
#include <array>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "match/IMatchListener.h"
#include "vocab/Alliance.h"

namespace engine {
struct Prefab;
class GameObject;
class Transform;
class Slider;
class RectTransform;
class Image;
class Text;
class AudioSource;
class Texture;
}  // namespace engine

namespace Audio {
class AudioDatabase;
}

namespace PlayScene {

class GameManager;
class Piece;
class Outpost;
class AllianceGroup;

// A slider overlay: the widget, its layout rectangle and, for capture sliders, the fill image.
struct SliderInformation {
    engine::Ref<engine::Slider> Slider;
    engine::Ref<engine::RectTransform> Rect;
    engine::Ref<engine::Image> Fill;
};

// A text overlay and the number of after-frame steps it has lived.
struct TextInformation {
    engine::Ref<engine::GameObject> GO;
    engine::Ref<engine::Text> Txt;
    engine::Ref<engine::RectTransform> Rect;
    int AnimProg = 0;
    // Banners only: the dark plate the text stands on, which is the banner's scene object.
    engine::Ref<engine::Image> Plate;
};

// The match's screen-space overlays that follow things on the board: health bars, capture sliders,
// level-up texts and elimination banners. The match says when an overlay comes and goes; every
// after-frame step places, sizes, fills and fades them from the match camera.
class MainCanvasController : public engine::Component, public IMatchListener {
public:
    static constexpr float InitialCameraSize = 5.0f;

    // Authored.
    engine::Ref<GameManager> gM;
    engine::Ref<engine::GameObject> settingsPanel;  // may be absent
    std::shared_ptr<Audio::AudioDatabase> audioDatabase;
    engine::Ref<engine::Transform> uiSpawnElementsParent;
    // Each alliance's mark, by its number, shown in the alliance's colour on an "AllianceMark" image of
    // a health bar (the piece's) or capture slider (the invader's); one without that image shows none.
    std::array<std::shared_ptr<engine::Texture>, 6> marks;
    // What banners stay off while it is shown (panels, the minimap, the match bar); every shown button
    // outside the overlays is kept clear as well.
    std::vector<engine::Ref<engine::RectTransform>> keepClear;

    // Banners: a plate of this size in canvas units, in a column from this far below the top.
    static inline const engine::vec2 kBannerSize{480.0f, 30.0f};
    static constexpr float kBannerTop = 8.0f;
    static constexpr float kBannerGap = 6.0f;
    static constexpr float kBannerFontSize = 20.0f;
    // Level-up texts never shrink below this, in canvas units, however far the camera zooms out.
    static constexpr float kLvlUpMinFontSize = 20.0f;
    // The banner plate's colour, and how far every team colour on it stands out.
    static inline const engine::vec4 kBannerPlate{0.07f, 0.07f, 0.09f, 0.8f};
    static constexpr float kBannerContrast = 4.5f;

    void AddHealthBar(Piece* piece);
    void RemoveHealthBar(Piece* piece);
    void AddInvasionSlider(Outpost* outpost);
    void RemoveInvasionSlider(Outpost* outpost);
    void AddLvlUpText(Piece* piece);
    void RemoveLvlUpText(Piece* piece);
    void AddEliminationText(AllianceGroup* alliance);
    // What the match tells: pieces get a bar and lose it with their level-up text, captures show a slider,
    // an eliminated alliance a banner.
    void OnPieceSpawned(Piece& piece) override { AddHealthBar(&piece); }
    void OnPieceLevelledUp(Piece& piece) override { AddLvlUpText(&piece); }
    void OnPieceDied(Piece& piece) override;
    void OnCaptureStarted(Outpost& outpost) override { AddInvasionSlider(&outpost); }
    void OnCaptureEnded(Outpost& outpost) override { RemoveInvasionSlider(&outpost); }
    void OnAllianceEliminated(AllianceGroup& group) override { AddEliminationText(&group); }

    // The bars' marks and the capture sliders take their alliances' colours again (the palette has changed).
    void RefreshColours();

    // Bound to the HUD's settings button: shows the panel if hidden, hides it if shown.
    void SettingsButton();

    void Start() override;
    void LateUpdate() override;

    // Overlay sizes are authored for orthographic size 5 and grow as the camera zooms in.
    static engine::vec2 ScaledSize(engine::vec2 initial, float orthographicSize) {
        return initial * InitialCameraSize / orthographicSize;
    }

    // Read access, in insertion order.
    const SliderInformation* FindHealthBar(const Piece* piece) const;
    const SliderInformation* FindInvasionSlider(const Outpost* outpost) const;
    const TextInformation* FindLvlUpText(const Piece* piece) const;
    const TextInformation* FindEliminationText(const AllianceGroup* group) const;
    size_t healthBarCount() const { return _healthBarDict.size(); }
    size_t invasionSliderCount() const { return _invasionDict.size(); }
    size_t lvlUpTextCount() const { return _lvlUpTextDict.size(); }
    size_t eliminationTextCount() const { return _eliminationTextDict.size(); }
    // The banners in stacking order.
    std::vector<const TextInformation*> EliminationTexts() const;
    engine::AudioSource* audioSource() const;

private:
    template <class K, class V>
    using OrderedMap = std::vector<std::pair<engine::Ref<K>, V>>;

    void RemoveEliminationText(AllianceGroup* ag);
    void ShowMark(engine::GameObject& overlay, Alliance alliance) const;
    // Puts every banner in its column slot, or hides it while it waits for one.
    void PlaceBanners();
    // A clone under the overlay parent: at the world origin with no rotation, or in the template's pose.
    engine::GameObject* CloneOverlay(const engine::Prefab& overlayTemplate, bool atOrigin);

    OrderedMap<AllianceGroup, TextInformation> _eliminationTextDict;
    OrderedMap<Piece, SliderInformation> _healthBarDict;
    engine::vec2 _initialHealthSize{50.0f, 20.0f};
    engine::vec2 _initialInvasionSize{80.0f, 30.0f};
    engine::vec2 _initialLvlUpTextSize{600.0f, 50.0f};
    OrderedMap<Outpost, SliderInformation> _invasionDict;
    OrderedMap<Piece, TextInformation> _lvlUpTextDict;
    std::vector<AllianceGroup*> _allianceGroupDestroy;
    std::vector<Piece*> _lvlUpDestroy;
    engine::Ref<engine::AudioSource> _audioSource;
};

}  // namespace PlayScene
