/*
 * Gives each change kind its meaning. The three object kinds map to a pair of flags through
 * ObjectStateAfter, which both ApplyEffect and the Director's look-ahead use. The other kinds go
 * to the inventory or the close-up view, and a sound is left untouched for the caller.
 */
#include "story/effect.h"

#include "story/inventory.h"
#include "world/world.h"

std::optional<ObjectState> ObjectStateAfter(const RuleEffect& effect) {
    switch (effect.kind) {
        case RuleEffect::Kind::kHide:
            return ObjectState{false, false};
        case RuleEffect::Kind::kShow:
            return ObjectState{true, true};
        case RuleEffect::Kind::kSetState:
            return ObjectState{effect.active, effect.shown};
        case RuleEffect::Kind::kGive:
        case RuleEffect::Kind::kTake:
        case RuleEffect::Kind::kSetCloseUp:
        case RuleEffect::Kind::kCloseView:
        case RuleEffect::Kind::kPlaySound:
            break;
    }
    return std::nullopt;
}

void ApplyEffect(const RuleEffect& effect, World& world, Inventory& inventory) {
    if (const std::optional<ObjectState> state = ObjectStateAfter(effect)) {
        // The world takes the flags as 1 or 0: Hide sets both to 0, Show sets both to 1.
        world.setObjectState(effect.key, state->active ? 1 : 0, state->shown ? 1 : 0);
        return;
    }
    switch (effect.kind) {
        case RuleEffect::Kind::kGive:
            inventory.give(effect.key);
            break;
        case RuleEffect::Kind::kTake:
            inventory.take(effect.key);
            break;
        case RuleEffect::Kind::kSetCloseUp:
            world.showCloseUpsOf(effect.key);
            break;
        case RuleEffect::Kind::kCloseView:
            world.closeCloseUpView();
            break;
        case RuleEffect::Kind::kHide:
        case RuleEffect::Kind::kShow:
        case RuleEffect::Kind::kSetState:
        case RuleEffect::Kind::kPlaySound:
            break;
    }
}

// The pointer points into the effect's own key, so it is valid only while that effect lives.
const char* PlaysSound(const RuleEffect& effect) {
    return effect.kind == RuleEffect::Kind::kPlaySound ? effect.key.c_str() : nullptr;
}
