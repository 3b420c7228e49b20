#include "stage/save_file.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>

#include "story/inventory.h"
#include "world/content.h"
#include "world/world.h"

namespace save_file {
namespace {

void PutInt(std::vector<unsigned char>& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(u >> shift));
}

std::int32_t GetInt(const unsigned char* in) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | in[i];
    return static_cast<std::int32_t>(u);
}

std::size_t RecordSize(const World& world, const Inventory& inventory) {
    return kSceneNameSize + 8 * world.objects().size() + 4 * inventory.items.size();
}

Result Failed(const std::string& what) {
    return {false, what};
}

bool IsSceneName(const std::string& name) {
    const auto& names = SceneNames();
    return std::any_of(names.begin(), names.end(), [&](const char* scene) { return name == scene; });
}

}  // namespace

std::vector<unsigned char> Serialise(const World& world, const Inventory& inventory) {
    std::vector<unsigned char> out(kSceneNameSize, 0);
    // The name keeps at most 255 bytes so that the field always ends with a zero byte.
    std::memcpy(out.data(), world.currentScene().data(),
                std::min(world.currentScene().size(), kSceneNameSize - 1));
    for (const auto& [key, object] : world.objects()) {
        PutInt(out, object->active);
        PutInt(out, object->shown);
    }
    for (const auto& [key, item] : inventory.items) PutInt(out, item->owned);
    return out;
}

Result Write(const World& world, const Inventory& inventory, const std::string& path) {
    const std::vector<unsigned char> record = Serialise(world, inventory);
    const files::Result written =
        files::ReplaceFile(files::PathFromUtf8(path),
                           std::string_view(reinterpret_cast<const char*>(record.data()), record.size()));
    return {written.ok, written.error};
}

Result Restore(World& world, Inventory& inventory, const std::string& path) {
    // Without blocking: a FIFO or a device in the file's place must not hold the game.
    const files::ReadResult read = files::ReadFile(files::PathFromUtf8(path), {kMaxFileSize});
    const std::size_t size = RecordSize(world, inventory);
    // Anything that is not a whole record as the game writes it restores nothing rather than half a game.
    switch (read.status) {
        case files::ReadStatus::Ok:
            break;
        case files::ReadStatus::Absent:
            return Failed("cannot open " + path + ": No such file or directory");
        case files::ReadStatus::TooLarge:
            return Failed(path + " has the wrong size for a save (over " + std::to_string(kMaxFileSize) +
                          " bytes)");
        case files::ReadStatus::NotRegular:
        case files::ReadStatus::Failed:
            return Failed(read.error);
    }
    if (read.bytes.size() < size) {
        return Failed(path + " has the wrong size for a save (" + std::to_string(read.bytes.size()) +
                      " bytes)");
    }
    const auto* record = reinterpret_cast<const unsigned char*>(read.bytes.data());
    const auto* name = reinterpret_cast<const char*>(record);
    const std::string scene(name, strnlen(name, kSceneNameSize - 1));
    if (!IsSceneName(scene)) return Failed(path + " names no scene of the game");

    world.showScene(scene);
    const unsigned char* in = record + kSceneNameSize;
    for (const auto& [key, object] : world.objects()) {
        world.setObjectState(key, GetInt(in), GetInt(in + 4));
        in += 8;
    }
    for (const auto& [key, item] : inventory.items) {
        inventory.setOwned(key, GetInt(in));
        in += 4;
    }
    return {true, {}};
}

bool IsRecord(const std::string& bytes) {
    if (bytes.size() != kRecordSize) return false;
    return IsSceneName(std::string(bytes.data(), strnlen(bytes.data(), kSceneNameSize - 1)));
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
