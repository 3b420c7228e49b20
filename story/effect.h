// One change of the world or the inventory, made by an interaction rule or by a story event behind the black;
// the builders the rule and event tables are written with; and how a change is made. The Director only
// decides on changes: the Stage makes them, through the World's and the Inventory's own methods.
#pragma once

#include <cstdint>
#include <string>

class Inventory;
class World;

struct RuleEffect {
    enum Kind { kGive, kTake, kHide, kShow, kSetState, kSetCloseUp, kCloseView };
    Kind kind;
    std::string key;  // object key (hide, show, set state) or item key (give, take, close-up); none to close
    std::int32_t active = 0;  // set state only
    std::int32_t shown = 0;
};

namespace effect {

inline RuleEffect Give(const std::string& item) {
    return {RuleEffect::kGive, item};
}
inline RuleEffect Take(const std::string& item) {
    return {RuleEffect::kTake, item};
}
inline RuleEffect Hide(const std::string& object) {
    return {RuleEffect::kHide, object};
}
inline RuleEffect Show(const std::string& object) {
    return {RuleEffect::kShow, object};
}
inline RuleEffect Set(const std::string& object, std::int32_t active, std::int32_t shown) {
    return {RuleEffect::kSetState, object, active, shown};
}
// Shows the close-ups of another item in the open close-up view.
inline RuleEffect CloseUp(const std::string& item) {
    return {RuleEffect::kSetCloseUp, item};
}
// Closes the close-up view.
inline RuleEffect CloseView() {
    return {RuleEffect::kCloseView, {}};
}

}  // namespace effect

// Makes one change; a key that names no object or item changes nothing.
void ApplyEffect(const RuleEffect& effect, World& world, Inventory& inventory);
