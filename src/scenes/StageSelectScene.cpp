/*
 * Assembles the map selection screen: cameras, backdrop, pedestal, play button, figure, interface
 * and skin picker. The helpers create scene objects and hand back plain pointers, and Build then
 * ties them to the manager, the two stage modes and the input component, so that a press runs from
 * a button's listener into one of those. Difficulty 0 to 2 and colour 0 to 5 serve as shared
 * indices across looks, walls, swatches and listeners. The order in Build matters, because the
 * animations are authored from the figure's finished pose and the manager's filled fields.
 */
#include "scenes/StageSelectScene.h"

#include <array>

#include "art/MenuSet.h"
#include "control/InputFactory.h"
#include "art/Shapes.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/anim/Animator.h"
#include "engine/platform/FrameCap.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/Piece.h"
#include "menus/Backgrounds.h"
#include "menus/CanvasFadeInOut.h"
#include "menus/MapSelectInput.h"
#include "menus/MapSelectManager.h"
#include "menus/PlayButton.h"
#include "progress/ShopDatabase.h"
#include "menus/SkinCanvas.h"
#include "menus/SkinSelectValues.h"
#include "menus/UiMode1.h"
#include "menus/UiMode2.h"
#include "progress/StaticInformation.h"
#include "scenes/BehindWidget.h"
#include "scenes/MapMiniature.h"
#include "scenes/MatchAssets.h"
#include "scenes/SaveNoticeWindow.h"
#include "scenes/SkinPictures.h"
#include "scenes/SceneFade.h"
#include "scenes/StageSelectAnimations.h"
#include "scenes/StageSelectTutorial.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::RectTransform;
using engine::vec2;
using engine::vec3;
using engine::vec4;
using namespace widgets;

// Both cameras and the backdrop's turning axis take their x and z from here, so moving the main
// camera carries the other two along.
constexpr vec3 kCameraPosition{0.0f, 11.0f, 3.0f};
constexpr vec3 kCameraEuler{39.0f, 0.0f, 0.0f};
constexpr float kFieldOfView = 50.0f;
constexpr float kFigureScale = 7.0f;
// Beyond the main camera's far plane of 40 and within the backdrop camera's 400, so a larger value
// has to be checked against the latter.
constexpr float kBackdropApothem = 70.0f;
// The cylinder's side d faces the camera after d turns to the right from its first-frame pose.
constexpr std::array<float, 3> kCylinderFaces{270.0f, 150.0f, 30.0f};
// The backdrop's wall for difficulty d faces the camera after d turns to the right: its turn about y.
constexpr std::array<float, 3> kBackdropWallTurns{0.0f, 120.0f, -120.0f};

const vec4 kInk{0.1f, 0.1f, 0.14f, 1.0f};
const vec4 kGold{0.98f, 0.82f, 0.3f, 1.0f};

// Makes a new material on each call, so a later change to one object's colour does not spread to
// another object made with the same name.
std::shared_ptr<engine::Material> Lit(const char* name, vec4 colour = vec4(1.0f)) {
    return std::make_shared<engine::Material>(name, engine::ShaderKind::Lit, colour);
}

// The renderer is returned rather than the object, so that a caller can go on to switch off
// shadows or place the part through its transform. The material may be shared between shapes, as
// the three backdrop walls do.
engine::MeshRenderer* Shape(engine::Scene& s, const std::string& name, engine::Transform* parent, art::MeshPtr mesh,
                            std::shared_ptr<engine::Material> material) {
    auto* renderer = s.CreateGameObject(name, parent)->AddComponent<engine::MeshRenderer>();
    renderer->mesh = std::move(mesh);
    renderer->sharedMaterial = std::move(material);
    return renderer;
}

engine::Button* SizedButton(engine::Scene& s, const std::string& name, engine::Transform* parent, vec2 anchor,
                            vec2 position, vec2 size, const std::string& label, float fontSize) {
    auto* button = MenuButton(s, name, parent, vec2(0.0f), label);
    auto* rect = RectTransform::Of(button->gameObject());
    rect->anchorMin = rect->anchorMax = anchor;
    rect->SetAnchoredPosition(position);
    rect->sizeDelta = size;
    // Relies on MenuButton putting its label in as the first child. The label gets the button's
    // new size as well, because its rectangle is separate and would otherwise keep the size
    // MenuButton gave it.
    auto* text = button->transform().GetChild(0)->gameObject().GetComponent<engine::Text>();
    RectTransform::Of(text->gameObject())->sizeDelta = size;
    text->fontSize = fontSize;
    button->targetGraphic = button->GetComponent<engine::Image>();
    return button;
}

