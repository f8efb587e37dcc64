/*
 * Compares the current notice with what the window shows at the start, on every frame and straight
 * after a press, and writes only what differs.
 */
#include "hud/SaveNoticePanel.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "progress/SaveNotice.h"

namespace Global {

void SaveNoticePanel::Press() {
    SaveNotice::Press();
    Refresh();
}

void SaveNoticePanel::Refresh() {
    const SaveNotice notice = SaveNotice::Current();
    const bool shown = notice.kind != SaveNotice::Kind::None;
    if (auto* w = window.get(); w && w->activeSelf() != shown) w->SetActive(shown);
    // The texts keep their last words while the window is hidden.
    if (!shown) return;
    if (auto* t = message.get(); t && t->text != notice.text) t->text = notice.text;
    if (auto* t = buttonLabel.get(); t && t->text != notice.button) t->text = notice.button;
}

}  // namespace Global
