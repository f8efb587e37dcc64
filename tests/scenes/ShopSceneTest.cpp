/*
 * Drives the shop scene headlessly by clicks, keys and touches, then checks its widgets, the
 * stored progress and the scene that follows. A test begins with Enter, which stores the coins,
 * loads the scene and sets the manager that Row and the checks read. The balance is compared in up
 * to three places: the manager, its label and PlayerPrefsManager. Resetting PlayerPrefsManager
 * drops what it holds in memory, so the next read shows what reached the disk. Input is followed
 * by a Flush before its effect is checked.
 */
#include <gtest/gtest.h>

#include <SDL_keycode.h>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "art/Figure.h"
#include "engine/anim/Animator.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "match/AllianceGroup.h"
#include "match/Piece.h"
#include "menus/ShopInput.h"
#include "menus/ShopItemValues.h"
#include "menus/ShopManager.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/ShopDatabase.h"
#include "progress/StaticInformation.h"
#include "support/GameData.h"
#include "support/Headless.h"

namespace {

using Global::PlayerPrefsManager;
using Shop::ShopItemValues;

// The real shop of the build, on a store of its own in a fresh folder.
class ShopSceneTest : public ::testing::Test {
protected:
    // Opens the shop with this many coins stored.
    void Enter(int coins) {
        // The coins go into the store before the scene loads, so the shop starts up with this
        // balance.
        PlayerPrefsManager::UpdateCoins(coins);
        h.Load("Shop");
        h.Step();
        manager = h.FindOfType<Shop::ShopManager>();
        ASSERT_NE(manager, nullptr);
        ASSERT_EQ(manager->rows().size(), 6u);
    }
    ShopItemValues& Row(const std::string& code) {
        ShopItemValues* row = manager->Row(code);
        EXPECT_NE(row, nullptr) << code;
        return *row;
    }
    // The middle of a widget in screen pixels (origin at the bottom-left).
    static engine::vec2 Centre(engine::GameObject& object) {
        const engine::Rect r = engine::RectTransform::Of(object)->GetScreenRect();
        // The rect counts y downwards from the top and input counts it upwards from the bottom, so
        // y is flipped. On a screen 450 high, a rect at y 100 with height 40 has its middle 120
        // from the top, which is 330 for input.
        return {r.x + r.width / 2, engine::Input::screenSize().y - (r.y + r.height / 2)};
    }
    // Runs one frame after the click. Press does not, so a test that presses keys steps by itself
    // where it needs a frame.
    void ClickOn(engine::GameObject& object) {
        h.Click(Centre(object));
        h.Flush();
        h.Step();
    }
    void Press(int key) {
        h.Key(key);
        h.Flush();
    }
    // How far a card's face stands off its place.
    float Shaken(const std::string& code) {
        // The offset is read from the "Body" child, not from the card itself; 0 means the face is
        // at rest.
        return engine::RectTransform::Of(Row(code).transform().Find("Body")->gameObject())->anchoredPosition().x;
    }
    std::string Label(const engine::Button& b) { return b.GetComponentInChildren<engine::Text>(true)->text; }
    // Reads the raw file, so two results can be compared byte for byte. A file that cannot be
    // opened gives an empty string, which is why a baseline must be checked for being non-empty.
    std::string StoreBytes() {
        std::ifstream in(PlayerPrefsManager::path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    support::Headless h;
    support::GameData data{"shop"};
    // Null until Enter has run. It points to a component of the shop scene and is not owned here.
    Shop::ShopManager* manager = nullptr;
};

// A row shows one of two buttons: buy with a price while the skin is not owned, equip once it is.
// The worn skin keeps its equip button visible but not pressable.
TEST_F(ShopSceneTest, AFreshStoreWearsTheDefaultSkinAndOffersTheRestAtTheirPrices) {
    Enter(PlayerPrefsManager::DefaultCoins);
    EXPECT_EQ(manager->coinsUI->text, "10");
    const ShopItemValues& worn = Row("AA");
    EXPECT_TRUE(worn.equipButton->gameObject().activeSelf());
    EXPECT_FALSE(worn.buyButton->gameObject().activeSelf());
    EXPECT_EQ(Label(*worn.equipButton), "USING");
    EXPECT_FALSE(worn.equipButton->interactable);

    // Other tests count on these prices: 500 - 40 leaves 460, 80 - 80 leaves 0 and 500 - 250
    // leaves 250.
    const std::vector<std::pair<std::string, std::string>> offered = {
        {"AB", "40"}, {"AC", "80"}, {"AD", "150"}, {"AE", "250"}, {"AF", "400"}};
    for (const auto& [code, price] : offered) {
        SCOPED_TRACE(code);
        const ShopItemValues& row = Row(code);
        EXPECT_TRUE(row.buyButton->gameObject().activeSelf());
        EXPECT_FALSE(row.equipButton->gameObject().activeSelf());
        EXPECT_EQ(row.price->text, price);
        EXPECT_FALSE(row.name->text.empty());
    }
}

// Follows each picture back to its source: from the row's texture to the camera that targets it,
// then to the meshes under that camera's parent.
TEST_F(ShopSceneTest, EveryPictureIsRenderedFromThatSkinsFigure) {
    Enter(10);
    const auto cameras = h.FindAllOfType<engine::Camera>();
    for (const auto& [code, ref] : manager->rows()) {
        SCOPED_TRACE(code);
        // The cast gives null for a texture that is not a render texture, and the check below then
        // ends the test before a camera is sought.
        const auto picture = std::dynamic_pointer_cast<engine::RenderTexture>(ref->image->texture);
        ASSERT_NE(picture, nullptr);
        // The camera drawing into it stands beside a figure of the skin's own style.
        const engine::Camera* eye = nullptr;
        for (const engine::Camera* c : cameras)
            if (c->targetTexture == picture) eye = c;
        ASSERT_NE(eye, nullptr);
        std::string style;
        // The row knows only its code, so the style name comes from the database item with the
        // same code.
        for (const auto& item : manager->db->items)
            if (item.code == code) style = item.figureStyle;
        const auto& body = art::Figure::Meshes(*art::Figure::StyleFromName(style)).body;
        bool found = false;
        // The search starts at the camera's parent, so camera and figure must share it. One
        // renderer with the style's body mesh is enough; the others may draw other parts.
        for (const auto* r : eye->transform().parent()->gameObject().GetComponentsInChildren<engine::MeshRenderer>())
            found |= r->mesh == body;
        EXPECT_TRUE(found);
    }
}

TEST_F(ShopSceneTest, BuyingTakesThePriceAndOwnsTheSkinAtOnceAndEquippingDressesTheNextMatch) {
    Enter(500);
    ClickOn(Row("AB").buyButton->gameObject());
    EXPECT_EQ(manager->coins(), 460);
    EXPECT_EQ(manager->coinsUI->text, "460");
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 460);
    // Saved at once: a new run finds it.
    PlayerPrefsManager::Reset();
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 460);
    EXPECT_TRUE(PlayerPrefsManager::IsSkinBought("AB"));
    // Owned, not worn yet.
    EXPECT_EQ(PlayerPrefsManager::GetEquippedSkinCode(), "AA");
    EXPECT_EQ(Label(*Row("AB").equipButton), "USE");
    EXPECT_TRUE(Row("AB").equipButton->interactable);
    EXPECT_FALSE(Row("AB").buyButton->gameObject().activeSelf());

