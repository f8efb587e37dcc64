#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "news/FirestoreResponse.h"

namespace engine {
class GameObject;
class ScrollRect;
class Text;
}  // namespace engine

namespace Start {

// The news panel's list: one row per note, newest first, and the start screen's unread marker. Sits on
// the list's content object; rows are cloned as its children.
class NewsManager : public engine::Component {
public:
    static inline const std::string kLoadingText = "Loading news...";
    static inline const std::string kFailureText =
        "The news could not be loaded. It is tried again on your next visit.";
    static inline const std::string kEmptyText = "No news yet.";

    // Authored.
    engine::Prefab contentTemplate;  // one note's row: a rectangle with child labels "Text" and "Date"
    engine::Ref<engine::GameObject> newUpdateIndicator;
    engine::Ref<engine::GameObject> newsPanel;
    engine::Ref<engine::Text> statusText;        // loading, failure and empty list; may be absent
    engine::Ref<engine::ScrollRect> scrollRect;  // brought to the newest row after loading; may be absent

    // The document id of the newest note, once notes are loaded; the start screen reads it.
    std::string newestNewsName;

    // Builds the rows, newest first; notes of the same day keep the order they came in. Shows the
    // unread marker when the newest note is not the one last read; never hides it.
    void LoadContent(const std::vector<Firestore::FirestoreResponse>& contents);
    // What the panel says while the notes are on their way, and when they could not be fetched.
    void ShowLoading();
    void ShowFailure();

    // Shows the panel if hidden, hides it if shown; the newest note counts as read from now on.
    void OpenNewsPanel();
    void CloseNewsPanel();

    int32_t counter() const { return _counter; }
    float height() const { return _height; }

private:
    void ShowStatus(const std::string& text);
    void MarkRead();

    int32_t _counter = 0;
    float _height = 0.0f;
};

}  // namespace Start
