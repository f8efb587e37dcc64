#include "hud/MainCanvasController.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "hud/AudioDatabase.h"
#include "hud/BannerColumn.h"
#include "hud/TextContrast.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Outpost.h"
#include "match/Piece.h"

namespace PlayScene {
namespace {

constexpr float kHealthBarLift = 0.6f;
constexpr float kInvasionSliderDrop = 0.4f;
constexpr float kLvlUpTextLift = 0.5f;
// What a banner leaves of the screen's width, and a generous guess at its letters' mean width (of the
// font size): words that might not fit on one line wrap onto a second.
constexpr float kBannerMargin = 20.0f;
constexpr float kBannerLetterWidth = 0.55f;
constexpr float kLvlUpFontSize = 35.0f;
constexpr float kFillAlpha = 0.8f;

// Banners fade in over 80 steps, hold, fade out from step 400 and go at 480.
constexpr int kBannerFadeIn = 80;
constexpr int kBannerFadeOut = 400;
constexpr int kBannerEnd = 480;
// Level-up texts: in over 60 steps, out from step 300, gone at 360.
constexpr int kLvlUpFadeIn = 60;
constexpr int kLvlUpFadeOut = 300;
constexpr int kLvlUpEnd = 360;

template <class K, class V>
auto FindEntry(std::vector<std::pair<engine::Ref<K>, V>>& map, const K* key) {
    return std::find_if(map.begin(), map.end(), [&](const auto& e) { return key && e.first.get() == key; });
}

template <class K, class V>
const V* FindValue(const std::vector<std::pair<engine::Ref<K>, V>>& map, const K* key) {
    for (const auto& e : map)
        if (key && e.first.get() == key) return &e.second;
    return nullptr;
}

engine::GameObject* ObjectOf(const SliderInformation& info) {
    if (auto* slider = info.Slider.get()) return &slider->gameObject();
    if (auto* rect = info.Rect.get()) return &rect->gameObject();
    return nullptr;
}

void DestroyOverlay(const SliderInformation& info) { engine::Destroy(ObjectOf(info)); }
void DestroyOverlay(const TextInformation& info) { engine::Destroy(info.GO.get()); }

void SetSize(engine::RectTransform* rect, engine::vec2 size) {
    if (!rect) return;
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, size.y);
}

// Drops the entries whose owner has gone without telling us, with their overlays.
template <class K, class V>
void PruneGoneOwners(std::vector<std::pair<engine::Ref<K>, V>>& map) {
    std::erase_if(map, [](const auto& e) {
        if (e.first) return false;
        DestroyOverlay(e.second);
        return true;
    });
}

TextInformation RecordText(engine::GameObject* go) {
    TextInformation info;
    info.GO = go;
    info.Txt = go->GetComponentInChildren<engine::Text>(true);
    info.Rect = engine::RectTransform::Of(info.Txt ? info.Txt->gameObject() : *go);
    info.AnimProg = 0;
    return info;
}

}  // namespace

engine::GameObject* MainCanvasController::CloneOverlay(const engine::Prefab& overlayTemplate, bool atOrigin) {
    engine::Transform* parent = uiSpawnElementsParent.get();
    if (!parent) throw engine::Error("MainCanvasController has no overlay parent");
    engine::GameObject* go =
        atOrigin ? engine::Instantiate(overlayTemplate, engine::vec3(0.0f), engine::quat(1, 0, 0, 0), parent)
                 : engine::Instantiate(overlayTemplate, parent);
    if (!go) throw engine::Error("overlay template \"" + overlayTemplate.name + "\" built nothing");
    return go;
}

void MainCanvasController::ShowMark(engine::GameObject& overlay, Alliance alliance) const {
    engine::Transform* markObject = overlay.transform().Find("AllianceMark");
    auto* mark = markObject ? markObject->gameObject().GetComponent<engine::Image>() : nullptr;
    if (!mark) return;
    const int k = static_cast<int>(alliance);
    mark->sprite = k >= 0 && k < 6 ? marks[static_cast<size_t>(k)] : nullptr;
    if (const auto& material = gM->GetBaseMaterial(alliance)) mark->color = material->color;
}

void MainCanvasController::AddHealthBar(Piece* piece) {
    if (!piece || !gM) return;
    engine::GameObject* go = CloneOverlay(gM->healthBarTemplate, true);
    SliderInformation info;
    info.Slider = go->GetComponentInChildren<engine::Slider>(true);
    info.Rect = engine::RectTransform::Of(*go);
    ShowMark(*go, piece->GetAlliance());
    go->SetActive(true);
    if (auto it = FindEntry(_healthBarDict, piece); it != _healthBarDict.end()) {
        DestroyOverlay(it->second);
        it->second = info;
    } else {
        _healthBarDict.emplace_back(piece, info);
    }
}

