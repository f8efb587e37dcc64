/*
 * Builds the skin shop: camera and light, the balance, a sideways scrolling list, the refusal
 * animations and the keyboard input. The ShopManager on the UI root is the hub: Build gives it the
 * catalogue, the pictures, a card template with the container for the cards, and the widgets it
 * writes to. No card is made here; the template is a recipe to be run for each one. Refusals run
 * through two animators, one on the card and one on the root, that answer to the same trigger.
 */
#include "scenes/ShopScene.h"

#include "art/CoinIcon.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/AppServices.h"
#include "engine/platform/FrameCap.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/ShopDatabase.h"
#include "menus/ShopInput.h"
#include "menus/ShopItemValues.h"
#include "menus/ShopManager.h"
#include "scenes/SaveNoticeWindow.h"
#include "scenes/SkinPictures.h"
#include "widgets/Widgets.h"

namespace scenes {
namespace {

using engine::AnimatedProperty;
using engine::AnimationCurve;
using engine::RectTransform;
using engine::vec2;
using engine::vec3;
using engine::vec4;
using namespace widgets;

// The card list, in canvas units.
constexpr float kCardWidth = 170.0f, kCardHeight = 282.0f, kGap = 16.0f, kPad = 10.0f;
// Four cards fit whole: 10 + 4 x 170 + 3 x 16 = 738. The fifth begins at 754, so 26 units of it
// show at the right edge while the list is at its start.
constexpr float kListWidth = 780.0f, kListHeight = 300.0f;

const vec4 kScreen{0.16f, 0.22f, 0.30f, 1.0f};
const vec4 kCard{0.95f, 0.95f, 0.97f, 1.0f};
constexpr int kPictureSize = 256;  // pixels: sharp at the card's size on a large window
const vec4 kGold{0.99f, 0.80f, 0.25f, 1.0f};
const vec4 kUse{0.62f, 0.84f, 0.99f, 1.0f};
const vec4 kInk{0.12f, 0.11f, 0.09f, 1.0f};

// Side to side and back to rest in 0.35 s.
AnimationCurve Shake(float amplitude) {
    AnimationCurve c;
    // Factors of the amplitude, one key every 0.058 s, so the last falls at 0.348 s. An amplitude
    // of 8 gives 0, -8, 8, -6, 6, -3.2, 0. These are positions and not offsets, so whatever plays
    // the curve has to rest at x = 0.
    const float steps[] = {0.0f, -1.0f, 1.0f, -0.75f, 0.75f, -0.4f, 0.0f};
    for (int i = 0; i < 7; ++i)
        c.AddKey({0.058f * static_cast<float>(i), steps[i] * amplitude, engine::TangentMode::Linear});
    return c;
}

// "Refuse" plays `clip` from wherever the controller is; it rests when the clip ends.
std::shared_ptr<engine::AnimatorController> Refusal(std::shared_ptr<engine::AnimationClip> clip) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->AddState("Still", nullptr);
    c->AddState("Refused", std::move(clip));
    // There is no NotToSelf here, so a second refusal during the animation starts it again from
    // the beginning.
    c->AddAnyStateTransition("Refused").WhenTrigger(Shop::ShopManager::kRefuse);
    c->AddTransition("Refused", "Still").AtExitTime();
    return c;
}

// Returns the label it was given, so that the call can wrap the one that makes the label.
engine::Text* Ink(engine::Text* t) {
    t->color = kInk;
    t->outlineWidth = 0.0f;
    return t;
}

// A card's button at its foot, in its colour, its label in heavy ink.
engine::Button* CardButton(engine::Scene& s, const std::string& name, engine::Transform* parent, vec4 colour,
                           const std::string& label) {
    engine::Button* button =
        PanelButton(s, name, parent, vec2(0.5f, 0.0f), vec2(0.0f, 34.0f), vec2(150.0f, 44.0f), label);
    button->GetComponent<engine::Image>()->color = colour;
    // PanelButton makes the label itself, so it is fetched from the children to be restyled.
    auto* text = button->GetComponentInChildren<engine::Text>();
    text->fontSize = 20.0f;
    text->dilation = 0.6f;
    return button;
}

engine::Image* Coin(engine::Scene& s, engine::Transform* parent, vec2 anchor, vec2 position, float size) {
    auto* image = Widget(s, "Coin", parent, anchor, position, vec2(size))->gameObject().AddComponent<engine::Image>();
    image->sprite = art::CoinIcon();
    image->preserveAspect = true;
    // A coin on the buy button must not take the click meant for the button.
    image->raycastTarget = false;
    return image;
}

// One card: picture, name, and the buy button (coin and price) or the equip button.
engine::Prefab CardTemplate(std::shared_ptr<engine::AnimatorController> shake) {
    // The lambda runs once per card. The controller it captures is shared by all cards, while each
    // card gets an Animator of its own and so shakes alone.
    return {"Shop card", [shake](engine::Scene& s, engine::Transform* parent) {
                auto* card = s.CreateGameObject("Card", parent);
                auto* rect = RectTransform::Of(*card);
                // With both anchors on one point, sizeDelta is the card's full size and not a
                // difference from its parent's.
                rect->anchorMin = rect->anchorMax = rect->pivot = vec2(0.0f, 1.0f);
                rect->sizeDelta = vec2(kCardWidth, kCardHeight);
                auto* row = card->AddComponent<Shop::ShopItemValues>();
                card->AddComponent<engine::Animator>()->runtimeAnimatorController = shake;

                // The layout group places the card itself, so the shake moves this inner body
                // instead; animating the card's own position would work against the layout. The
                // clip finds it by the name "Body".
                auto* body = Stretch(s, "Body", &card->transform());
                // Made before the face so that it is drawn behind it. On a stretched rect a
                // sizeDelta of 8 adds 4 units on each side, and only that rim shows.
                auto* focus = Stretch(s, "Focus", &body->transform());
                focus->sizeDelta = vec2(8.0f);  // a gold edge around the card
                auto* edge = focus->gameObject().AddComponent<engine::Image>();
                edge->color = kGold;
                edge->raycastTarget = false;
                focus->gameObject().SetActive(false);
                row->focusFrame = &focus->gameObject();
                Stretch(s, "Face", &body->transform())->gameObject().AddComponent<engine::Image>()->color = kCard;

                auto* picture =
                    Widget(s, "Picture", &body->transform(), vec2(0.5f, 1.0f), vec2(0.0f, -8.0f), vec2(154.0f));
                row->image = picture->gameObject().AddComponent<engine::RawImage>();
                row->image->raycastTarget = false;
                row->name = Ink(Label(s, "Name", &body->transform(), vec2(0.5f, 1.0f), vec2(0.0f, -170.0f),
                                      vec2(160.0f, 30.0f), "", 20.0f));

                // The price beside a coin.
                engine::Button* buy = CardButton(s, "Buy", &body->transform(), kGold, "");
                Coin(s, &buy->transform(), vec2(0.5f), vec2(-32.0f, 0.0f), 24.0f);
                // The empty label made by CardButton becomes the price. The coin added just before
                // carries no text, so the search still finds this label.
                auto* price = buy->GetComponentInChildren<engine::Text>();
                price->gameObject().name = "Price";
                price->fontSize = 22.0f;
                price->alignment = engine::TextAnchor::MiddleLeft;
                RectTransform::Of(price->gameObject())->SetAnchoredPosition(vec2(14.0f, 0.0f));
                RectTransform::Of(price->gameObject())->sizeDelta = vec2(64.0f, 30.0f);
                row->price = price;
                row->buyButton = buy;

                engine::Button* equip = CardButton(s, "Equip", &body->transform(), kUse, Shop::ShopItemValues::kUse);
                // Both buttons stand at the same place at the card's foot, so only one may show at
                // a time. A new card starts with the buy button.
                equip->gameObject().SetActive(false);
                row->equipButton = equip;
                return card;
            }};
}

}  // namespace

