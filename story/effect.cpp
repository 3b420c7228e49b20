#include "story/effect.h"

#include "story/inventory.h"
#include "world/world.h"

void ApplyEffect(const RuleEffect& effect, World& world, Inventory& inventory) {
    switch (effect.kind) {
        case RuleEffect::kGive:
            inventory.give(effect.key);
            break;
        case RuleEffect::kTake:
            inventory.take(effect.key);
            break;
        case RuleEffect::kHide:
            world.setObjectState(effect.key, 0, 0);
            break;
        case RuleEffect::kShow:
            world.setObjectState(effect.key, 1, 1);
            break;
        case RuleEffect::kSetState:
            world.setObjectState(effect.key, effect.active, effect.shown);
            break;
        case RuleEffect::kSetCloseUp:
            world.showCloseUpsOf(effect.key);
            break;
        case RuleEffect::kCloseView:
            world.closeCloseUpView();
            break;
    }
}