engine::Image* Panel(engine::Scene& s, const std::string& name, engine::Transform* parent, vec2 anchor, vec2 position,
                     vec2 size, vec4 colour) {
    auto* image = Widget(s, name, parent, anchor, position, size)->gameObject().AddComponent<engine::Image>();
    image->color = colour;
    return image;
}

// The three looks of the backdrop: the easy one full, the others faded out.
std::array<engine::PostProcessVolume*, 3> BuildLooks(engine::Scene& s) {
    // The position in the array is the difficulty: Build hands 0, 1 and 2 to the backgrounds as
    // easy, medium and hard, so the order of the names and of the cases below must stay the same.
    std::array<engine::PostProcessVolume*, 3> volumes{};
    const char* names[3] = {"Easy look", "Medium look", "Hard look"};
    for (int d = 0; d < 3; ++d) {
        auto profile = std::make_shared<engine::PostProcessProfile>();
        profile->name = names[d];
        auto& g = profile->colorGrading;
        g.enabled = true;
        auto& v = profile->vignette;
        v.enabled = true;
        // Each case sets just what differs from a fresh profile. The easy look leaves contrast as
        // it was, for example, and the hard look alone gives the vignette a colour. The default
        // case is difficulty 2, as the loop goes no further.
        switch (d) {
            case 0:
                g.saturation = 8.0f;
                g.colorFilter = vec4(0.97f, 1.02f, 0.99f, 1.0f);
                v.intensity = 0.15f;
                break;
            case 1:
                g.saturation = 4.0f;
                g.contrast = 6.0f;
                g.colorFilter = vec4(1.04f, 0.99f, 0.92f, 1.0f);
                v.intensity = 0.22f;
                break;
            default:
                g.saturation = -10.0f;
                g.contrast = 12.0f;
                g.colorFilter = vec4(1.05f, 0.9f, 0.9f, 1.0f);
                v.color = vec4(0.25f, 0.0f, 0.02f, 1.0f);
                v.intensity = 0.38f;
                break;
        }
        auto* volume = s.CreateGameObject(names[d])->AddComponent<engine::PostProcessVolume>();
        volume->profile = profile;
        // The screen opens on difficulty 0, in step with wall 0, which has no turn of its own and
        // so faces the camera first.
        volume->weight = d == 0 ? 1.0f : 0.0f;
        volumes[d] = volume;
    }
    return volumes;
}

engine::GameObject* BuildBackdrop(engine::Scene& s) {
    auto* backdrop = s.CreateGameObject("Backgrounds");
    const int layer = engine::LayerMask::NameToLayer("Backdrop");
    auto material = std::make_shared<engine::Material>("backdrop", engine::ShaderKind::Unlit);
    for (int d = 0; d < 3; ++d) {
        auto* wall = Shape(
            s, std::string("Wall ") + std::to_string(d), &backdrop->transform(),
            art::BackdropWall(art::Look(d), kBackdropApothem, -6.0f, -3.0f, 40.0f, 17u + static_cast<unsigned>(d)),
            material);
        wall->castShadows = wall->receiveShadows = false;
        // The layer has to be set on each wall, not just on the parent, since the cameras choose
        // what to draw by the layer of the object itself. A wall left on the default layer would
        // be missed by the backdrop camera.
        wall->gameObject().layer = layer;
        wall->transform().SetLocalEulerAngles(vec3(0.0f, kBackdropWallTurns[d], 0.0f));
    }
    backdrop->layer = layer;
    // The axis runs through the cameras, at x 0 and z 3. Turning the parent about y therefore
    // swaps one wall for another at an unchanged distance; with the axis elsewhere the walls would
    // come nearer or move away during the turn.
    backdrop->transform().SetPosition(vec3(kCameraPosition.x, 0.0f, kCameraPosition.z));
    return backdrop;
}

