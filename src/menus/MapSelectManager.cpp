/*
 * Clones each map prefab to the left position at start-up, then keeps one number as the current
 * map, from which the neighbours are worked out with a wrap at both ends. Making a map current
 * refreshes the name, the reward and the colour panel but moves no clone, so the caller has to
 * place the clones. The stage counter is separate and steps up or down together with the Mode2 and
 * Mode1 animation triggers. The figure is rebuilt from the equipped skin and takes over the pose
 * and animator controller of the one it replaces.
 */
#include "menus/MapSelectManager.h"

#include "engine/core/Error.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "match/Piece.h"
#include "menus/Backgrounds.h"
#include "progress/ShopDatabase.h"
#include "menus/UiMode2.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/RewardDatabase.h"

namespace MapSelect {

namespace {

// The colour panel for a map of n alliances: the backing plate's scale and the panel's size.
struct PanelShape {
    engine::vec3 cubeScale;
    engine::vec2 panelSize;
    bool yellow, purple, turquoise;
};

// The result points at a static entry, so it stays valid and is not the caller's to free. Null
// means a count with no shape, and ChangeMapName then leaves the panel as it was.
const PanelShape* ShapeFor(int32_t alliances) {
    static const PanelShape three{{3.35f, 2.3f, 0.2f}, {230.0f, 160.0f}, false, false, false};
    static const PanelShape four{{4.3f, 2.3f, 0.2f}, {300.0f, 160.0f}, true, false, false};
    static const PanelShape six{{6.4f, 2.3f, 0.2f}, {455.0f, 160.0f}, true, true, true};
    switch (alliances) {
        case 3:
            return &three;
        case 4:
            return &four;
        case 6:
            return &six;
        default:
            return nullptr;
    }
}

}  // namespace

// The digit is looked for anywhere in the name, not as a whole number: a name holding both 3 and 4
// counts as 4, and one holding 16 counts as 6.
std::optional<int32_t> MapSelectManager::AllianceCount(const std::string& name) {
    if (name.find('4') != std::string::npos) return 4;
    if (name.find('6') != std::string::npos) return 6;
    if (name.find('3') != std::string::npos) return 3;
    return std::nullopt;
}

// The label is looked up on each call, so a clone without one throws only when its name is first
// asked for. For maps after the first that is later than Awake.
std::string MapSelectManager::MapName(const engine::GameObject& map) {
    engine::Transform* label = map.transform().Find("obj/name");
    engine::Text* text = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
    if (!text) throw engine::Error(map.name + " has no name label at obj/name");
    return text->text;
}

void MapSelectManager::Awake() {
    // The keys run from 0 without gaps, and the wrap in GetNextMapNr and GetPreviousMapNr relies
    // on that.
    for (size_t k = 0; k < maps.size(); ++k) {
        engine::GameObject* clone = engine::Instantiate(maps[k], MapPosLeft(), engine::quat(1, 0, 0, 0));
        _maps[static_cast<int32_t>(k)] = clone;
    }
    engine::GameObject* ui = scene().Find("UI");
    engine::Transform* label = ui ? ui->transform().Find("Panel/MapName") : nullptr;
    _uiMapName = label ? label->gameObject().GetComponent<engine::Text>() : nullptr;
    if (!_uiMapName) throw engine::Error("StageSelect has no map name label at UI/Panel/MapName");

    // The label has to be resolved before this point, since ChangeMapName writes to it. Only map 0
    // goes to the centre; the other clones wait at the left position.
    _currentMapNumber = 0;
    if (engine::GameObject* first = _maps.empty() ? nullptr : _maps.at(0).get()) {
        ChangeMapName(*first);
        UpdateRewardOnUI();
        _currentMap = first;
        first->transform().SetPosition(MapCenter());
    }
    GetFigureFromPrefs();
}

// With three maps, 0 gives 1 and 1 gives 2, while 2 finds no key 3 and gives 0.
int32_t MapSelectManager::GetNextMapNr() const {
    return _maps.count(_currentMapNumber + 1) ? _currentMapNumber + 1 : 0;
}

// With three maps, 2 gives 1, while 0 finds no key -1 and gives size minus one, which is 2.
int32_t MapSelectManager::GetPreviousMapNr() const {
    return _maps.count(_currentMapNumber - 1) ? _currentMapNumber - 1 : static_cast<int32_t>(_maps.size()) - 1;
}

// Only looks the neighbour up; the current map changes later, in SetNextMapAsCurrentMap. With a
// single map the neighbour is the current map itself.
engine::GameObject* MapSelectManager::GetNextMap() const {
    auto it = _maps.find(GetNextMapNr());
    return it == _maps.end() ? nullptr : it->second.get();
}

engine::GameObject* MapSelectManager::GetPreviousMap() const {
    auto it = _maps.find(GetPreviousMapNr());
    return it == _maps.end() ? nullptr : it->second.get();
}

void MapSelectManager::SetNextMapAsCurrentMap() { MakeCurrent(GetNextMapNr()); }

void MapSelectManager::SetPreviousMapAsCurrentMap() { MakeCurrent(GetPreviousMapNr()); }

// The number is stored before the labels are refreshed, because UpdateRewardOnUI reads it from the
// field instead of taking it as an argument.
void MapSelectManager::MakeCurrent(int32_t number) {
    _currentMapNumber = number;
    auto it = _maps.find(number);
    engine::GameObject* map = it == _maps.end() ? nullptr : it->second.get();
    if (!map) return;
    ChangeMapName(*map);
    UpdateRewardOnUI();
    _currentMap = map;
}

void MapSelectManager::ChangeMapName(engine::GameObject& map) {
    const std::string name = MapName(map);
    if (engine::Text* label = _uiMapName.get()) label->text = name;
    const auto count = AllianceCount(name);
    const PanelShape* shape = count ? ShapeFor(*count) : nullptr;
    // The name is already on the label here, so a map without a known count still shows its name.
    // A count of 4 goes on to the plate 4.3 wide, the 300 by 160 panel and yellow as the one extra
    // colour.
    if (!shape) return;
    if (engine::GameObject* cube = colorPickCube.get()) cube->transform().SetLocalScale(shape->cubeScale);
    if (engine::GameObject* panel = colorPickPanel.get()) {
        engine::RectTransform::Of(*panel)->sizeDelta = shape->panelSize;
        auto show = [panel](const char* child, bool shown) {
            if (engine::Transform* t = panel->transform().Find(child)) t->gameObject().SetActive(shown);
        };
        show("yellow", shape->yellow);
        show("purple", shape->purple);
        show("turquoise", shape->turquoise);
    }
}

// The reward depends on the map and the difficulty, so this has to run again when either changes.
// Without backgrounds, difficulty 0 is used.
void MapSelectManager::UpdateRewardOnUI() {
    const int32_t difficulty = backgrounds ? backgrounds->CurrentDifficulty() : 0;
    if (engine::Text* text = rewardText.get())
        text->text = std::to_string(Global::RewardDatabase::GetReward(_currentMapNumber, difficulty));
}

// Without a database, a matching item or a template, the present figure stays as it is. Otherwise
// the old figure must live until the copying is done, because the pose and the controller are read
// from it.
void MapSelectManager::GetFigureFromPrefs() {
    if (!shopDatabase) return;
    const Shop::ShopItem* item = shopDatabase->Find(Global::PlayerPrefsManager::GetEquippedSkinCode());
    if (!item || !item->pieceTemplate) return;

    engine::GameObject* clone = engine::Instantiate(item->pieceTemplate);
    PlayScene::Piece* current = piece.get();
    if (current) {
        const engine::Transform& from = current->transform();
        clone->transform().SetLocalScale(from.localScale());
        clone->transform().SetLocalPosition(from.localPosition());
        clone->transform().SetLocalRotation(from.localRotation());
    }
    PlayScene::Piece* figure = clone->GetComponent<PlayScene::Piece>();
    if (!figure) throw engine::Error(item->code + ": the skin's template carries no Piece");
    // A figure to look at, not a playing piece.
    figure->SetEnabled(false);

    engine::Animator* animator = clone->GetComponent<engine::Animator>();
    // The new animator takes the old controller so that it answers the same triggers. Root motion
    // is off so that the clips do not carry the figure away from the copied position.
    if (engine::Animator* old = current ? current->GetComponent<engine::Animator>() : nullptr; old && animator) {
        animator->runtimeAnimatorController = old->runtimeAnimatorController;
        animator->applyRootMotion = false;
    }
    if (current) engine::Destroy(&current->gameObject());
    piece = figure;
    // A list shorter than three entries is grown so that index 2 exists. Without the swap
    // AnimatorsTrigger would no longer reach the figure.
    if (animators.size() <= kFigureAnimator) animators.resize(kFigureAnimator + 1);
    animators[kFigureAnimator] = animator;
}

void MapSelectManager::NextScene() {
    _currentStage += 1;
    if (UiMode2* stage = uiMode2.get()) stage->StartAnimation();
    AnimatorsTrigger("Mode2");
}

// The early return in stage 0 also keeps the counter from going below zero.
void MapSelectManager::backButtonOnClick() {
    if (_currentStage == 0) {
        engine::SceneManager::LoadScene("Start");
        return;
    }
    if (UiMode2* stage = uiMode2.get()) stage->PreviousScene();
    _currentStage -= 1;
    AnimatorsTrigger("Mode1");
}

void MapSelectManager::AnimatorsTrigger(const std::string& trigger) {
    for (const auto& animator : animators)
        if (engine::Animator* a = animator.get()) a->SetTrigger(trigger);
}

// The scene name is built from the number, so map 2 loads "Map2" and each selectable number needs
// a scene named that way.
void MapSelectManager::Play() { engine::SceneManager::LoadScene("Map" + std::to_string(_currentMapNumber)); }

}  // namespace MapSelect