// The manager is made early because the listeners capture it, and its fields are filled as the
// widgets come into being. The catalogue is shared with the caller, so its owned flags are
// refreshed for every other holder too.
void ShopScene::Build(engine::Scene& scene, std::shared_ptr<Shop::ShopDatabase> skins) {
    // The catalogue is taken into use with the scene: owned flags as the store has them now.
    skins->OnEnable();
    scene.idleFrameRate = engine::FrameCap::kRestingFrameRate;

    auto* sun = scene.CreateGameObject("Sun");
    sun->transform().SetEulerAngles(vec3(55.0f, -35.0f, 0.0f));  // as over a match
    sun->AddComponent<engine::Light>();
    auto* cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject->tag = engine::Camera::kMainCameraTag;
    cameraObject->AddComponent<engine::Camera>()->backgroundColor = kScreen;
    scene.CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();

    auto* root = scene.CreateGameObject("Shop UI");
    root->AddComponent<engine::Canvas>();
    root->AddComponent<engine::CanvasScaler>();
    RectTransform::Of(*root);
    engine::Transform* ui = &root->transform();

    auto* manager = root->AddComponent<Shop::ShopManager>();
    manager->db = skins;
    // Comes after OnEnable, so the pictures are made from a catalogue already in use.
    manager->pictures = SkinPictures::Build(scene, *skins, kPictureSize);

    Label(scene, "Title", ui, vec2(0.5f, 1.0f), vec2(0.0f, -14.0f), vec2(300.0f, 50.0f), "Shop", 36.0f);
    PanelButton(scene, "Back", ui, vec2(0.0f, 1.0f), vec2(75.0f, -38.0f), vec2(110.0f, 40.0f), "Back")
        ->onClick.AddListener([manager] { manager->BackButtonUI(); });

    // The balance, in a dark pill at the top right.
    auto* balance = Widget(scene, "Balance", ui, vec2(1.0f, 1.0f), vec2(-20.0f, -18.0f), vec2(130.0f, 40.0f));
    // The shake sets x to values around 0. The balance rests at -20 and would jump if it were
    // animated itself, so this inner body, resting at 0, is what moves.
    auto* pill = Stretch(scene, "Body", &balance->transform());
    auto* shade = pill->gameObject().AddComponent<engine::Image>();
    shade->color = vec4(0.0f, 0.0f, 0.0f, 0.35f);
    shade->raycastTarget = false;
    Coin(scene, &pill->transform(), vec2(0.0f, 0.5f), vec2(10.0f, 0.0f), 28.0f);
    manager->coinsUI =
        Label(scene, "Amount", &pill->transform(), vec2(0.0f, 0.5f), vec2(46.0f, 0.0f), vec2(86.0f, 36.0f), "", 24.0f);
    manager->coinsUI->alignment = engine::TextAnchor::MiddleLeft;

    // The list: cards side by side, dragged, wheeled or stepped through with the keys.
    auto* view = Widget(scene, "Skins", ui, vec2(0.5f), vec2(0.0f, -14.0f), vec2(kListWidth, kListHeight));
    view->gameObject().AddComponent<engine::Image>()->color = vec4(0.0f);  // catches drags between the cards
    view->gameObject().AddComponent<engine::RectMask2D>();
    auto* list = view->gameObject().AddComponent<engine::ScrollRect>();
    list->horizontal = true;
    list->vertical = false;
    list->scrollSensitivity = 40.0f;
    auto* content = Widget(scene, "Content", &view->transform(), vec2(0.0f, 0.5f), vec2(0.0f), vec2(0.0f, kListHeight));
    auto* row = content->gameObject().AddComponent<engine::LayoutGroup>();
    row->spacing = kGap;
    row->padding = kPad;
    list->content = content;
    manager->itemContainer = &content->transform();

    // Refusals: the card shakes, the balance shakes and blushes, and the reason shows for a moment.
    auto cardShake = std::make_shared<engine::AnimationClip>("Card refused");
    // The path starts at the object that carries the Animator, here the card.
    cardShake->SetCurve("Body", AnimatedProperty::AnchoredPositionX, Shake(8.0f));
    manager->itemTemplate = CardTemplate(Refusal(cardShake));

    auto* message = Label(scene, "Message", ui, vec2(0.5f, 0.0f), vec2(0.0f, 32.0f), vec2(520.0f, 30.0f), "", 20.0f);
    message->color = vec4(1.0f, 0.62f, 0.56f, 1.0f);
    // The clip also ends at 0, so the line is unseen both before the first refusal and after each
    // one.
    message->gameObject().AddComponent<engine::CanvasGroup>()->alpha = 0.0f;
    manager->refusedText = message;
    auto refused = std::make_shared<engine::AnimationClip>("Balance refused");
    refused->SetCurve("Balance/Body", AnimatedProperty::AnchoredPositionX, Shake(6.0f));
    // Green and blue drop to 0.35 and climb back over 0.8 s, while red is left alone, so the
    // amount turns reddish and recovers. Halfway, at 0.4 s, both are at 0.675.
    for (auto channel : {AnimatedProperty::ColorG, AnimatedProperty::ColorB})
        refused->SetCurve("Balance/Body/Amount", channel, AnimationCurve::Linear(0.0f, 0.35f, 0.8f, 1.0f));
    // The reason fades in by 0.12 s, holds until 1.6 s and is gone at 2.1 s. This is the clip's
    // longest curve, so the controller returns to rest only then, well after the shake has ended.
    refused->SetCurve("Message", AnimatedProperty::GroupAlpha,
                      {{0.0f, 0.0f, engine::TangentMode::Linear},
                       {0.12f, 1.0f, engine::TangentMode::Linear},
                       {1.6f, 1.0f, engine::TangentMode::Linear},
                       {2.1f, 0.0f, engine::TangentMode::Linear}});
    // Sits on the root because the clip's paths, "Balance/Body" and "Message", begin at the root's
    // children. Renaming or moving those objects would cut them off from the animation.
    auto* feedback = root->AddComponent<engine::Animator>();
    feedback->runtimeAnimatorController = Refusal(refused);
    manager->balanceAnimator = feedback;

    // The keys, and a line that tells them where there are keys.
    auto* keys = root->AddComponent<Shop::ShopInput>();
    keys->manager = manager;
    keys->list = list;
    // Only the hint depends on the platform; the key handling above is added in either case.
    if (!engine::AppServices::isAndroid() && !engine::Input::mouseAsTouch()) {
        auto* hint = Label(scene, "Keys", ui, vec2(0.5f, 0.0f), vec2(0.0f, 8.0f), vec2(640.0f, 24.0f),
                           "\u2190 \u2192  choose     Enter  buy or use     Esc  back", 14.0f);
        hint->color = vec4(0.72f, 0.78f, 0.86f, 1.0f);
        hint->outlineWidth = 0.0f;
    }
    SaveNoticeWindow::Build(scene);
}

}  // namespace scenes