engine::Camera* BuildCameras(engine::Scene& s) {
    const int backdrop = engine::LayerMask::NameToLayer("Backdrop");
    const int pictures = engine::LayerMask::NameToLayer("Pictures");
    // The backdrop is filmed first by a camera of its own, so that the shadows fit the set alone.
    // It looks out level, so that the backdrop's horizon runs across the middle of the picture.
    auto* far = s.CreateGameObject("Backdrop Camera");
    far->transform().SetPosition(vec3(kCameraPosition.x, 4.0f, kCameraPosition.z));
    far->transform().SetEulerAngles(vec3(4.0f, 0.0f, 0.0f));
    auto* farCamera = far->AddComponent<engine::Camera>();
    // The same field of view as the main camera, so that backdrop and set are scaled alike when
    // one is drawn over the other.
    farCamera->fieldOfView = kFieldOfView;
    farCamera->nearClipPlane = 1.0f;
    farCamera->farClipPlane = 400.0f;
    farCamera->cullingMask = 1 << backdrop;
    // Cameras draw in rising order of depth: the skin pictures at -2, then this one, then the main
    // camera, which draws over the result.
    farCamera->depth = -1.0f;
    farCamera->backgroundColor = vec4(0.16f, 0.22f, 0.30f, 1.0f);

    auto* main = s.CreateGameObject("Main Camera");
    main->tag = engine::Camera::kMainCameraTag;
    main->transform().SetPosition(kCameraPosition);
    main->transform().SetEulerAngles(kCameraEuler);
    auto* camera = main->AddComponent<engine::Camera>();
    camera->fieldOfView = kFieldOfView;
    camera->nearClipPlane = 0.5f;
    camera->farClipPlane = 40.0f;
    // Clears depth but keeps the colours, so the backdrop drawn before stays visible behind the
    // set. Clearing colour here would wipe it out.
    camera->clearFlags = engine::Camera::ClearFlags::Depth;
    // Everything except two layers. If these were layers 8 and 9, the bits 256 and 512 would be
    // joined to 768 and then inverted, leaving the other bits set. Without the second one, the
    // figures that pose for the skin pictures could show up in the scene.
    camera->cullingMask = ~((1 << backdrop) | (1 << pictures));
    return camera;
}

// Returns the cylinder and not the pedestal that carries it. The two are separate so that the
// raising and lowering can animate the parent's position while the stage mode turns the child,
// without either overwriting the other. Build reaches the parent through the cylinder when it
// needs it.
engine::GameObject* BuildPedestal(engine::Scene& s) {
    auto* pedestal = s.CreateGameObject("Pedestal");
    pedestal->transform().SetPosition(StageSelectScene::PedestalUp());
    auto* cylinder = Shape(s, "Cylinder", &pedestal->transform(),
                           art::DifficultyCylinder(1.8f, StageSelectScene::kPedestalLength, kCylinderFaces),
                           Lit("difficulty cylinder"));
    // Its axis stands up once the stage has turned it; the mesh is centred on it.
    cylinder->transform().SetLocalPosition(vec3(0.0f));
    return &cylinder->gameObject();
}

// The play button: an idle look with its sign on top and a pressed look sunk into its socket.
MapSelect::PlayButton* BuildPlayButton(engine::Scene& s) {
    constexpr float kRadius = 1.1f, kHeight = 0.7f;
    const vec4 green{0.30f, 0.72f, 0.36f, 1.0f};
    auto* root = s.CreateGameObject("PlayButton");
    root->transform().SetPosition(StageSelectScene::PlayButtonHidden());
    root->transform().SetEulerAngles(vec3(-28.0f, 0.0f, 0.0f));
    auto* collider = root->AddComponent<engine::BoxCollider>();
    // Comes to 2.64 by 1.12 by 2.64, and with its centre at 0.35 it spans heights from -0.21 to
    // 0.91, a little more than the button on all sides. It sits on the root, so the area to press
    // stays the same while the two looks are exchanged.
    collider->size = vec3(2.4f * kRadius, kHeight * 1.6f, 2.4f * kRadius);
    collider->center = vec3(0.0f, kHeight * 0.5f, 0.0f);
    Shape(s, "Socket", &root->transform(), art::PlayButtonBase(kRadius, kHeight), Lit("play socket"));

    auto* before = s.CreateGameObject("Before", &root->transform());
    auto* top = Shape(s, "top", &before->transform(), art::PlayButtonTop(kRadius, kHeight, green), Lit("play top"));
    auto* sign = Shape(s, "playButtonImg", &top->transform(), art::PlaySign(0.8f), Lit("play sign"));
    // Raised 0.01 above the button's height of 0.7, as two surfaces in the same plane would
    // flicker. Being a child of the top, the sign disappears together with the idle look.
    sign->transform().SetLocalPosition(vec3(0.05f, kHeight + 0.01f, 0.0f));
    sign->transform().SetLocalEulerAngles(vec3(0.0f, -90.0f, 0.0f));

    auto* after = s.CreateGameObject("After", &root->transform());
    // Three quarters of the idle colour, so green goes from 0.72 to 0.54, while the last factor of
    // 1 leaves alpha alone.
    auto* pressed =
        Shape(s, "top", &after->transform(),
              art::PlayButtonTop(kRadius, kHeight, green * vec4(0.75f, 0.75f, 0.75f, 1.0f)), Lit("play top pressed"));
    // Sinks the pressed top by 0.245, which is 0.35 of the height.
    pressed->transform().SetLocalPosition(vec3(0.0f, -kHeight * 0.35f, 0.0f));
    after->SetActive(false);

    auto* button = root->AddComponent<MapSelect::PlayButton>();
    button->playbuttonBefore = before;
    button->playbuttonAfter = after;
    return button;
}

