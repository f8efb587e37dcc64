#pragma once
// The tutorial as a new player meets it: the real scenes from the real data and a fresh preference store,
// driven by scripted mouse or touch input, with the helpers that find the lesson's things on screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/AppServices.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/StaticInformation.h"
#include "scenes/TutorialLesson.h"
#include "scenes/TutorialPanels.h"
#include "scenes/TutorialScene.h"
#include "support/GameData.h"
#include "support/Headless.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialManager.h"

namespace tutorial_test {

using engine::vec2;
using engine::vec3;

// The helpers are public, so that tables of cases can be written as plain functions of the fixture.
class TutorialScenes : public ::testing::Test {
public:
    TutorialScenes() : TutorialScenes(nullptr) {}
    // With a window (support::OpenWindow), the same scenes are drawn and can be looked at.
    explicit TutorialScenes(std::unique_ptr<engine::App> window)
        : headless(window ? std::make_unique<support::Headless>(std::move(window))
                          : std::make_unique<support::Headless>()) {}

    // Mouse or touch for the rest of the test; the scenes read it as they are built.
    void UseTouch(bool touch) {
        byTouch = touch;
        engine::AppServices::SetPlatform(touch ? engine::RuntimePlatform::Android : engine::RuntimePlatform::Desktop);
    }

    // The practice match straight away, as the map selection's last panel opens it.
    void EnterPractice() {
        Global::StaticInformation::tutorialIndex = scenes::TutorialLesson::kFirstStep;
        h.Load("Tutorial");
        h.Step(2);
        FindLesson();
    }
    void FindLesson() {
        lesson = h.FindOfType<Tutorial::TutorialController>();
        ASSERT_NE(lesson, nullptr);
        gm = lesson->gm.get();
        ASSERT_NE(gm, nullptr);
    }

    // The active panels of the scene's tutorial canvas, by name.
    std::vector<std::string> ShownPanels() {
        std::vector<std::string> shown;
        for (auto* manager : h.FindAllOfType<Tutorial::TutorialManager>())
            for (const auto& panel : manager->tutorialPanels)
                if (panel && panel->activeSelf()) shown.push_back(panel->name);
        return shown;
    }
    std::vector<std::string> Only(int step) { return {Tutorial::TutorialManager::PanelName(step)}; }

    // Where a thing on the board shows on screen (origin at the bottom-left).
    vec2 OnScreen(const vec3& world) {
        const vec3 p = gm->mainCamera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    vec2 PieceOnScreen(const PlayScene::Piece& piece) {
        return OnScreen(piece.GetPosition() + vec3(0.0f, 0.15f, 0.0f));
    }
    // The near side of the lesson's outpost, from the red base.
    vec2 OutpostOnScreen() { return OnScreen(scenes::TutorialScene::kOutpost + vec3(-0.15f, 0.0f, -0.2f)); }
    // The centre of a widget named by its path below an object of the scene.
    vec2 CentreOf(engine::GameObject& object) {
        const engine::Rect r = engine::RectTransform::Of(object)->GetScreenRect();
        return {r.x + r.width / 2, engine::Input::screenSize().y - (r.y + r.height / 2)};
    }
    engine::GameObject* Widget(const std::string& root, const std::string& path) {
        engine::GameObject* top = h.Find(root);
        EXPECT_NE(top, nullptr) << root;
        if (!top) return nullptr;
        engine::Transform* t = top->transform().Find(path);
        EXPECT_NE(t, nullptr) << root << "/" << path;
        return t ? &t->gameObject() : nullptr;
    }
    // A control of the tutorial's own canvas, by its path below the panels.
    void Press(const std::string& path) {
        engine::GameObject* w = Widget(scenes::TutorialPanels::kCanvasName, path);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->activeInHierarchy()) << path;
        PressAt(CentreOf(*w));
    }
    void PressAt(vec2 p) {
        if (byTouch) {
            Tap(p);
        } else {
            h.Click(p);
            h.Flush();
            h.Step();
        }
    }
    void Tap(vec2 p) {
        h.Touches({{0, engine::TouchPhase::Began, p, vec2(0.0f)}});
        h.Touches({{0, engine::TouchPhase::Ended, p, vec2(0.0f)}});
        h.Flush();
        h.Step();
    }

