// The interaction rules: the puzzle logic that turns a click on a scene object, with the right item in hand,
// into changes of the world and the inventory. Held as one ordered table; the Director walks it every frame.
#pragma once

#include <string>
#include <vector>

#include "story/effect.h"
#include "world/item_id.h"

struct Rule {
    std::string object;   // key of the clicked object
    ItemId requiredItem;  // the item that must be active, or none when none is needed
    std::vector<RuleEffect> effects;
};

// The 77 rules in the order in which they are tested: the hand-written puzzle rules, the sixteen street-sign
// rules (each sign cycles g, p, y, o) and the forty lock-wheel rules (each wheel cycles 0 to 9).
const std::vector<Rule>& InteractionRules();
