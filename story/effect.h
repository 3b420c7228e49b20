// One change of the world or the inventory, made by an interaction rule or by a story event behind the black,
// or a sound a story event asks for; the builders the rule and event tables are written with; and how a
// change is made. The Director only decides on changes: the Stage makes them, through the World's and the
// Inventory's own methods, and plays the sounds.
#pragma once

#include <optional>
#include <string>

class Inventory;
class World;

struct RuleEffect {
    enum class Kind { kGive, kTake, kHide, kShow, kSetState, kSetCloseUp, kCloseView, kPlaySound };
    Kind kind;
    // object key (hide, show, set state), item key (give, take, close-up), none to close, or the sound's file
    std::string key;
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
// Plays a sound file once, in the one-shot slot.
inline RuleEffect PlaySound(const std::string& file) {
    return {RuleEffect::Kind::kPlaySound, file};
}

}  // namespace effect

// What a change makes of the scene object it names: its active and shown flags; nothing for the kinds that
// name items, close the view or play a sound. The one meaning of the object changes, for making them and for
// seeing them as made before they are.
struct ObjectState {
    bool active;
    bool shown;
};
std::optional<ObjectState> ObjectStateAfter(const RuleEffect& effect);

// Makes one change of the world or the inventory; a key that names no object or item changes nothing, and a
// sound is left to the caller (PlaysSound).
void ApplyEffect(const RuleEffect& effect, World& world, Inventory& inventory);
// The file a change asks to play, or null when it asks for none.
const char* PlaysSound(const RuleEffect& effect);