void MainCanvasController::OnPieceDied(Piece& piece) {
    RemoveHealthBar(&piece);
    RemoveLvlUpText(&piece);
}

void MainCanvasController::RemoveHealthBar(Piece* piece) {
    auto it = FindEntry(_healthBarDict, piece);
    if (it == _healthBarDict.end()) return;
    DestroyOverlay(it->second);
    _healthBarDict.erase(it);
}

void MainCanvasController::AddInvasionSlider(Outpost* outpost) {
    if (!outpost || !gM) return;
    engine::GameObject* go = CloneOverlay(gM->invasionSliderTemplate, true);
    engine::Transform* fillArea = go->transform().Find("Fill Area");
    engine::Image* fill = fillArea ? fillArea->gameObject().GetComponentInChildren<engine::Image>(true) : nullptr;
    if (!fill) {
        engine::Destroy(go);
        throw engine::Error("invasion slider template \"" + gM->invasionSliderTemplate.name +
                            "\" has no image under \"Fill Area\"");
    }
    engine::vec4 colour = outpost->GetInvadingColor();
    colour.a = kFillAlpha;
    fill->color = colour;

    ShowMark(*go, outpost->GetInvadingAlliance());

    SliderInformation info;
    info.Slider = go->GetComponentInChildren<engine::Slider>(true);
    info.Rect = engine::RectTransform::Of(*go);
    info.Fill = fill;
    go->SetActive(true);
    if (auto it = FindEntry(_invasionDict, outpost); it != _invasionDict.end()) {
        DestroyOverlay(it->second);
        it->second = info;
    } else {
        _invasionDict.emplace_back(outpost, info);
    }
}

void MainCanvasController::RemoveInvasionSlider(Outpost* outpost) {
    auto it = FindEntry(_invasionDict, outpost);
    if (it == _invasionDict.end()) return;
    DestroyOverlay(it->second);
    _invasionDict.erase(it);
}

void MainCanvasController::AddLvlUpText(Piece* piece) {
    if (!piece || !gM) return;
    engine::GameObject* go = CloneOverlay(gM->eliminationTextTemplate, false);
    TextInformation info = RecordText(go);
    if (auto* txt = info.Txt.get()) {
        txt->text = "Lvl up!";
        txt->dilation = -1.0f;
        txt->color = engine::vec4(1.0f);
    }
    if (auto it = FindEntry(_lvlUpTextDict, piece); it != _lvlUpTextDict.end()) {
        DestroyOverlay(it->second);
        it->second = info;
    } else {
        _lvlUpTextDict.emplace_back(piece, info);
    }
}

void MainCanvasController::RemoveLvlUpText(Piece* piece) {
    auto it = FindEntry(_lvlUpTextDict, piece);
    if (it == _lvlUpTextDict.end()) return;
    DestroyOverlay(it->second);
    _lvlUpTextDict.erase(it);
}

void MainCanvasController::AddEliminationText(AllianceGroup* alliance) {
    if (!alliance || !gM) return;
    if (!_audioSource) _audioSource = GetComponent<engine::AudioSource>();
    if (auto* source = _audioSource.get()) {
        source->clip = audioDatabase ? audioDatabase->GetAllianceEliminatedClip(alliance->alliance) : nullptr;
        if (alliance->alliance != gM->playerAlliance && source->clip) source->Play();
    }

    // The text on a plate of its own, so that every team colour reads on the pale board.
    auto* plate = uiSpawnElementsParent->gameObject().scene().CreateGameObject("Banner", uiSpawnElementsParent.get());
    engine::RectTransform* plateRect = engine::RectTransform::Of(*plate);
    plateRect->sizeDelta = kBannerSize;
    plate->transform().SetLocalPosition(engine::vec3(0.0f));
    auto* plateImage = plate->AddComponent<engine::Image>();
    plateImage->color = kBannerPlate;
    plateImage->color.a = 0.0f;
    plateImage->raycastTarget = false;
    engine::GameObject* go = CloneOverlay(gM->eliminationTextTemplate, false);
    go->transform().SetParent(&plate->transform(), false);
    if (auto* rect = engine::RectTransform::Of(*go)) {
        rect->anchorMin = engine::vec2(0.0f);
        rect->anchorMax = engine::vec2(1.0f);
        rect->sizeDelta = engine::vec2(0.0f);
        rect->SetAnchoredPosition(engine::vec2(0.0f));
    }
    TextInformation info = RecordText(go);
    info.GO = plate;
    info.Plate = plateImage;
    if (auto* txt = info.Txt.get()) {
        txt->text = alliance->ToString() + " Team has been eliminated!";
        txt->dilation = -1.0f;
        txt->fontSize = kBannerFontSize;
        txt->wordWrap = false;
        if (const auto& material = gM->GetBaseMaterial(alliance->alliance))
            txt->color = ReadableOn(material->color, kBannerPlate, kBannerContrast);
    }
    // A group that is refilled and eliminated again gets a fresh banner at the end of the stack.
    RemoveEliminationText(alliance);
    _eliminationTextDict.emplace_back(alliance, info);
}

