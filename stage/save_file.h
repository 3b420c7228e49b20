// The one save slot: the scene on show, the two state values of every world object and the owned flag of
// every item, as a flat little-endian record of 1396 bytes in key order, without header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

class World;
class Inventory;

namespace save_file {

constexpr const char* kPath = "save.dat";
constexpr std::size_t kSceneNameSize = 256;

// The record for the current state: the scene name padded with zero bytes, then active and shown of every
// object in key order, then owned of every item in key order.
std::vector<unsigned char> Serialise(const World& world, const Inventory& inventory);

// Writes the record so that the previous save survives any failure: a temporary file beside it, flushed to
// disk, then renamed over it. Returns true when the new save is in place.
bool Write(const World& world, const Inventory& inventory, const std::string& path = kPath);

// Restores a save into a freshly built world and inventory. A file that cannot be read, or that is shorter
// than a whole record, restores nothing. Returns true when the record was applied.
bool Restore(World& world, Inventory& inventory, const std::string& path = kPath);

}  // namespace save_file
