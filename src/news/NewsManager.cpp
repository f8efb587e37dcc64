#include "news/NewsManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "progress/PlayerPrefsManager.h"

namespace Start {
namespace {

void SetLabel(engine::GameObject& row, const std::string& name, const std::string& text) {
    for (engine::Text* label : row.GetComponentsInChildren<engine::Text>(true))
        if (label->gameObject().name == name) {
            label->text = text;
            return;
        }
}

}  // namespace

void NewsManager::LoadContent(const std::vector<Firestore::FirestoreResponse>& contents) {
    std::vector<const Firestore::FirestoreResponse*> order;
    for (const auto& note : contents) order.push_back(&note);
    // ISO dates compare as text; notes of one day stay in the order they came in.
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->GetDate() > b->GetDate(); });

    float rowHeight = 0.0f;  // of the rows as shown, scaled
    for (const Firestore::FirestoreResponse* note : order) {
        engine::GameObject* row = engine::Instantiate(contentTemplate, &transform());
        if (!row) continue;
        SetLabel(*row, "Text", note->GetText());
        SetLabel(*row, "Date", note->GetDate());
        engine::RectTransform* rect = engine::RectTransform::Of(*row);
        _height = rect->rect().height;
        rowHeight = _height * row->transform().localScale().y;
        // Newest on top, where the player reads first: each further row sits lower by half the
        // template's height and a gap.
        rect->SetAnchoredPosition(rect->anchoredPosition() -
                                  engine::vec2(0.0f, (_height * 0.5f + 5.0f) * static_cast<float>(_counter)));
        ++_counter;
    }

    // The list's content spans every row, so that it scrolls over them.
    if (_counter > 0) {
        engine::RectTransform* content = engine::RectTransform::Of(gameObject());
        content->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical,
                                           rowHeight + (_height * 0.5f + 5.0f) * static_cast<float>(_counter - 1));
        if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1.0f);
    }

    if (order.empty()) {
        ShowStatus(kEmptyText);
        return;
    }
    ShowStatus({});
    newestNewsName = order.front()->GetName();
    // A note without an id cannot be told apart from the next one; it never counts as unread.
    if (newestNewsName.empty() || newestNewsName == Global::PlayerPrefsManager::GetLastCheckedNewsName()) return;
    if (newsPanel && newsPanel->activeSelf()) {
        MarkRead();  // the notes arrived while the player was looking at the panel
        return;
    }
    if (newUpdateIndicator) newUpdateIndicator->SetActive(true);
}

void NewsManager::ShowLoading() { ShowStatus(kLoadingText); }
void NewsManager::ShowFailure() { ShowStatus(kFailureText); }

void NewsManager::ShowStatus(const std::string& text) {
    if (!statusText) return;
    statusText->text = text;
    statusText->gameObject().SetActive(!text.empty());
}

void NewsManager::MarkRead() {
    if (!newestNewsName.empty() && Global::PlayerPrefsManager::GetLastCheckedNewsName() != newestNewsName)
        Global::PlayerPrefsManager::UpdateLastCheckedNewsName(newestNewsName);
    if (newUpdateIndicator) newUpdateIndicator->SetActive(false);
}

void NewsManager::OpenNewsPanel() {
    if (newsPanel) newsPanel->SetActive(!newsPanel->activeSelf());
    MarkRead();
}

void NewsManager::CloseNewsPanel() {
    if (newsPanel) newsPanel->SetActive(false);
}

}  // namespace Start
