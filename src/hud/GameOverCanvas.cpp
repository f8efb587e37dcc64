#include "hud/GameOverCanvas.h"

namespace Global {

void GameOverCanvas::ShowWin() {}
void GameOverCanvas::ShowLost() {}
void GameOverCanvas::Menu() {}
void GameOverCanvas::Reload() {}
engine::Routine GameOverCanvas::CountCoinsUp() { co_return; }
engine::Routine GameOverCanvas::AdjustRainingCoinsScale() { co_return; }

}  // namespace Global