    // Zooms out in one go: the wheel rolled towards the player, or two fingers pinched together.
    void ZoomOut() {
        if (!byTouch) {
            for (int k = 0; k < 12; ++k) h.Wheel(vec2(400.0f, 225.0f), -0.5f);
            h.Flush();
            return;
        }
        Pinch(+1.0f, 30);
    }
    // Two fingers drawn together (closing > 0) or apart, 10 pixels each per frame.
    void Pinch(float closing, int frames) {
        vec2 a(100.0f, 225.0f), b(700.0f, 225.0f);
        if (closing < 0.0f) a = vec2(390.0f, 225.0f), b = vec2(410.0f, 225.0f);
        h.Touches({{0, engine::TouchPhase::Began, a, vec2(0.0f)}, {1, engine::TouchPhase::Began, b, vec2(0.0f)}});
        const vec2 step(10.0f * closing, 0.0f);
        for (int k = 0; k < frames; ++k) {
            a += step;
            b -= step;
            h.Touches({{0, engine::TouchPhase::Moved, a, step}, {1, engine::TouchPhase::Moved, b, -step}});
        }
        h.Touches({{0, engine::TouchPhase::Ended, a, vec2(0.0f)}, {1, engine::TouchPhase::Ended, b, vec2(0.0f)}});
        h.Flush();
    }
    // Runs until the lesson's glide has ended.
    void AfterGlide() {
        ASSERT_TRUE(h.StepUntil([this] { return !lesson->IsGliding(); }, 2.0f));
        h.Step();
    }

    PlayScene::AllianceGroup& Red() { return *gm->GetPlayerPieces(); }
    std::vector<PlayScene::Piece*> Selected() { return Red().GetAllSelected(); }
    PlayScene::Piece* Blue() {
        engine::GameObject* blue = lesson->bluePiece.get();
        return blue ? blue->GetComponent<PlayScene::Piece>() : nullptr;
    }
    std::vector<PlayScene::Piece*> OthersThanTheLessonsPiece() {
        std::vector<PlayScene::Piece*> others;
        for (PlayScene::Piece* p : Red().GetAllPieces())
            if (p != lesson->playerPiece.get()) others.push_back(p);
        return others;
    }

    // Steps 0 and 1: zoom out, go on to the outpost.
    void ToTheOutpostStep() {
        ZoomOut();
        AfterGlide();
        ASSERT_EQ(lesson->_index, 1);
        Press(Tutorial::TutorialManager::PanelName(6) + "/Card/Continue");
        AfterGlide();
        ASSERT_EQ(lesson->_index, 2);
    }
    // Step 2: select the lesson's piece, then send it onto the outpost.
    void SelectThePiece() {
        PressAt(PieceOnScreen(*lesson->playerPiece));
        ASSERT_TRUE(lesson->playerPiece->isSelected);
        h.Step();
    }
    void SendItOntoTheOutpost() {
        PressAt(OutpostOnScreen());
        ASSERT_TRUE(h.StepUntil([this] { return lesson->playerPiece->isInvading; }, 8.0f));
        h.Step();
    }
    // Step 2 to 3: the praise's continue button brings the enemy in.
    void ToTheAttack() {
        ASSERT_TRUE(h.StepUntil(
            [this] { return Widget(scenes::TutorialPanels::kCanvasName, "TutorialCanvas7/WellDone")->activeSelf(); },
            1.0f));
        h.StepSeconds(0.5f);
        Press("TutorialCanvas7/WellDone/Continue");
        AfterGlide();
        ASSERT_EQ(lesson->_index, 3);
    }

    // Selects pieces in the lesson's own gestures: a mouse box, or a double tap with the finger slid on.
    void SelectAround(const std::vector<PlayScene::Piece*>& pieces) {
        vec2 low(1e9f), high(-1e9f);
        for (PlayScene::Piece* p : pieces) {
            low = glm::min(low, PieceOnScreen(*p));
            high = glm::max(high, PieceOnScreen(*p));
        }
        const vec2 from = low - vec2(25.0f), to = high + vec2(25.0f);
        if (!byTouch) {
            // A click, a second press on the same spot and a drag.
            h.Click(from);
            h.Press(from);
            h.Hold((from + to) * 0.5f, 2);
            h.Hold(to, 2);
            h.Release(to);
            h.Flush();
            h.Step();
            return;
        }
        // A double tap at one end, then the finger slid over the rest.
        const vec2 a = PieceOnScreen(*pieces.front());
        h.Touches({{0, engine::TouchPhase::Began, a, vec2(0.0f)}});
        h.Touches({{0, engine::TouchPhase::Ended, a, vec2(0.0f)}});
        h.Touches({{0, engine::TouchPhase::Began, a, vec2(0.0f)}});
        vec2 at = a;
        for (PlayScene::Piece* p : pieces) {
            const vec2 target = PieceOnScreen(*p);
            for (int k = 1; k <= 6; ++k) {
                const vec2 next = at + (target - at) * (1.0f / static_cast<float>(7 - k));
                h.Touches({{0, engine::TouchPhase::Moved, next, next - at}});
                at = next;
            }
        }
        h.Touches({{0, engine::TouchPhase::Ended, at, vec2(0.0f)}});
        h.Flush();
        h.Step();
    }

    std::unique_ptr<support::Headless> headless;
    support::Headless& h = *headless;
    support::GameData data{"tutorial"};
    Tutorial::TutorialController* lesson = nullptr;
    PlayScene::GameManager* gm = nullptr;
    bool byTouch = false;
};

}  // namespace tutorial_test
