#include "story/effect.h"

#include "story/inventory.h"
#include "world/world.h"

void ApplyEffect(const RuleEffect& effect, World& world, Inventory& inventory) {
    switch (effect.kind) {
        case RuleEffect::Kind::kGive:
            inventory.give(effect.key);
            break;
        case RuleEffect::Kind::kTake:
            inventory.take(effect.key);
            break;
        case RuleEffect::Kind::kHide:
            world.setObjectState(effect.key, 0, 0);
            break;
        case RuleEffect::Kind::kShow:
            world.setObjectState(effect.key, 1, 1);
            break;
        case RuleEffect::Kind::kSetState:
            world.setObjectState(effect.key, effect.active, effect.shown);
            break;
        case RuleEffect::Kind::kSetCloseUp:
            world.showCloseUpsOf(effect.key);
            break;
        case RuleEffect::Kind::kCloseView:
            world.closeCloseUpView();
            break;
    }
}
