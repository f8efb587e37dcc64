#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "control/CameraController.h"
#include "control/InputFactory.h"
#include "control/PcInputController.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "hud/SettingsPanel.h"
#include "match/AllianceGroup.h"
#include "match/GameManager.h"
#include "match/Piece.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"
#include "scenes/SceneRegistry.h"
#include "support/Headless.h"

namespace {

using engine::vec2;
using engine::vec3;

// The authored match scene with its camera rig, input and deselect button.
class MatchControlTest : public testing::Test {
protected:
    void SetUp() override {
        _folder = std::filesystem::temp_directory_path() /
                  ("quillmoor-control-" + std::to_string(::getpid()) + "-" +
                   testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        ::setenv("QUILLMOOR_DATA_DIR", _folder.c_str(), 1);
        Reset();
        h.Load("Map0");
        h.Step();
        _gm = h.FindOfType<PlayScene::GameManager>();
        ASSERT_NE(_gm, nullptr);
    }
    void TearDown() override {
        Reset();
        std::filesystem::remove_all(_folder);
    }
    static void Reset() {
        engine::SceneManager::Reset();
        Global::PlayerPrefsManager::Reset();
        Global::StaticInformation::Reset();
        scenes::RegisterScenes();
    }

    support::Headless h;
    PlayScene::GameManager* _gm = nullptr;
    std::filesystem::path _folder;
};

TEST_F(MatchControlTest, TheSceneCarriesTheRigTheControllerAndTheButton) {
    engine::GameObject* cameraObject = h.Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    auto* rig = cameraObject->GetComponent<Controller::CameraController>();
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ(_gm->cameraController.get(), rig);
    EXPECT_EQ(_gm->mainCamera.get(), cameraObject->GetComponent<engine::Camera>());
    ASSERT_TRUE(rig->camBounds);
    auto* bounds = rig->camBounds->GetComponent<engine::BoxCollider>();
    ASSERT_NE(bounds, nullptr);
    EXPECT_FALSE(bounds->inWorld()) << "clicks must never meet the bounds box";
    EXPECT_EQ(bounds->ClosestPoint(rig->_camOrigin), rig->_camOrigin) << "the camera starts inside its bounds";
    ASSERT_TRUE(rig->audioListenerObject);
    EXPECT_NE(rig->audioListenerObject->GetComponent<engine::AudioListener>(), nullptr);

    const auto controllers = h.FindAllOfType<Controller::InputController>();
    ASSERT_EQ(controllers.size(), 1u);
    auto* factory = controllers[0]->GetComponent<Controller::InputFactory>();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory->_inputController.get(), controllers[0]);
    EXPECT_NE(dynamic_cast<Controller::PcInputController*>(controllers[0]), nullptr);
    EXPECT_EQ(controllers[0]->Gm(), _gm);
    EXPECT_NE(controllers[0]->SelectionTexture(), nullptr);

    engine::GameObject* button = controllers[0]->DeselectButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->transform().parent(), &h.Find("HUD")->transform());
    EXPECT_NE(button->GetComponent<engine::Button>(), nullptr);
    EXPECT_FALSE(button->activeSelf());
    // The settings panel places it on its side and hides it when the setting goes off.
    auto* panel = h.FindOfType<PlayScene::SettingsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->deselectButton.get(), engine::RectTransform::Of(*button));
    EXPECT_EQ(engine::RectTransform::Of(*button)->anchoredPosition(), vec2(-50.0f, -195.0f));
}

TEST_F(MatchControlTest, ClickAPieceThenTheDeselectButton) {
    auto* camera = _gm->mainCamera.get();
    PlayScene::AllianceGroup* player = _gm->GetPlayerPieces();
    ASSERT_FALSE(player->GetAllPieces().empty());
    PlayScene::Piece* piece = player->GetAllPieces()[0];
    const vec2 body(camera->WorldToScreenPoint(piece->GetPosition() + vec3(0.0f, 0.15f, 0.0f)));
    h.Click(body);
    h.Flush();
    const auto selected = player->GetAllSelected();
    ASSERT_EQ(selected.size(), 1u) << "a piece of the player's was clicked";
    engine::GameObject* button = h.FindOfType<Controller::InputController>()->DeselectButton();
    ASSERT_TRUE(button->activeSelf());

    const auto corners = engine::RectTransform::Of(*button)->GetWorldCorners();
    const vec2 centre = (vec2(corners[0]) + vec2(corners[2])) * 0.5f;
    h.Click(centre);
    h.Flush();
    EXPECT_TRUE(player->GetAllSelected().empty());
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(MatchControlTest, DraggingFarKeepsTheCameraInsideItsBounds) {
    engine::Transform& camera = h.Find("Main Camera")->transform();
    const auto* rig = h.FindOfType<Controller::CameraController>();
    const auto* bounds = rig->camBounds->GetComponent<engine::BoxCollider>();
    // Drag the board towards the top-right over and over: the camera heads for the bottom-left.
    for (int stroke = 0; stroke < 6; ++stroke) {
        h.Press(vec2(300.0f, 150.0f));
        for (int i = 1; i <= 10; ++i) h.Hold(vec2(300.0f + 40.0f * i, 150.0f + 25.0f * i));
        h.Release(vec2(700.0f, 400.0f));
        h.Flush();
        h.Step(30);
        const vec3 p = camera.position();
        EXPECT_LT(glm::length(bounds->ClosestPoint(p) - p), 1e-3f) << "stroke " << stroke;
    }
    const vec3 p = camera.position();
    EXPECT_NEAR(p.x, -8.0f, 1e-3f) << "pressed against the left side of the bounds";
    EXPECT_NEAR(p.z, -18.0f, 1e-3f) << "and against their near side";
}

}  // namespace
