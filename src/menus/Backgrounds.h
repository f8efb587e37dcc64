#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class PostProcessVolume;
class Text;
}  // namespace engine

namespace MapSelect {

// The difficulty backdrop: it turns a third of the way round with every difficulty step and cross-fades
// between its three looks, and it holds the current difficulty and its description.
class Backgrounds : public engine::Component {
public:
    static constexpr float TurnSeconds = 0.3f;

    engine::Ref<engine::PostProcessVolume> easy;
    engine::Ref<engine::PostProcessVolume> medium;
    engine::Ref<engine::PostProcessVolume> hard;
    engine::Ref<engine::Text> difficultyInfo;

    int32_t CurrentDifficulty() const { return _currentDifficulty; }
    // The description shown for a difficulty.
    static const std::string& DifficultyText(int32_t difficulty);

    void RotateRight();
    void RotateLeft();
    engine::Routine LerpRotation(engine::vec3 delta);
    engine::Routine ChangeVolumeWeight(engine::Ref<engine::PostProcessVolume> volume, float start, float target);

    void Start() override;

private:
    void Rotate(engine::vec3 delta, int32_t step);
    engine::PostProcessVolume* Volume(int32_t difficulty) const;

    std::map<int32_t, engine::Ref<engine::PostProcessVolume>> _volumeDict;
    std::map<int32_t, std::string> _difficultyInfoDict;
    int32_t _currentDifficulty = 0;
};

}  // namespace MapSelect
