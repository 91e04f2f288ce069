/*
 * Fills a league button's icon and label from its league number on Awake. Missing children are
 * skipped, and a league without an icon keeps the image's present sprite.
 */
#include "LeagueBrowserButtons.h"

#include "connection/Constants.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

void LeagueButton::Awake() {
    if (engine::GameObject* icon = gameObject().Find("Icon"))
        if (auto* image = icon->GetComponent<engine::Image>())
            if (const engine::Sprite* sprite = Constants::LeagueIcon(league)) image->sprite = sprite;
    if (engine::GameObject* label = gameObject().Find("Label"))
        if (auto* text = label->GetComponent<engine::Text>()) text->text = Constants::LeagueName(league);
}