    ClickOn(Row("AB").equipButton->gameObject());
    EXPECT_EQ(Label(*Row("AB").equipButton), "USING");
    EXPECT_EQ(Label(*Row("AA").equipButton), "USE");
    // A second reset, so that the equipped code is also read back from the store and not from
    // memory.
    PlayerPrefsManager::Reset();
    EXPECT_EQ(PlayerPrefsManager::GetEquippedSkinCode(), "AB");

    h.Load("Map0");
    h.Step(2);
    const auto& knight = art::Figure::Meshes(art::FigureStyle::Knight).body;
    // Counting the pieces keeps the test from passing on nothing: with no player group the mesh
    // check in the loop would not run at all.
    int players = 0;
    for (PlayScene::AllianceGroup* g : h.FindAllOfType<PlayScene::AllianceGroup>()) {
        if (g->GetAllianceContext() != PlayScene::AllianceContext::Player) continue;
        for (PlayScene::Piece* p : g->GetAllPieces()) {
            ++players;
            EXPECT_EQ(p->meshRenderer->mesh, knight);
        }
    }
    EXPECT_EQ(players, 3);
}

TEST_F(ShopSceneTest, TooFewCoinsRefusesVisiblyAndWritesNothing) {
    Enter(10);
    const std::string before = StoreBytes();
    ASSERT_FALSE(before.empty());
    // The bytes alone would not reveal a save that rewrote the same content; the write time does.
    const auto written = std::filesystem::last_write_time(PlayerPrefsManager::path());

    // The most expensive skin sits off the list's right edge: the keys bring it in and press its button.
    auto* keys = h.FindOfType<Shop::ShopInput>();
    EXPECT_EQ(keys->selected(), 0);  // on the skin worn
    // Selection starts at row 0, so five presses reach row 5, the last of the six.
    for (int i = 0; i < 5; ++i) h.Key(SDLK_RIGHT);
    h.Flush();
    EXPECT_EQ(keys->selected(), 5);
    EXPECT_TRUE(Row("AF").focusFrame->activeSelf());
    EXPECT_FALSE(Row("AA").focusFrame->activeSelf());
    // The list has followed: the card lies whole inside the list's window.
    const engine::Rect view =
        engine::RectTransform::Of(h.FindOfType<engine::ScrollRect>()->gameObject())->GetScreenRect();
    const engine::Rect shown = engine::RectTransform::Of(Row("AF").gameObject())->GetScreenRect();
    // Only the left and right edges are compared, as the list scrolls sideways.
    EXPECT_GE(shown.xMin(), view.xMin());
    EXPECT_LE(shown.xMax(), view.xMax());
    Press(SDLK_RETURN);
    // A few frames let the refusal begin, yet few enough that the card is still off its place when
    // the shake is checked below.
    h.Step(6);

    EXPECT_EQ(manager->coins(), 10);
    EXPECT_EQ(manager->coinsUI->text, "10");
    EXPECT_TRUE(Row("AF").buyButton->gameObject().activeSelf());
    EXPECT_FALSE(PlayerPrefsManager::IsSkinBought("AF"));
    // Nothing may be waiting to be written either, or a later save could still change the file.
    EXPECT_FALSE(PlayerPrefsManager::HasUnsavedChanges());
    EXPECT_EQ(StoreBytes(), before);
    EXPECT_EQ(std::filesystem::last_write_time(PlayerPrefsManager::path()), written);

    // What the player sees: the card shakes, the reason shows, then all settles.
    auto* card = Row("AF").GetComponent<engine::Animator>();
    EXPECT_EQ(card->currentStateName(), "Refused");
    EXPECT_NE(Shaken("AF"), 0.0f);
    EXPECT_NE(manager->refusedText->text.find("Not enough coins"), std::string::npos);
    EXPECT_GT(engine::CanvasGroup::AlphaOf(manager->refusedText->gameObject()), 0.5f);
    h.StepSeconds(3.0f);
    EXPECT_EQ(card->currentStateName(), "Still");
    EXPECT_FLOAT_EQ(Shaken("AF"), 0.0f);
    EXPECT_FLOAT_EQ(engine::CanvasGroup::AlphaOf(manager->refusedText->gameObject()), 0.0f);
    // Checked again after the animation, so a write made while the card settled would show too.
    EXPECT_EQ(StoreBytes(), before);
}

// The edge case of a price equal to the balance: 80 coins buy the skin at 80 and leave 0.
TEST_F(ShopSceneTest, ThePriceOfTheWholeBalanceLeavesNothingAndChangesNoEquippedSkin) {
    Enter(80);
    ClickOn(Row("AC").buyButton->gameObject());
    EXPECT_EQ(manager->coins(), 0);
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 0);
    EXPECT_EQ(Label(*Row("AC").equipButton), "USE");
    EXPECT_EQ(PlayerPrefsManager::GetEquippedSkinCode(), "AA");
    EXPECT_EQ(Label(*Row("AA").equipButton), "USING");
    ClickOn(Row("AB").buyButton->gameObject());  // one coin short is as good as none
    EXPECT_FALSE(PlayerPrefsManager::IsSkinBought("AB"));
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 0);
}

