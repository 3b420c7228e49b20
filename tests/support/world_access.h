// The World's insides for the tests: its objects to replace or change directly, and the scene-change fade
// to set. The game changes them only through the World's own update and methods.
#pragma once

#include <string>

#include "world/world.h"

namespace test_support {

struct WorldAccess {
    static World::Objects& objects(World& world) { return world.objects_; }
    static WorldObject* find(World& world, const std::string& key) { return world.findObject(key); }
    static void setFade(World& world, int fade) { world.fade_ = fade; }
    // Opens or closes the view without changing the item it shows.
    static void setCloseUpOpen(World& world, bool open) { world.closeUpOpen_ = open; }
};

}  // namespace test_support