engine::GameObject* BuildFigure(engine::Scene& s, const Shop::ShopDatabase& skins) {
    const Shop::ShopItem* item = skins.Find(Global::StaticInformation::DefaultSkinCode());
    // Without a default skin or its template the screen is built with no figure. Callers must
    // expect null: Build then leaves the manager's piece unset, and the animations put a null in
    // the figure's slot.
    if (!item || !item->pieceTemplate) return nullptr;
    engine::GameObject* figure = engine::Instantiate(item->pieceTemplate);
    figure->name = "Figure";
    figure->transform().SetPosition(MapSelect::UiMode2::FigureCenter());
    // Rotation and scale must be final before the animations are authored, because the clips are
    // computed from them. With 180 degrees and scale 7 the turn runs from 180 to 540, and the skin
    // change grows from 1.4 through 7.84 back to 7.
    figure->transform().SetEulerAngles(vec3(0.0f, 180.0f, 0.0f));
    figure->transform().SetLocalScale(vec3(kFigureScale));
    // The figure is just on show here, so its piece logic is turned off. The component itself has
    // to be on the template, as the manager takes it as its piece.
    figure->GetComponent<PlayScene::Piece>()->SetEnabled(false);
    return figure;
}

// Carries the widgets from BuildUi to Build, where they are wired up. It owns nothing: the objects
// belong to the scene, and the struct is gone once Build returns.
struct Ui {
    engine::GameObject* canvas;
    engine::GameObject* stage0;
    engine::GameObject* stage1;
    engine::Text* mapName;
    engine::Text* reward;
    engine::Button* left;
    engine::Button* right;
    engine::Button* pick;
    engine::Button* back;
    engine::Button* skins;
    engine::GameObject* colorPanel;
    // Indexed by colour number, the same one that picks the material and mark in MatchAssets and
    // that is passed to ColorPick.
    std::array<engine::Button*, 6> colours;
    engine::Button* diffLeft;
    engine::Button* diffRight;
    engine::Text* difficultyText;
    engine::Button* info;
    engine::GameObject* infoPanel;
    engine::Button* infoClose;
};