void MainCanvasController::RemoveEliminationText(AllianceGroup* ag) {
    auto it = FindEntry(_eliminationTextDict, ag);
    if (it == _eliminationTextDict.end()) return;
    DestroyOverlay(it->second);
    _eliminationTextDict.erase(it);
}

void MainCanvasController::RefreshColours() {
    if (!gM) return;
    for (auto& [piece, info] : _healthBarDict)
        if (engine::RectTransform* rect = info.Rect.get(); rect && piece)
            ShowMark(rect->gameObject(), piece->GetAlliance());
    for (auto& [outpost, info] : _invasionDict) {
        engine::RectTransform* rect = info.Rect.get();
        const auto& on = outpost ? outpost->GetOtherColliders() : std::vector<engine::Ref<Piece>>{};
        if (!rect || std::none_of(on.begin(), on.end(), [](const auto& p) { return p.get() != nullptr; })) continue;
        ShowMark(rect->gameObject(), outpost->GetInvadingAlliance());
        if (auto* fill = info.Fill.get())
            fill->color = engine::vec4(engine::vec3(outpost->GetInvadingColor()), kFillAlpha);
    }
}

void MainCanvasController::PlaceBanners() {
    if (_eliminationTextDict.empty()) return;
    engine::Transform* parent = uiSpawnElementsParent.get();
    engine::RectTransform* parentRect = parent ? engine::RectTransform::Of(parent->gameObject()) : nullptr;
    const engine::Canvas* canvas = parentRect ? parentRect->rootCanvas() : nullptr;
    const float unit = canvas ? canvas->scaleFactor() : 1.0f;
    const engine::vec2 screen = engine::Input::screenSize();

    std::vector<engine::Rect> clear;
    for (const auto& ref : keepClear)
        if (engine::RectTransform* rect = ref.get(); rect && rect->gameObject().activeInHierarchy())
            clear.push_back(rect->GetScreenRect());
    for (engine::Button* button : scene().FindObjectsOfType<engine::Button>())
        if (!button->transform().IsChildOf(parent) && button->isActiveAndEnabled())
            clear.push_back(engine::RectTransform::Of(button->gameObject())->GetScreenRect());

    // No wider than the screen leaves room for (a large UI scale); then the words may take two lines.
    const float width = std::min(kBannerSize.x, screen.x / unit - kBannerMargin);
    size_t longest = 0;
    for (const auto& [group, info] : _eliminationTextDict)
        if (const engine::Text* txt = info.Txt.get()) longest = std::max(longest, txt->text.size());
    const bool wrap = static_cast<float>(longest) * kBannerLetterWidth * kBannerFontSize > width - kBannerFontSize;
    const engine::vec2 size(width, kBannerSize.y + (wrap ? kBannerFontSize * 1.2f : 0.0f));
    for (auto& [group, info] : _eliminationTextDict) {
        if (engine::Text* txt = info.Txt.get()) txt->wordWrap = wrap;
        if (engine::GameObject* go = info.GO.get()) SetSize(engine::RectTransform::Of(*go), size);
    }

    BannerColumn column;
    column.centreX = screen.x * 0.5f;
    column.top = kBannerTop * unit;
    column.bottom = screen.y;
    column.gap = kBannerGap * unit;
    column.size = size * unit;
    const auto slots = column.Place(_eliminationTextDict.size(), clear);
    for (size_t k = 0; k < slots.size(); ++k) {
        engine::GameObject* go = _eliminationTextDict[k].second.GO.get();
        if (!go) continue;
        go->SetActive(slots[k].has_value());
        if (!slots[k]) continue;
        const engine::vec2 centre = slots[k]->center();
        go->transform().SetPosition(engine::vec3(centre.x, screen.y - centre.y, 0.0f));
    }
}

void MainCanvasController::SettingsButton() {
    if (auto* panel = settingsPanel.get()) panel->SetActive(!panel->activeSelf());
}

void MainCanvasController::Start() { _audioSource = GetComponent<engine::AudioSource>(); }

