// The one save slot: the scene on show, the two state values of every world object and the owned flag of
// every item, as a flat little-endian record of 1396 bytes in key order, without header.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "base/files.h"

class World;
class Inventory;

namespace save_file {

constexpr const char* kPath = "save.dat";
constexpr std::size_t kSceneNameSize = 256;
// The record's size with the game's 136 world objects and 13 items.
constexpr std::size_t kRecordSize = 1396;
// A save's temporary files are named the save's name, this, the process id, a dash and a random part.
constexpr const char* kTemporaryInfix = ".tmp-";
static_assert(files::kTemporaryInfix == kTemporaryInfix);
// Larger files are not saves of this game and are not read at all.
constexpr long kMaxFileSize = 64 * 1024;

// What a write or a restore came to: ok, or a one-line reason naming the file.
struct Result {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

// The record for the current state: the scene name padded with zero bytes, then active and shown of every
// object in key order, then owned of every item in key order. Write uses it; public for the tests, which
// compare records byte for byte.
std::vector<unsigned char> Serialise(const World& world, const Inventory& inventory);

// Writes the record so that the previous save survives any failure: a freshly created temporary file beside
// it (never opened through a link or an existing file), flushed to disk, then renamed over it. Returns ok
// when the new save is in place, else why it is not.
Result Write(const World& world, const Inventory& inventory, const std::string& path = kPath);

// Restores a save into a freshly built world and inventory. Only a regular file of a sane size that holds a
// whole record naming one of the scenes is applied; anything else restores nothing and says why.
Result Restore(World& world, Inventory& inventory, const std::string& path = kPath);

// True when the bytes are a whole record as the game writes it: exactly kRecordSize bytes naming one of the
// scenes.
bool IsRecord(const std::string& bytes);

// Which file a path named when it was looked at, to tell later whether it is still the same one.
using FileIdentity = files::FileIdentity;

// True when the path itself (not followed) is a regular file; its identity goes to `identity` if given.
bool IsRegularFile(const std::string& path, FileIdentity* identity);

// Renames a save the game cannot read to "<path>.bad-<date>-<time>" (with "-2", "-3"... when that is taken),
// so that the next save does not replace it. `movedTo` gets the new name.
Result MoveAside(const std::string& path, std::string& movedTo);

// Removes the temporary files that saves to `path` left behind when the game was killed in the middle of
// one. Only for the game that holds the save folder: another one could still be writing its own. Returns how
// many were removed.
int RemoveLeftoverTemporaries(const std::string& path);

}  // namespace save_file
