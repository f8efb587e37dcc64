#include "match/DifficultyBasedDomain.h"

namespace PlayScene {

void DifficultyBasedDomain::Start() {}

}  // namespace PlayScene
