// The one save slot in its file: the record of save_record.h read from and written to "save.dat", and
// applied to a freshly built world.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/files.h"
#include "stage/save_record.h"

class World;
class Inventory;

namespace save_file {

constexpr const char* kPath = "save.dat";
constexpr std::size_t kSceneNameSize = save_record::kSceneNameSize;
// The record's size with the game's 136 world objects and 13 items.
constexpr std::size_t kRecordSize = save_record::kRecordSize;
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

// The record of the current state, and the state set from a record: the scene shown, then active and shown of
// every object and owned of every item, in key order.
save_record::Record RecordOf(const World& world, const Inventory& inventory);
void Apply(const save_record::Record& record, World& world, Inventory& inventory);

// The record's bytes for the current state; public for the tests, which compare records byte for byte.
std::vector<unsigned char> Serialise(const World& world, const Inventory& inventory);

// A save file read under the one rule of what the game continues from: a regular file of at most
// kMaxFileSize bytes (opened without blocking) whose bytes ParseRecord takes. With `playersOwnFileOnly` a
// link or another user's file counts as absent, and so does a folder, a device or a FIFO.
struct Loaded {
    std::optional<save_record::Record> record;
    std::string bytes;        // the whole file when it was read
    bool absent = false;      // nothing there (or nothing that counts)
    bool unreadable = false;  // there, but it could not be read (no permission, an input/output error)
    std::string error;        // why there is no record, naming the file, unless absent
};
Loaded Load(const std::string& path, bool playersOwnFileOnly = false);

// Writes the record so that the previous save survives any failure: a freshly created temporary file beside
// it (never opened through a link or an existing file), flushed to disk, then renamed over it. Returns ok
// when the new save is in place, else why it is not.
Result Write(const World& world, const Inventory& inventory, const std::string& path = kPath);

// Restores a save into a freshly built world and inventory: what Load takes is applied; anything else
// restores nothing and says why.
Result Restore(World& world, Inventory& inventory, const std::string& path = kPath);

// True when the bytes are a save the game can continue (ParseRecord).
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
