#pragma once
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"

namespace engine {
class Button;
class GameObject;
class Scene;
class Transform;
}  // namespace engine

namespace Firestore {
class MyFirestore;
struct NewsSettings;
}  // namespace Firestore

namespace Start {
class NewsManager;
}

namespace scenes {

// The start screen's news: a "News" button with its unread marker, the news panel (a scrolling list of
// dated notes, a close button, and a line that says when the notes are loading, could not be fetched or
// there are none), and the feed that fills it.
struct NewsPanelParts {
    engine::Button* newsButton = nullptr;
    engine::GameObject* newUpdateIndicator = nullptr;
    engine::GameObject* newsPanel = nullptr;
    Start::NewsManager* newsManager = nullptr;
    Firestore::MyFirestore* myFirestore = nullptr;
};

class NewsPanelBuilder {
public:
    // Builds it all under `canvas` (a canvas or an object in one); the button is centred on `buttonPosition`
    // from `buttonAnchor` of the canvas. Build it after the rest of the screen so that the panel lies on top.
    static NewsPanelParts Build(engine::Scene& scene, engine::Transform* canvas, engine::vec2 buttonAnchor,
                                engine::vec2 buttonPosition, const Firestore::NewsSettings& settings);

    // One note's row: a rectangle with child labels "Text" and "Date", drawn at half its size.
    static engine::Prefab RowTemplate();
};

}  // namespace scenes