Ui BuildUi(engine::Scene& s) {
    Ui ui{};
    ui.canvas = s.CreateGameObject("UI");
    ui.canvas->AddComponent<engine::Canvas>();
    ui.canvas->AddComponent<engine::CanvasScaler>();
    RectTransform::Of(*ui.canvas);
    engine::Transform* root = &ui.canvas->transform();

    // Both stages: back, the reward of the shown map at the chosen difficulty, the skin picker's button.
    ui.back = SizedButton(s, "Back", root, vec2(0.0f, 1.0f), vec2(62.0f, -30.0f), vec2(100.0f, 38.0f), "Back", 19.0f);
    auto* rewardBox = Panel(s, "Reward", root, vec2(1.0f, 1.0f), vec2(-97.0f, -30.0f), vec2(166.0f, 38.0f),
                            vec4(0.1f, 0.12f, 0.16f, 0.72f));
    auto* coin =
        Panel(s, "Coin", &rewardBox->transform(), vec2(0.0f, 0.5f), vec2(20.0f, 0.0f), vec2(24.0f, 24.0f), kGold);
    coin->sprite = FlatTexture("Coin", kGold, vec4(0.78f, 0.58f, 0.12f, 1.0f));
    coin->raycastTarget = false;
    Label(s, "RewardCaption", &rewardBox->transform(), vec2(0.0f, 0.5f), vec2(38.0f, 0.0f), vec2(66.0f, 30.0f),
          "Reward", 16.0f);
    ui.reward = Label(s, "RewardText", &rewardBox->transform(), vec2(1.0f, 0.5f), vec2(-10.0f, 0.0f),
                      vec2(46.0f, 30.0f), "0", 21.0f);
    ui.reward->color = kGold;
    ui.skins = SizedButton(s, "Skins", root, vec2(0.0f, 0.0f), vec2(62.0f, 30.0f), vec2(100.0f, 38.0f), "Skins", 19.0f);

    // Stage 0: the map's name, the arrows and the pick button.
    ui.stage0 = &Stretch(s, "Panel", root)->gameObject();
    engine::Transform* stage0 = &ui.stage0->transform();
    ui.mapName = Label(s, "MapName", stage0, vec2(0.5f, 1.0f), vec2(0.0f, -34.0f), vec2(420.0f, 46.0f), "", 32.0f);
    ui.left = SizedButton(s, "Left", stage0, vec2(0.0f, 0.5f), vec2(64.0f, 30.0f), vec2(64.0f, 64.0f), "<", 38.0f);
    ui.right = SizedButton(s, "Right", stage0, vec2(1.0f, 0.5f), vec2(-64.0f, 30.0f), vec2(64.0f, 64.0f), ">", 38.0f);
    ui.pick =
        SizedButton(s, "Select", stage0, vec2(0.5f, 0.0f), vec2(0.0f, 36.0f), vec2(190.0f, 48.0f), "Select", 24.0f);
    ui.pick->GetComponent<engine::Image>()->color = kGold;

    // Stage 1: the colours, the difficulty arrows and what the difficulty means.
    ui.stage1 = &Stretch(s, "Stage1", root)->gameObject();
    engine::Transform* stage1 = &ui.stage1->transform();
    auto* colorPanel = Widget(s, "ColorPanel", stage1, vec2(0.5f, 1.0f), vec2(0.0f, -62.0f), vec2(455.0f, 160.0f));
    colorPanel->pivot = vec2(0.5f, 1.0f);
    ui.colorPanel = &colorPanel->gameObject();
    auto* title = Label(s, "Title", &colorPanel->transform(), vec2(0.5f, 1.0f), vec2(0.0f, -30.0f), vec2(300.0f, 30.0f),
                        "Choose your colour", 20.0f);
    title->color = kInk;
    title->outlineWidth = 0.0f;
    const char* colourNames[6] = {"red", "blue", "green", "yellow", "purple", "turquoise"};
    for (int k = 0; k < 6; ++k) {
        // Steps of 72 for swatches 58 wide leave 14 between them, running from 15 to 375. The row
        // takes 418 of the panel's 455, so a seventh would not fit.
        auto* rect = Widget(s, colourNames[k], &colorPanel->transform(), vec2(0.0f, 0.5f),
                            vec2(15.0f + 72.0f * k, -16.0f), vec2(58.0f, 58.0f));
        auto* swatch = rect->gameObject().AddComponent<engine::Image>();
        // Read from the match's own material, so the swatch follows if that colour is changed.
        swatch->color = MatchAssets::Get().base[k]->color;
        auto* button = rect->gameObject().AddComponent<engine::Button>();
        button->targetGraphic = swatch;
        // The colour's mark on it, so that the choice does not rest on the colour alone.
        auto* mark = Widget(s, "Mark", &rect->transform(), vec2(0.5f), vec2(0.0f), vec2(30.0f, 30.0f))
                         ->gameObject()
                         .AddComponent<engine::Image>();
        mark->sprite = MatchAssets::Get().markPicture[k];
        mark->color = vec4(1.0f, 1.0f, 1.0f, 0.9f);
        // The mark lies over the swatch, so it lets presses through to the button beneath.
        mark->raycastTarget = false;
        ui.colours[k] = button;
    }
    ui.diffLeft =
        SizedButton(s, "DiffLeft", stage1, vec2(0.5f, 0.0f), vec2(-175.0f, 112.0f), vec2(60.0f, 60.0f), "<", 36.0f);
    ui.diffRight =
        SizedButton(s, "DiffRight", stage1, vec2(0.5f, 0.0f), vec2(175.0f, 112.0f), vec2(60.0f, 60.0f), ">", 36.0f);
    auto* strip = Panel(s, "DifficultyStrip", stage1, vec2(0.5f, 0.0f), vec2(0.0f, 10.0f), vec2(400.0f, 34.0f),
                        vec4(0.1f, 0.12f, 0.16f, 0.72f));
    strip->raycastTarget = false;
    ui.difficultyText =
        Label(s, "DifficultyText", &strip->transform(), vec2(0.5f), vec2(-14.0f, 0.0f), vec2(350.0f, 32.0f), "", 18.0f);
    ui.info = SizedButton(s, "Info", &strip->transform(), vec2(1.0f, 0.5f), vec2(-20.0f, 0.0f), vec2(28.0f, 28.0f), "?",
                          18.0f);

    // Hung on the canvas root and not on stage 1, so it keeps its place in the middle of the
    // screen whatever that stage's slide is doing.
    auto* info = Panel(s, "DifficultyInfo", root, vec2(0.5f), vec2(0.0f, 10.0f), vec2(440.0f, 230.0f),
                       vec4(0.1f, 0.12f, 0.16f, 0.94f));
    ui.infoPanel = &info->gameObject();
    Label(s, "Title", &info->transform(), vec2(0.5f, 1.0f), vec2(0.0f, -28.0f), vec2(400.0f, 30.0f), "Difficulty",
          22.0f);
    const char* rows[3] = {"Easy", "Medium", "Hard"};
    for (int d = 0; d < 3; ++d) {
        auto* mark = Panel(s, std::string("Mark") + rows[d], &info->transform(), vec2(0.0f, 1.0f),
                           vec2(34.0f, -70.0f - 38.0f * d), vec2(16.0f, 16.0f), art::Look(d).face);
        mark->raycastTarget = false;
        auto* line =
            Label(s, rows[d], &info->transform(), vec2(0.0f, 1.0f), vec2(232.0f, -70.0f - 38.0f * d),
                  vec2(370.0f, 30.0f), std::string(rows[d]) + ": " + MapSelect::Backgrounds::DifficultyText(d), 17.0f);
        line->alignment = engine::TextAnchor::MiddleLeft;
    }
    ui.infoClose = SizedButton(s, "Close", &info->transform(), vec2(0.5f, 0.0f), vec2(0.0f, 32.0f), vec2(110.0f, 36.0f),
                               "OK", 19.0f);
    // Hidden last, once its contents are built. The second stage mode receives the panel and is
    // what the info and close buttons call.
    ui.infoPanel->SetActive(false);
    return ui;
}

