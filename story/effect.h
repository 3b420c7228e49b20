// One change of the world or the inventory, made by an interaction rule or by a story event behind the black;
// the builders the rule and event tables are written with; and how a change is made. The Director only
// decides on changes: the Stage makes them, through the World's and the Inventory's own methods.
#pragma once

#include <string>

class Inventory;
class World;

struct RuleEffect {
    enum class Kind { kGive, kTake, kHide, kShow, kSetState, kSetCloseUp, kCloseView };
    Kind kind;
    std::string key;  // object key (hide, show, set state) or item key (give, take, close-up); none to close
    bool active = false;  // set state only
    bool shown = false;
};

namespace effect {

inline RuleEffect Give(const std::string& item) {
    return {RuleEffect::Kind::kGive, item};
}
inline RuleEffect Take(const std::string& item) {
    return {RuleEffect::Kind::kTake, item};
}
inline RuleEffect Hide(const std::string& object) {
    return {RuleEffect::Kind::kHide, object};
}
inline RuleEffect Show(const std::string& object) {
    return {RuleEffect::Kind::kShow, object};
}
inline RuleEffect Set(const std::string& object, bool active, bool shown) {
    return {RuleEffect::Kind::kSetState, object, active, shown};
}
// Shows the close-ups of another item in the open close-up view.
inline RuleEffect CloseUp(const std::string& item) {
    return {RuleEffect::Kind::kSetCloseUp, item};
}
// Closes the close-up view.
inline RuleEffect CloseView() {
    return {RuleEffect::Kind::kCloseView, {}};
}

}  // namespace effect

// Makes one change; a key that names no object or item changes nothing.
void ApplyEffect(const RuleEffect& effect, World& world, Inventory& inventory);
