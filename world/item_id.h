// The key of an item, or no item: the inventory's active item, the item an object accepts, the item a rule or
// a story event needs. No item matches nothing, not even another no item, so an object that accepts no item
// is never lit as usable.
#pragma once

#include <string>
#include <string_view>

class ItemId {
  public:
    // No item.
    ItemId() = default;
    static ItemId None() { return {}; }
    // The item under a key; "" gives no item. Implicit from a literal, so that the content, rule and event
    // tables name items by key and write "" where no item fits.
    ItemId(const char* key) : key_(key != nullptr ? key : "") {}
    explicit ItemId(std::string_view key) : key_(key) {}

    bool isNone() const { return key_.empty(); }
    // The item's key; empty for no item.
    const std::string& key() const { return key_; }
    // Both name the same item.
    bool matches(const ItemId& other) const { return !isNone() && key_ == other.key_; }

  private:
    std::string key_;
};
