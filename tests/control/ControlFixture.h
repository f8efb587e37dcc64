#pragma once
// The scene the input-controller tests share: a small match (the MatchFixture) seen through the match
// camera, pitched 45 degrees, 15 behind and 10 above the red base at z = -5, orthographic size 4 on
// 800 x 450 pixels: 56.25 pixels a board unit. The factory adds the platform's controller; a HUD panel
// fills the bottom-right corner and the deselect button the top-right one; a rock is a solid on no
// game layer.
#include <memory>
#include <string>
#include <vector>

#include "control/CameraController.h"
#include "control/InputFactory.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "match/MatchFixture.h"

namespace control_test {

using engine::vec2;
using engine::vec3;
using match_test::Alliance;
using PlayScene::Piece;

constexpr int kPlayerLayer = 10;
constexpr int kEnemyLayer = 11;

class ControlFixture : public match_test::MatchFixture {
protected:
    // Builds the match with the given red and blue pieces, sets the deselect button and runs the first frame.
    void MakeMatch(std::vector<match_test::Authored> pieces, int deselectSetting) {
        Options o;
        o.bases = {{Alliance::Red, vec3(0.0f, 0.0f, -5.0f)}, {Alliance::Blue, vec3(0.0f, 0.0f, 5.0f)}};
        o.pieces = std::move(pieces);
        o.outposts = {vec3(2.5f, 0.0f, -4.5f)};
        o.extra = [this](engine::Scene& s) { BuildControl(s); };
        Match(o);
        Global::StaticInformation::SetDeselectButton(deselectSetting);
        h.Step();  // first frame
    }

    void BuildControl(engine::Scene& s) {
        for (Piece* p : _authored) p->gameObject().layer = p->alliance == Alliance::Red ? kPlayerLayer : kEnemyLayer;

        engine::GameObject* rock = s.CreateGameObject("Rock");
        rock->transform().SetPosition(vec3(-1.0f, 0.25f, -8.0f));
        rock->AddComponent<engine::BoxCollider>()->size = vec3(0.5f);

        engine::GameObject* cameraObject = s.CreateGameObject("Main Camera");
        cameraObject->transform().SetPosition(vec3(0.0f, 10.0f, -10.0f));  // an offset from the player's base
        cameraObject->transform().SetEulerAngles(vec3(45.0f, 0.0f, 0.0f));
        _cam = cameraObject->AddComponent<engine::Camera>();
        _cam->orthographic = true;
        _cam->orthographicSize = 4.0f;
        _rig = cameraObject->AddComponent<Controller::CameraController>();
        _gm->mainCamera = _cam;
        _gm->cameraController = _rig;

        s.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
        engine::GameObject* hud = s.CreateGameObject("HUD");
        hud->AddComponent<engine::Canvas>();
        engine::RectTransform::Of(*hud);
        Corner(s, "Panel", hud, vec2(1.0f, 0.0f), vec2(100.0f, 100.0f));
        _button = Corner(s, "DeselectButton", hud, vec2(1.0f, 1.0f), vec2(80.0f, 40.0f));
        _button->AddComponent<engine::Button>();
        _button->SetActive(false);

        engine::GameObject* input = s.CreateGameObject("Input");
        _factory = input->AddComponent<Controller::InputFactory>();
        _factory->gM = _gm;
        _factory->selectionTexturePc = _pcImage;
        _factory->selectionTextureAndroid = _touchImage;
        _factory->doubleTapTexture = _doubleTapImage;
        _factory->trailTemplate = TrailTemplate();
        _factory->deselectButton = _button;
    }

    static engine::Prefab TrailTemplate() {
        return engine::Prefab{"Trail", [](engine::Scene& s, engine::Transform* parent) {
                                  engine::GameObject* go = s.CreateGameObject("Trail", parent);
                                  go->AddComponent<engine::TrailRenderer>()->time = 0.5f;
                                  return go;
                              }};
    }

    // An image filling a corner of the screen (no canvas scaler: canvas units are pixels).
    static engine::GameObject* Corner(engine::Scene& s, const std::string& name, engine::GameObject* hud, vec2 corner,
                                      vec2 size) {
        engine::GameObject* go = s.CreateGameObject(name, &hud->transform());
        auto* rect = engine::RectTransform::Of(*go);
        rect->anchorMin = rect->anchorMax = rect->pivot = corner;
        rect->SetAnchoredPosition(vec2(0.0f));
        rect->sizeDelta = size;
        go->AddComponent<engine::Image>();
        return go;
    }

    PlayScene::AllianceGroup* Player() { return Group(Alliance::Red); }
    Piece* Authored(int index) { return _authored[static_cast<size_t>(index)]; }

    // The pixel of a board point, and of a piece's body (half way up its capsule).
    vec2 PixelOf(const vec3& world) const { return vec2(_cam->WorldToScreenPoint(world)); }
    vec2 BodyPixel(Piece* p) const { return PixelOf(p->GetPosition() + vec3(0.0f, 0.15f, 0.0f)); }
    vec2 FootPixel(Piece* p) const { return PixelOf(p->GetPosition()); }
    vec2 ButtonPixel() const { return vec2(760.0f, 430.0f); }
    vec2 PanelPixel() const { return vec2(750.0f, 50.0f); }

    void Select(std::initializer_list<int> indices) {
        for (int i : indices) Authored(i)->SwitchToSelected();
    }
    std::vector<Piece*> Selected() { return Player()->GetAllSelected(); }
    bool ButtonShown() const { return _button->activeSelf(); }
    int Marks() { return _gm->markParent->childCount(); }

    engine::Camera* _cam = nullptr;
    Controller::CameraController* _rig = nullptr;
    Controller::InputFactory* _factory = nullptr;
    engine::GameObject* _button = nullptr;
    std::shared_ptr<engine::Texture> _pcImage = std::make_shared<engine::Texture>(4, 4, "pc");
    std::shared_ptr<engine::Texture> _touchImage = std::make_shared<engine::Texture>(4, 4, "touch");
    std::shared_ptr<engine::Texture> _doubleTapImage = std::make_shared<engine::Texture>(4, 4, "double tap");
};

}  // namespace control_test
