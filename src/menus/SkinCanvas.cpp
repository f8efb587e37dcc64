#include "menus/SkinCanvas.h"

#include "engine/core/Error.h"
#include "engine/core/GameObject.h"
#include "engine/anim/Animator.h"
#include "match/Piece.h"
#include "menus/MapSelectManager.h"
#include "progress/ShopDatabase.h"
#include "menus/SkinSelectValues.h"
#include "progress/PlayerPrefsManager.h"
#include "progress/StaticInformation.h"

namespace MapSelect {

void SkinCanvas::Start() {
    engine::GameObject* container = skinContainer.get();
    if (!container || !db) return;
    // Whatever the container held when authored goes to the top level; it is not removed.
    while (container->transform().childCount() > 0) container->transform().GetChild(0)->SetParent(nullptr);

    for (const Shop::ShopItem& item : db->items) {
        if (!Global::PlayerPrefsManager::IsSkinBought(item.code)) continue;
        engine::GameObject* tile = engine::Instantiate(skinTemplate, &container->transform());
        SkinSelectValues* values = tile ? tile->GetComponent<SkinSelectValues>() : nullptr;
        if (!values) throw engine::Error("the skin tile template carries no SkinSelectValues");
        tile->transform().SetAsLastSibling();
        auto picture = pictures.find(item.image);
        values->SetImage(picture == pictures.end() ? nullptr : picture->second);
        values->SetCode(item.code);
        values->SetEquippable([this](const std::string& code) { EquipSkin(code); });
        _mySkins.emplace_back(item.code, values);
    }
}

void SkinCanvas::EquipSkin(const std::string& code) {
    Global::PlayerPrefsManager::UpdateEquippedSkinCode(code);
    for (const auto& [tileCode, tile] : _mySkins) {
        if (SkinSelectValues* t = tile.get()) tileCode == code ? t->SetAsEquipped() : t->SetAsUnequipped();
    }
    MapSelectManager* m = manager.get();
    if (!m) return;
    m->GetFigureFromPrefs();
    PlayScene::Piece* figure = m->piece.get();
    if (!figure) return;
    // The new figure comes in its template's colour; it wears the colour chosen so far instead, so that
    // the figure and the colour the match will use never disagree.
    figure->SetAlliance(Global::StaticInformation::playerColor);
    if (engine::Animator* animator = figure->GetComponent<engine::Animator>()) animator->SetTrigger(ChangeSkin);
}

void SkinCanvas::BackButton() { gameObject().SetActive(false); }

}  // namespace MapSelect
