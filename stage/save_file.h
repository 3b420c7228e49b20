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
// Larger files are not saves of this game and are not read at all.
constexpr long kMaxFileSize = 64 * 1024;

// What a write or a restore came to: ok, or a one-line reason naming the file.
struct Result {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

// The record for the current state: the scene name padded with zero bytes, then active and shown of every
// object in key order, then owned of every item in key order.
std::vector<unsigned char> Serialise(const World& world, const Inventory& inventory);

// Writes the record so that the previous save survives any failure: a freshly created temporary file beside
// it (never opened through a link or an existing file), flushed to disk, then renamed over it. Returns ok
// when the new save is in place, else why it is not.
Result Write(const World& world, const Inventory& inventory, const std::string& path = kPath);

// Restores a save into a freshly built world and inventory. Only a regular file of a sane size that holds a
// whole record naming one of the scenes is applied; anything else restores nothing and says why.
Result Restore(World& world, Inventory& inventory, const std::string& path = kPath);

}  // namespace save_file
