// One change of the world or the inventory, made by an interaction rule or by a story event behind the black;
// and the builders the rule and event tables are written with.
#pragma once

#include <cstdint>
#include <string>

struct RuleEffect {
    enum Kind { kGive, kTake, kHide, kShow, kSetState, kSetCloseUp };
    Kind kind;
    std::string key;          // object key (hide, show, set state) or item key (give, take, close-up)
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

}  // namespace effect
