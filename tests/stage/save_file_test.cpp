// The save slot: the exact record, the round trip through a continued game, and that no failure loses a save.
#include "stage/save_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "stage/stage.h"
#include "story/effect.h"
#include "support/director_access.h"
#include "support/headless.h"
#include "ui/frame_input.h"

namespace {

using test_support::HeadlessInEmptyDirectory;
using test_support::SetFrameMouse;

// Reads the whole file as bytes. A file that cannot be opened reads as an empty vector, so tests
// compare contents rather than checking for errors.
std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Creates or truncates the file, so an empty vector leaves a zero-length save.dat, which the
// "empty" case below needs.
void WriteFile(const std::filesystem::path& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads a little-endian signed 32-bit value at offset, so offset + 3 must lie inside bytes. The
// top byte is shifted as unsigned so that a value such as -1 (FF FF FF FF) is not shifted into the
// sign bit of an int. Bytes 04 03 02 01 give 0x01020304.
std::int32_t IntAt(const std::vector<unsigned char>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(bytes[offset] | bytes[offset + 1] << 8 | bytes[offset + 2] << 16 |
                                     static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

// A stage in an empty working directory, clicked like the player would.
class SaveFile : public HeadlessInEmptyDirectory {
  protected:
    // One FrameInput serves every frame of a test; SetFrameMouse rewrites its pointer before each
    // frame.
    FrameInput input;

    // One stage frame with the pointer at (x, y).
    void frame(Stage& stage, int x, int y, bool down) {
        // Each frame both updates and draws, so a test also runs the drawing of whatever state the
        // update left.
        SetFrameMouse(input, x, y, down);
        stage.update(input);
        stage.draw(input);
    }
    void clickSave(Stage& stage) {
        // The save lands on the press frame; the release afterwards lets a later press count as a
        // new click.
        frame(stage, 765, 35, true);
        frame(stage, 765, 35, false);
    }
    std::filesystem::path save() const { return directory() / "save.dat"; }
};

TEST_F(SaveFile, ANewGameSavesTheInitialStateInKeyOrder) {
    Stage stage(0);
    clickSave(stage);
    const auto bytes = ReadFile(save());
    // The 1396 bytes are a 256-byte zero-padded scene name, then 136 objects of two 4-byte flags
    // (1088 bytes, ending at 1344), then 52 bytes holding 13 four-byte owned counts.
    ASSERT_EQ(bytes.size(), 1396u);
    // Read as a C string, the name stops at its first zero: "entrance" takes bytes 0 to 7, and
    // every byte from 8 to 255 must be zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "entrance");
    for (std::size_t i = 8; i < 256; ++i) ASSERT_EQ(bytes[i], 0) << i;
    // The initial flags as the content gives them, read object by object in key order.
    std::size_t offset = 256;
    ASSERT_EQ(stage.world().objects().size(), 136u);
    // objects() iterates in key order, and that order is the slot order of the record: the flags
    // of the n-th key sit at 256 + 8n.
    for (const auto& [key, object] : stage.world().objects()) {
        const std::int32_t expectedActive = object->active;
        const std::int32_t expectedShown = object->shown;
        EXPECT_EQ(IntAt(bytes, offset), expectedActive) << key;
        EXPECT_EQ(IntAt(bytes, offset + 4), expectedShown) << key;
        offset += 8;
    }
    EXPECT_EQ(offset, 1344u);
    // A new game owns nothing, so all 13 owned counts are zero.
    for (; offset < 1396; offset += 4) EXPECT_EQ(IntAt(bytes, offset), 0);
    // Spot checks against the content: the stick is active and shown, the toSchool exit starts off.
    const auto& objects = stage.world().objects();
    // A key's slot is its position in the ordered object map, counted the same way the record is
    // laid out.
    const auto index = [&](const char* key) {
        return static_cast<std::size_t>(std::distance(objects.begin(), objects.find(key)));
    };
    EXPECT_EQ(IntAt(bytes, 256 + 8 * index("stick")), 1);
    EXPECT_EQ(IntAt(bytes, 256 + 8 * index("stick") + 4), 1);
    EXPECT_EQ(IntAt(bytes, 256 + 8 * index("toSchool")), 0);
    // "00" sorts first and "zoomtp" last, in slot 135 of 136.
    EXPECT_EQ(index("00"), 0u);
    EXPECT_EQ(index("zoomtp"), 135u);
}

// The first stage saves and is destroyed inside the block before Stage(1) loads save.dat. The
// active item has no place in the record, so the continued game has none selected and the scoop's
// pickupFrame is back at 0.
TEST_F(SaveFile, ASavedGameContinuesWhereItWasWithoutTheActiveItem) {
    {
        Stage stage(0);
        ApplyEffect(effect::Hide("scoop"), stage.world(), stage.inventory());
        ApplyEffect(effect::Give("scoop"), stage.world(), stage.inventory());
        ApplyEffect(effect::Give("diary"), stage.world(), stage.inventory());
        ApplyEffect(effect::Set("toSchool", 1, 0), stage.world(), stage.inventory());
        stage.world().showScene("seesaw");
        stage.inventory().activeItem = stage.inventory().find("scoop");
        clickSave(stage);
    }
    Stage continued(1);
    EXPECT_EQ(continued.world().currentScene(), "seesaw");
    EXPECT_EQ(continued.world().find("scoop")->active, 0);
    EXPECT_EQ(continued.world().find("toSchool")->active, 1);
    EXPECT_EQ(continued.inventory().find("scoop")->owned, 1);
    EXPECT_EQ(continued.inventory().find("diary")->owned, 1);
    EXPECT_EQ(continued.inventory().find("coin")->owned, 0);
    EXPECT_TRUE(continued.inventory().activeItemId().isNone());
    EXPECT_EQ(continued.inventory().find("scoop")->pickupFrame, 0);
    EXPECT_EQ(continued.playerControl(), 1);
}

TEST_F(SaveFile, OnlyAClickInsideTheIconSavesAndHoldingSavesOnce) {
    Stage stage(0);
    const struct {
        int x, y;
        bool saves;
    } cases[] = {{765, 35, true}, {740, 35, false}, {765, 60, false}, {741, 11, true},
                 {789, 59, true}, {790, 35, false}, {765, 10, false}};
    for (const auto& c : cases) {
        std::filesystem::remove(save());
        frame(stage, c.x, c.y, true);
        // This is checked before the release because the save lands on the frame where the button
        // goes down.
        EXPECT_EQ(std::filesystem::exists(save()), c.saves) << c.x << "," << c.y;
        frame(stage, c.x, c.y, false);
    }
    std::filesystem::remove(save());
    frame(stage, 765, 35, true);
    // The save from this press is removed, so a file that reappears while the button stays down
    // would be a second save.
    std::filesystem::remove(save());
    for (int i = 0; i < 5; ++i) frame(stage, 765, 35, true);  // still held
    EXPECT_FALSE(std::filesystem::exists(save()));
    frame(stage, 700, 35, false);
    // A press that starts off the icon and is dragged onto it is no click, since only the frame
    // where the button goes down counts.
    frame(stage, 700, 35, true);  // pressed elsewhere, then moved onto the icon
    frame(stage, 765, 35, true);
    EXPECT_FALSE(std::filesystem::exists(save()));
}

TEST_F(SaveFile, DamagedOrMissingFilesRestoreNothing) {
    Stage reference(0);
    const auto good = save_file::Serialise(reference.world(), reference.inventory());
    std::vector<unsigned char> seesaw = good;
    std::fill(seesaw.begin(), seesaw.begin() + 256, 0);
    std::memcpy(seesaw.data(), "seesaw", 6);
    // Offset 1344 is the lowest byte of the first owned count, the coin's slot.
    seesaw[1344] = 1;  // owns the coin

    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        bool restores;
    };
    std::vector<unsigned char> overlong = seesaw;
    // Bytes past the 1396th are ignored, so this still restores the complete seesaw record.
    overlong.insert(overlong.end(), 100, 0xAB);
    const Case cases[] = {
        {"empty", {}, false},
        {"one byte short", std::vector<unsigned char>(seesaw.begin(), seesaw.end() - 1), false},
        {"name only", std::vector<unsigned char>(seesaw.begin(), seesaw.begin() + 256), false},
        {"complete", seesaw, true},
        {"overlong", overlong, true},
    };
    for (const Case& c : cases) {
        WriteFile(save(), c.bytes);
        Stage stage(1);
        EXPECT_EQ(stage.world().currentScene(), c.restores ? "seesaw" : "entrance") << c.name;
        EXPECT_EQ(stage.inventory().find("coin")->owned, c.restores ? 1 : 0) << c.name;
        // A refused file must leave the whole state as a new game, not just the scene and the
        // coin.
        EXPECT_EQ(save_file::Serialise(stage.world(), stage.inventory()), c.restores ? seesaw : good)
            << c.name;
    }
}

TEST_F(SaveFile, GarbageFlagsBehindAKnownSceneAreUsedAsRead) {
    std::vector<unsigned char> garbage(1396);
    // After the name, every byte is a letter, 'A' to 'Z' in turn, so each flag is a large non-zero
    // value. A known scene name is enough for all of them to be taken as read.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<unsigned char>(0x41 + i % 26);
    std::fill(garbage.begin(), garbage.begin() + 256, 0);
    std::memcpy(garbage.data(), "class", 5);
    WriteFile(save(), garbage);
    Stage stage(1);
    EXPECT_EQ(stage.world().currentScene(), "class");
    // The first object's flags sit at 256 and 260, and the last item's owned count sits at 1392,
    // the final four bytes.
    const auto* first = stage.world().objects().begin()->second.get();
    EXPECT_EQ(first->active, IntAt(garbage, 256));
    EXPECT_EQ(first->shown, IntAt(garbage, 260));
    EXPECT_EQ(stage.inventory().items.rbegin()->second->owned, IntAt(garbage, 1392));
    // Three frames run with the button down only in the middle one; the test only needs play to
    // run on with such flags.
    for (int i = 0; i < 3; ++i) frame(stage, 400, 300, i == 1);  // odd flags run on harmlessly
}

TEST_F(SaveFile, ADirectoryNamedSaveDatRestoresNothingAndCannotBeWritten) {
    // With a directory where the save goes, the continue refuses it, and Write fails without
    // removing it or leaving save.dat.tmp behind.
    std::filesystem::create_directory(save());
    Stage stage(1);
    EXPECT_EQ(stage.world().currentScene(), "entrance");
    EXPECT_FALSE(save_file::Write(stage.world(), stage.inventory()));
    EXPECT_TRUE(std::filesystem::is_directory(save()));
    EXPECT_FALSE(std::filesystem::exists(directory() / "save.dat.tmp"));
}

TEST_F(SaveFile, ASaveDuringAnEventRestoresTheFlagsButNotTheEvent) {
    {
        Stage stage(0);
        ApplyEffect(effect::Show("tinori3"), stage.world(), stage.inventory());
        // The save is taken while event 2 sits in its black phase. The record holds only flags, so
        // the continued game starts with no event, no fade and the player in control, while
        // tinori3 stays shown.
        test_support::DirectorAccess::startEvent(stage.director(), 2);
        test_support::DirectorAccess::setEventPhase(stage.director(), EventPhase::kBlack);
        clickSave(stage);
    }
    Stage continued(1);
    EXPECT_EQ(continued.world().find("tinori3")->shown, 1);
    EXPECT_EQ(continued.director().eventType(), 0);
    EXPECT_EQ(continued.director().fade(), 0);
    EXPECT_EQ(continued.playerControl(), 1);
}

}  // namespace
