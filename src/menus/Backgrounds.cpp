/*
 * Steps through three difficulties arranged in a circle, 120 degrees apart. Each step starts three
 * routines side by side: one turns the object, one fades the old look's volume out and one fades
 * the new look's volume in. The current difficulty changes at once, while the description changes
 * only when the turn ends. Start() has to fill the lookup tables before the first step, or no
 * volume is found to fade.
 */
#include "menus/Backgrounds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/PostProcessVolume.h"
#include "engine/ui/Text.h"

namespace MapSelect {

const std::string& Backgrounds::DifficultyText(int32_t difficulty) {
    // Both objects are static because a reference to them is handed out; an unknown difficulty
    // gets the second one.
    static const std::map<int32_t, std::string> texts{
        {0, "Enemy deals -20% less Damage"},
        {1, "Classic Settings"},
        {2, "Enemy deals +20% more Damage"},
    };
    static const std::string none;
    auto it = texts.find(difficulty);
    return it == texts.end() ? none : it->second;
}

void Backgrounds::Start() {
    _volumeDict = {{0, easy}, {1, medium}, {2, hard}};
    _difficultyInfoDict = {{0, DifficultyText(0)}, {1, DifficultyText(1)}, {2, DifficultyText(2)}};
    _currentDifficulty = 0;
    transform().SetLocalEulerAngles(engine::vec3(0.0f));
    if (engine::Text* info = difficultyInfo.get()) info->text = _difficultyInfoDict[0];
}

engine::PostProcessVolume* Backgrounds::Volume(int32_t difficulty) const {
    auto it = _volumeDict.find(difficulty);
    return it == _volumeDict.end() ? nullptr : it->second.get();
}

void Backgrounds::RotateRight() { Rotate(engine::vec3(0.0f, -120.0f, 0.0f), 1); }

// Two steps forward in a circle of three are one step back: from 0, (0 + 2) % 3 gives 2. Adding 2
// instead of subtracting 1 keeps the remainder from going negative.
void Backgrounds::RotateLeft() { Rotate(engine::vec3(0.0f, 120.0f, 0.0f), 2); }

void Backgrounds::Rotate(engine::vec3 delta, int32_t step) {
    StartRoutine(LerpRotation(delta));
    // The order matters: this call needs the old difficulty and the fade-in below needs the new
    // one.
    StartRoutine(ChangeVolumeWeight(Volume(_currentDifficulty), 1.0f, 0.0f));
    _currentDifficulty = (_currentDifficulty + step) % 3;
    StartRoutine(ChangeVolumeWeight(Volume(_currentDifficulty), 0.0f, 1.0f));
}

engine::Routine Backgrounds::LerpRotation(engine::vec3 delta) {
    const engine::vec3 start = transform().localEulerAngles();
    const engine::vec3 target = start + delta;
    float t = 0.0f;
    while (t < TurnSeconds) {
        transform().SetLocalEulerAngles(glm::mix(start, target, t / TurnSeconds));
        t += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // The loop's last write falls short of the target, so the exact angle is set here.
    transform().SetLocalEulerAngles(target);
    // The description follows when the turn ends.
    if (engine::Text* info = difficultyInfo.get()) info->text = _difficultyInfoDict[_currentDifficulty];
}

engine::Routine Backgrounds::ChangeVolumeWeight(engine::Ref<engine::PostProcessVolume> volume, float start,
                                                float target) {
    float t = 0.0f;
    for (;;) {
        t += engine::Time::deltaTime();
        // The volume is looked up anew after every wait, since it may go away during the fade. The
        // clamp stops a long frame from carrying the weight past the target: with TurnSeconds at
        // 0.3, a frame of 0.4 s gives 1, not 1.33.
        if (engine::PostProcessVolume* v = volume.get())
            v->weight = glm::mix(start, target, glm::clamp(t / TurnSeconds, 0.0f, 1.0f));
        co_await engine::NextFrame{};
        if (t >= TurnSeconds) {
            if (engine::PostProcessVolume* v = volume.get()) v->weight = target;
            co_return;
        }
    }
}

}  // namespace MapSelect