void MainCanvasController::LateUpdate() {
    engine::Camera* camera = gM ? gM->mainCamera.get() : nullptr;
    if (!camera) return;
    const float s = camera->orthographicSize;
    const engine::vec3 up = camera->transform().up();

    PruneGoneOwners(_healthBarDict);
    PruneGoneOwners(_invasionDict);
    PruneGoneOwners(_lvlUpTextDict);

    // Overlays follow what they mark for the eye alone; their lifetimes run all the same.
    const bool place = !engine::AppServices::unwatched();

    // 1. Health bars.
    for (auto& [piece, info] : _healthBarDict) {
        if (!place) break;
        engine::RectTransform* rect = info.Rect.get();
        if (!rect) continue;
        rect->transform().SetPosition(camera->WorldToScreenPoint(piece->GetPosition() + up * kHealthBarLift));
        SetSize(rect, ScaledSize(_initialHealthSize, s));
        if (auto* slider = info.Slider.get()) slider->SetValue(piece->GetHealth() / piece->GetMaxHealth());
    }

    // 2. Capture sliders.
    for (auto& [outpost, info] : _invasionDict) {
        if (!place) break;
        engine::RectTransform* rect = info.Rect.get();
        if (!rect) continue;
        rect->transform().SetPosition(camera->WorldToScreenPoint(outpost->GetPosition() - up * kInvasionSliderDrop));
        SetSize(rect, ScaledSize(_initialInvasionSize, s));
        if (auto* slider = info.Slider.get())
            slider->SetValue(outpost->GetInvasionProgress() / Outpost::GetTimeNeeded());
    }

    // 3. Banners, in their column; one waiting for a place neither shows nor ages.
    _allianceGroupDestroy.clear();
    if (place) PlaceBanners();
    for (auto& [group, info] : _eliminationTextDict) {
        engine::GameObject* go = info.GO.get();
        if (go && !go->activeSelf()) continue;
        const int prog = ++info.AnimProg;
        engine::Text* txt = info.Txt.get();
        if (prog < kBannerFadeIn) {
            if (txt) txt->dilation = static_cast<float>(prog) / kBannerFadeIn - 1.0f;
        } else if (prog < kBannerFadeOut) {
        } else if (prog < kBannerEnd) {
            if (txt) txt->dilation = static_cast<float>(kBannerFadeOut - prog) / kBannerFadeIn;
        } else {
            _allianceGroupDestroy.push_back(group.get());
        }
        // The plate comes and goes with its text.
        if (auto* plate = info.Plate.get(); plate && txt)
            plate->color.a = kBannerPlate.a * std::clamp(1.0f + txt->dilation, 0.0f, 1.0f);
    }
    for (AllianceGroup* group : _allianceGroupDestroy) RemoveEliminationText(group);
    // A banner whose group has gone is dropped when its time is up all the same.
    std::erase_if(_eliminationTextDict, [](const auto& e) {
        if (e.first || e.second.AnimProg < kBannerEnd) return false;
        DestroyOverlay(e.second);
        return true;
    });

    // 4. Level-up texts.
    _lvlUpDestroy.clear();
    for (auto& [piece, info] : _lvlUpTextDict) {
        const int prog = ++info.AnimProg;
        engine::Text* txt = info.Txt.get();
        if (place) {
            if (auto* go = info.GO.get())
                go->transform().SetPosition(camera->WorldToScreenPoint(piece->GetPosition() + up * kLvlUpTextLift));
            // Readable however far the camera zooms out; growing as it zooms in.
            const float font = std::max(kLvlUpMinFontSize, kLvlUpFontSize / s);
            if (txt) txt->fontSize = font;
            SetSize(info.Rect.get(), glm::max(ScaledSize(_initialLvlUpTextSize, s), engine::vec2(8.0f, 2.0f) * font));
        }
        if (prog < kLvlUpFadeIn) {
            if (txt) txt->dilation = static_cast<float>(prog) / kLvlUpFadeIn - 1.0f;
        } else if (prog < kLvlUpFadeOut) {
        } else if (prog < kLvlUpEnd) {
            if (txt) txt->dilation = static_cast<float>(kLvlUpFadeOut - prog) / kLvlUpFadeIn;
        } else {
            _lvlUpDestroy.push_back(piece.get());
        }
    }
    for (Piece* piece : _lvlUpDestroy) RemoveLvlUpText(piece);
}

const SliderInformation* MainCanvasController::FindHealthBar(const Piece* piece) const {
    return FindValue(_healthBarDict, piece);
}
const SliderInformation* MainCanvasController::FindInvasionSlider(const Outpost* outpost) const {
    return FindValue(_invasionDict, outpost);
}
const TextInformation* MainCanvasController::FindLvlUpText(const Piece* piece) const {
    return FindValue(_lvlUpTextDict, piece);
}
const TextInformation* MainCanvasController::FindEliminationText(const AllianceGroup* group) const {
    return FindValue(_eliminationTextDict, group);
}
std::vector<const TextInformation*> MainCanvasController::EliminationTexts() const {
    std::vector<const TextInformation*> out;
    for (const auto& e : _eliminationTextDict) out.push_back(&e.second);
    return out;
}
engine::AudioSource* MainCanvasController::audioSource() const { return _audioSource.get(); }

}  // namespace PlayScene
