#include "stage/save_file.h"

#include <chrono>
#include <iterator>

#include "story/inventory.h"
#include "world/world.h"

namespace save_file {

save_record::Record RecordOf(const World& world, const Inventory& inventory) {
    save_record::Record record;
    record.scene = world.currentScene();
    auto object = record.objects.begin();
    for (const auto& [key, state] : world.objects()) {
        if (object == record.objects.end()) break;
        *object++ = {state->active, state->shown};
    }
    auto owned = record.owned.begin();
    for (const auto& [key, item] : inventory.items) {
        if (owned == record.owned.end()) break;
        *owned++ = item->owned;
    }
    return record;
}

void Apply(const save_record::Record& record, World& world, Inventory& inventory) {
    world.showScene(record.scene);
    auto object = record.objects.begin();
    for (const auto& [key, state] : world.objects()) {
        if (object == record.objects.end()) break;
        world.setObjectState(key, object->active, object->shown);
        ++object;
    }
    auto owned = record.owned.begin();
    for (const auto& [key, item] : inventory.items) {
        if (owned == record.owned.end()) break;
        inventory.setOwned(key, *owned++);
    }
}

std::vector<unsigned char> Serialise(const World& world, const Inventory& inventory) {
    const std::string bytes = save_record::WriteRecord(RecordOf(world, inventory));
    return {bytes.begin(), bytes.end()};
}

Loaded Load(const std::string& path, bool playersOwnFileOnly) {
    Loaded loaded;
    files::ReadRules rules{.maxBytes = kMaxFileSize};
    if (playersOwnFileOnly) {
        rules.refuseLinks = true;
        rules.ownFilesOnly = true;
    }
    const files::ReadResult read = files::ReadFile(files::PathFromUtf8(path), rules);
    switch (read.status) {
        case files::ReadStatus::Ok:
            break;
        case files::ReadStatus::Absent:
            loaded.absent = true;
            loaded.error = "cannot open " + path + ": there is no such file";
            return loaded;
        case files::ReadStatus::NotRegular:
            loaded.absent = playersOwnFileOnly;
            loaded.error = read.error;
            return loaded;
        case files::ReadStatus::TooLarge:
            loaded.error =
                path + " has the wrong size for a save (over " + std::to_string(kMaxFileSize) + " bytes)";
            return loaded;
        case files::ReadStatus::Failed:
            loaded.unreadable = true;
            loaded.error = read.error;
            return loaded;
    }
    loaded.bytes = read.bytes;
    std::string why;
    loaded.record = save_record::ParseRecord(loaded.bytes, &why);
    if (!loaded.record) loaded.error = path + " " + why;
    return loaded;
}

Result Write(const World& world, const Inventory& inventory, const std::string& path) {
    const files::Result written =
        files::ReplaceFile(files::PathFromUtf8(path), save_record::WriteRecord(RecordOf(world, inventory)));
    return {written.ok, written.error};
}

Result Restore(World& world, Inventory& inventory, const std::string& path) {
    // Anything that is not a whole record as the game writes it restores nothing rather than half a game.
    const Loaded loaded = Load(path);
    if (!loaded.record) return {false, loaded.error};
    Apply(*loaded.record, world, inventory);
    return {true, {}};
}

bool IsRecord(const std::string& bytes) {
    return save_record::ParseRecord(bytes).has_value();
}

bool IsRegularFile(const std::string& path, FileIdentity* identity) {
    const std::optional<FileIdentity> found = files::RegularFile(files::PathFromUtf8(path), false);
    if (found && identity != nullptr) *identity = *found;
    return found.has_value();
}

Result MoveAside(const std::string& path, std::string& movedTo) {
    files::Path moved;
    const files::Result result = files::MoveAside(files::PathFromUtf8(path), moved);
    movedTo = files::Utf8(moved);
    return {result.ok, result.error};
}

int RemoveLeftoverTemporaries(const std::string& path) {
    return files::RemoveStaleTemporaries(files::PathFromUtf8(path), std::chrono::seconds(0));
}

}  // namespace save_file