// Return acts on the selected row according to its state. With 100 coins the first press buys for
// 40 and leaves 60, and the second equips what is now owned.
TEST_F(ShopSceneTest, KeysBuyAndEquipAndEscapeGoesBack) {
    Enter(100);
    Press(SDLK_RIGHT);
    Press(SDLK_RETURN);  // buys the knight
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 60);
    Press(SDLK_RETURN);  // the same row now equips
    EXPECT_EQ(PlayerPrefsManager::GetEquippedSkinCode(), "AB");
    Press(SDLK_LEFT);
    Press(SDLK_LEFT);  // held at the first row
    Press(SDLK_RETURN);
    EXPECT_EQ(PlayerPrefsManager::GetEquippedSkinCode(), "AA");
    Press(SDLK_ESCAPE);
    // Press only flushes the key; this frame lets the scene change happen before the name is read.
    h.Step();
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
}

TEST_F(ShopSceneTest, ByTouchTheListDragsAndATapBuys) {
    Enter(500);
    auto* list = h.FindOfType<engine::ScrollRect>();
    EXPECT_FLOAT_EQ(list->horizontalNormalizedPosition(), 0.0f);
    const engine::vec2 from = Centre(Row("AC").buyButton->gameObject());
    // Every event carries the same finger id, 1, so that the sequence counts as one gesture.
    auto finger = [&](engine::TouchPhase phase, engine::vec2 at) { h.Touches({{1, phase, at, engine::vec2(0)}}); };
    finger(engine::TouchPhase::Began, from);
    finger(engine::TouchPhase::Moved, from - engine::vec2(150, 0));
    finger(engine::TouchPhase::Moved, from - engine::vec2(400, 0));
    finger(engine::TouchPhase::Ended, from - engine::vec2(400, 0));
    h.Flush();
    EXPECT_GT(list->horizontalNormalizedPosition(), 0.9f);
    // The 500 coins would cover this card's price of 80, so an unchanged balance shows that the
    // drag cancelled the press, not that the coins ran out.
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 500);  // a drag that began on a buy button buys nothing

    // Measured only now, because the drag has moved the cards; a position taken before it would
    // miss the button.
    const engine::vec2 buy = Centre(Row("AE").buyButton->gameObject());
    finger(engine::TouchPhase::Began, buy);
    finger(engine::TouchPhase::Ended, buy);
    h.Flush();
    EXPECT_EQ(PlayerPrefsManager::GetCoins(), 250);
    EXPECT_TRUE(PlayerPrefsManager::IsSkinBought("AE"));
}

TEST_F(ShopSceneTest, TheBackButtonReturnsToTheStartScreen) {
    Enter(10);
    ClickOn(*h.Find("Back"));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Start");
    // The start screen must also be the first entry of the scene list.
    EXPECT_EQ(engine::SceneManager::sceneList().front(), "Start");
}

}  // namespace