// The skin picker: a row of tiles, one per owned skin, over a dimmed screen.
MapSelect::SkinCanvas* BuildSkinPicker(engine::Scene& s, std::shared_ptr<Shop::ShopDatabase> skins,
                                       MapSelect::MapSelectManager& manager) {
    auto* root = s.CreateGameObject("SkinCanvas");
    // A canvas of its own with a higher order, so that the dimming layer covers the rest of the
    // interface.
    root->AddComponent<engine::Canvas>()->sortingOrder = 5;
    root->AddComponent<engine::CanvasScaler>();
    RectTransform::Of(*root);
    auto* dim = Stretch(s, "Dim", &root->transform())->gameObject().AddComponent<engine::Image>();
    dim->color = vec4(0.05f, 0.06f, 0.08f, 0.55f);
    auto* panel = Panel(s, "Panel", &root->transform(), vec2(0.5f), vec2(0.0f), vec2(560.0f, 250.0f),
                        vec4(0.96f, 0.95f, 0.92f, 1.0f));
    auto* title = Label(s, "Title", &panel->transform(), vec2(0.5f, 1.0f), vec2(0.0f, -30.0f), vec2(400.0f, 30.0f),
                        "Your skins", 22.0f);
    title->color = kInk;
    title->outlineWidth = 0.0f;
    auto* container = Widget(s, "Skins", &panel->transform(), vec2(0.5f), vec2(0.0f, 2.0f), vec2(520.0f, 110.0f));
    auto* back = SizedButton(s, "Done", &panel->transform(), vec2(0.5f, 0.0f), vec2(0.0f, 30.0f), vec2(120.0f, 38.0f),
                             "Done", 19.0f);
    back->GetComponent<engine::Image>()->color = vec4(0.85f, 0.86f, 0.9f, 1.0f);

    auto* picker = root->AddComponent<MapSelect::SkinCanvas>();
    picker->db = skins;
    picker->skinContainer = &container->gameObject();
    picker->manager = &manager;
    // Made once for the whole shop and before any tile exists. The picker keeps the map, so
    // opening it again needs no new figures or cameras.
    picker->pictures = SkinPictures::Build(s, *skins);
    // Tiles sit in a row, centred: each new one moves the row half a tile to the left.
    picker->skinTemplate = {
        "SkinTile", [](engine::Scene& scene, engine::Transform* parent) {
            auto* rect = Widget(scene, "SkinTile", parent, vec2(0.5f), vec2(0.0f), vec2(96.0f, 96.0f));
            // With no parent there is no row to arrange, and the tile stays at its own centre.
            if (parent) {
                // The new tile is already among the children, so this is its own index. For a
                // third tile it is 2, and the row becomes -106, 0 and 106; a fourth shifts it to
                // -159, -53, 53 and 159. Five tiles span 4 times 106 plus 96, exactly the
                // container's 520. Each child is placed again, so the container must hold nothing
                // but tiles.
                const int index = parent->childCount() - 1;
                for (int k = 0; k <= index; ++k)
                    RectTransform::Of(parent->GetChild(k)->gameObject())
                        ->SetAnchoredPosition(vec2((static_cast<float>(k) - index * 0.5f) * 106.0f, 0.0f));
            }
            auto* frame = rect->gameObject().AddComponent<engine::Image>();
            auto* button = rect->gameObject().AddComponent<engine::Button>();
            button->targetGraphic = frame;
            // The equipped skin's tile cannot be pressed: its frame shows in gold.
            button->colors.disabledColor = kGold;
            auto* picture = Widget(scene, "Picture", &rect->transform(), vec2(0.5f), vec2(0.0f), vec2(84.0f, 84.0f))
                                ->gameObject()
                                .AddComponent<engine::Image>();
            picture->raycastTarget = false;
            auto* values = rect->gameObject().AddComponent<MapSelect::SkinSelectValues>();
            values->image = picture;
            values->equipButton = button;
            return &rect->gameObject();
        }};
    back->onClick.AddListener([picker] { picker->BackButton(); });
    // Stays closed until the skins button activates this object. The play button and the input
    // component are given the same object.
    root->SetActive(false);
    return picker;
}

}  // namespace

