// The save record as plain data: the scene on show, the two state values of every world object and the
// owned flag of every item, and the one rule that says which bytes are a save the game can continue. It
// knows no file and no live world: save_file.h reads and writes it and applies it to the world.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace save_record {

// The game's 136 world objects and 13 items, stored in ascending byte order of their keys.
constexpr std::size_t kObjectCount = 136;
constexpr std::size_t kItemCount = 13;
constexpr std::size_t kSceneNameSize = 256;
// Flat, little-endian, without header: the name field, then active and shown of every object, then owned of
// every item.
constexpr std::size_t kRecordSize = kSceneNameSize + 8 * kObjectCount + 4 * kItemCount;
static_assert(kRecordSize == 1396);

struct ObjectState {
    std::int32_t active = 0;
    std::int32_t shown = 0;
    bool operator==(const ObjectState&) const = default;
};

struct Record {
    std::string scene;  // at most 255 bytes: the name field always ends with a zero byte
    std::array<ObjectState, kObjectCount> objects{};
    std::array<std::int32_t, kItemCount> owned{};
    bool operator==(const Record&) const = default;
};

// The record in the bytes, or nothing when they are not a save the game can continue: fewer bytes than a
// record, or a name that is none of the game's scenes. Bytes after the record carry no meaning and are not
// read; the name is taken up to its first zero byte, at most 255 bytes; the flags are used as read. `why`,
// when given, gets the reason for a refusal.
std::optional<Record> ParseRecord(std::string_view bytes, std::string* why = nullptr);

// The record's kRecordSize bytes, the name padded with zero bytes.
std::string WriteRecord(const Record& record);

}  // namespace save_record
