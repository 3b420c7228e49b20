// The save record as plain data, without a world or a file: the bytes it takes and refuses, and one layout
// for writing and reading.
#include "stage/save_record.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/headless.h"
#include "world/content.h"

namespace {

using save_record::ParseRecord;
using save_record::Record;
using save_record::WriteRecord;

// Returns the fixture's bytes as a string. A missing fixture reads as empty, which the size
// assertions then reject.
std::string Reference() {
    std::ifstream in(test_support::SourceDir() / "stage" / "fixtures" / "seesaw_shovel_saw.dat",
                     std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(SaveRecord, TheCountsAreTheContentsOwn) {
    // The record's object count must equal the number of objects the content defines, so every
    // content object has exactly one slot.
    EXPECT_EQ(WorldContent().size(), save_record::kObjectCount);
    EXPECT_EQ(save_record::kRecordSize, 1396u);
}

TEST(SaveRecord, TheReferenceReadsAndWritesBackByteForByte) {
    const std::string reference = Reference();
    ASSERT_EQ(reference.size(), 1396u);
    const auto record = ParseRecord(reference);
    ASSERT_TRUE(record.has_value());
    EXPECT_EQ(record->scene, "seesaw");
    // Parsing and then writing gives back the fixture byte for byte, and parsing what was written
    // gives an equal record.
    EXPECT_EQ(WriteRecord(*record), reference);
    EXPECT_EQ(ParseRecord(WriteRecord(*record)), record);
}

TEST(SaveRecord, EveryFieldHasItsPlace) {
    Record record;
    record.scene = "class";
    for (std::size_t i = 0; i < record.objects.size(); ++i) {
        // Every field gets a distinct value so that a field at a wrong offset shows: object i
        // holds (i, -i-1), and owned count j holds 0x01020304 * j, which stays within int32 for j
        // up to 12.
        record.objects[i] = {static_cast<std::int32_t>(i), -static_cast<std::int32_t>(i) - 1};
    }
    for (std::size_t j = 0; j < record.owned.size(); ++j) record.owned[j] = 0x01020304 * static_cast<int>(j);
    const std::string bytes = WriteRecord(record);
    ASSERT_EQ(bytes.size(), 1396u);
    EXPECT_EQ(bytes.substr(0, 6), std::string("class\0", 6));
    EXPECT_EQ(bytes.substr(6, 250), std::string(250, '\0'));
    auto intAt = [&](std::size_t offset) {
        std::uint32_t u = 0;
        // Assembles the value little-endian, from byte 3 down to byte 0.
        for (int i = 3; i >= 0; --i) u = (u << 8) | static_cast<unsigned char>(bytes[offset + i]);
        return static_cast<std::int32_t>(u);
    };
    // Object 135, the last, has active at 256 + 8*135 = 1336 and shown at 1340. Owned count 12 is
    // at 1344 + 48 = 1392, the last four bytes.
    EXPECT_EQ(intAt(256 + 8 * 135), 135);
    EXPECT_EQ(intAt(260 + 8 * 135), -136);
    EXPECT_EQ(intAt(1344 + 4 * 12), 0x01020304 * 12);
    EXPECT_EQ(ParseRecord(bytes), record);
}

TEST(SaveRecord, OnlyAWholeRecordNamingASceneIsTaken) {
    const std::string reference = Reference();
    std::string longName = reference;
    longName.replace(0, 256, std::string(256, 'x'));
    struct Case {
        const char* what;
        std::string bytes;
        bool taken;
        const char* why;
    };
    // A size under 1396 is refused with the byte count in the message, while bytes after a whole
    // record are accepted. A 256-byte name with no zero is refused as naming no scene.
    const Case cases[] = {
        {"the reference", reference, true, ""},
        {"bytes after the record", reference + "tail", true, ""},
        {"empty", "", false, "wrong size for a save (0 bytes)"},
        {"a byte short", reference.substr(0, 1395), false, "wrong size for a save (1395 bytes)"},
        {"another name", std::string("kitchen\0", 8) + reference.substr(8), false, "names no scene"},
        {"an empty name", std::string(1, '\0') + reference.substr(1), false, "names no scene"},
        {"no zero byte in the name", longName, false, "names no scene"},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto record = ParseRecord(c.bytes, &why);
        EXPECT_EQ(record.has_value(), c.taken) << c.what;
        // An empty expected reason matches any message, since find of an empty string returns 0.
        EXPECT_NE(why.find(c.why), std::string::npos) << c.what << ": " << why;
    }
    // Each scene of the game is a name a save can hold.
    for (const char* scene : SceneNames()) {
        std::string bytes = reference;
        // Each scene name, padded with zeros to 256 bytes over the fixture's name field, must be
        // taken.
        bytes.replace(0, 256, std::string(256, '\0'));
        bytes.replace(0, std::strlen(scene), scene);
        EXPECT_TRUE(ParseRecord(bytes).has_value()) << scene;
    }
}

}  // namespace