void StageSelectScene::Build(engine::Scene& s, const std::vector<PlayScene::MapInfo>& maps,
                             std::shared_ptr<Shop::ShopDatabase> skins) {
    s.idleFrameRate = engine::FrameCap::kRestingFrameRate;
    auto* sun = s.CreateGameObject("Sun");
    sun->transform().SetEulerAngles(vec3(50.0f, -30.0f, 0.0f));
    sun->AddComponent<engine::Light>();
    engine::Camera* camera = BuildCameras(s);
    s.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();

    auto* backdrop = BuildBackdrop(s);
    const auto looks = BuildLooks(s);
    auto* backgrounds = backdrop->AddComponent<MapSelect::Backgrounds>();
    backgrounds->easy = looks[0];
    backgrounds->medium = looks[1];
    backgrounds->hard = looks[2];

    engine::GameObject* cylinder = BuildPedestal(s);
    MapSelect::PlayButton* play = BuildPlayButton(s);
    engine::GameObject* figure = BuildFigure(s, *skins);
    Ui ui = BuildUi(s);
    backgrounds->difficultyInfo = ui.difficultyText;

    // The colour panel's 3D backing plate stays behind it; the panel shapes it by the map.
    auto* plateHolder = s.CreateGameObject("ColorPlate");
    auto* follow = plateHolder->AddComponent<BehindWidget>();
    follow->widget = RectTransform::Of(*ui.colorPanel);
    follow->camera = camera;
    auto* plate = Shape(s, "colorPickCube", &plateHolder->transform(), art::Box(vec3(1.0f)),
                        Lit("colour plate", vec4(1.0f, 1.0f, 0.97f, 1.0f)));
    plate->castShadows = false;
    // The plate's centre is the panel's; the panel's rectangle hangs from its top edge.
    plate->transform().SetLocalPosition(vec3(0.0f, 0.0f, 0.2f));

    auto* managers = s.CreateGameObject("Managers");
    Global::CanvasFadeInOut* fade = &SceneFade::Build(s, *managers);

    // The three components are created before any is wired, because they refer to each other: the
    // manager needs the second mode, and both modes need the manager.
    auto* manager = managers->AddComponent<MapSelect::MapSelectManager>();
    auto* uiMode1 = managers->AddComponent<MapSelect::UiMode1>();
    auto* uiMode2 = managers->AddComponent<MapSelect::UiMode2>();
    manager->backgrounds = backgrounds;
    // Keeps the order of the given list, so a map's place in the manager matches its place in
    // maps.
    for (const PlayScene::MapInfo& map : maps) manager->maps.push_back(MapMiniature::Template(map));
    manager->colorPickCube = &plate->gameObject();
    manager->colorPickPanel = ui.colorPanel;
    manager->uiMode2 = uiMode2;
    manager->rewardText = ui.reward;
    manager->shopDatabase = skins;
    // Has to happen before the animations are authored, since they look for the figure through
    // this field.
    if (figure) manager->piece = figure->GetComponent<PlayScene::Piece>();

    uiMode1->manager = manager;
    uiMode1->selectButtons = {ui.left, ui.right, ui.pick};
    uiMode2->cylinder = cylinder;
    uiMode2->backgrounds = backgrounds;
    uiMode2->manager = manager;
    uiMode2->difficultyInfo = ui.infoPanel;

    MapSelect::SkinCanvas* picker = BuildSkinPicker(s, skins, *manager);
    play->manager = manager;
    play->canvasFadeInOut = fade;
    play->skinCanvas = &picker->gameObject();

    // Input gets an object apart from the managers because the tutorial is handed this object as a
    // whole.
    auto* inputObject = s.CreateGameObject("Input");
    auto* input = inputObject->AddComponent<MapSelect::MapSelectInput>();
    input->uiMode1 = uiMode1;
    input->uiMode2 = uiMode2;
    input->manager = manager;
    input->pickButton = ui.pick;
    input->playButton = play;
    input->skinCanvas = &picker->gameObject();

    // The listeners hold plain pointers to components of this same scene, so they must not be
    // called once those are destroyed.
    ui.left->onClick.AddListener([uiMode1] { uiMode1->ArrowLeftOnClick(); });
    ui.right->onClick.AddListener([uiMode1] { uiMode1->ArrowRightOnClick(); });
    ui.pick->onClick.AddListener([uiMode1] { uiMode1->ClickOnMap(); });
    ui.back->onClick.AddListener([manager] { manager->backButtonOnClick(); });
    ui.skins->onClick.AddListener([picker] { picker->gameObject().SetActive(true); });
    // The index is captured by value, giving each button its own number. By reference, the
    // listeners would point at a loop variable that no longer exists.
    for (int k = 0; k < 6; ++k) ui.colours[k]->onClick.AddListener([uiMode2, k] { uiMode2->ColorPick(k); });
    ui.diffLeft->onClick.AddListener([uiMode2] { uiMode2->DiffLeftArrow(); });
    ui.diffRight->onClick.AddListener([uiMode2] { uiMode2->DiffRightArrow(); });
    ui.info->onClick.AddListener([uiMode2] { uiMode2->OpenDifficultyInfo(); });
    ui.infoClose->onClick.AddListener([uiMode2] { uiMode2->CloseDifficultyInfo(); });

    // Comes after the wiring, as it reads the manager's piece and fills its list of animators. The
    // values follow the order of the fields in Parts, with the cylinder's parent given as the
    // pedestal.
    StageSelectAnimations::Author(
        {ui.stage0, ui.stage1, &cylinder->transform().parent()->gameObject(), &play->gameObject(), manager, uiMode2});
    StageSelectTutorial::Build(s,
                               {RectTransform::Of(ui.left->gameObject()), RectTransform::Of(ui.right->gameObject()),
                                RectTransform::Of(ui.reward->transform().parent()->gameObject()), inputObject, uiMode1},
                               Controller::InputFactory::UsesTouch());
    SaveNoticeWindow::Build(s);
}

}  // namespace scenes
