// A save written by a known state, kept as a file: the record's bytes must not drift, whatever the code that
// writes and reads it turns into.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "stage/save_file.h"
#include "stage/stage.h"
#include "story/effect.h"
#include "support/headless.h"

namespace {

using test_support::HeadlessInEmptyDirectory;

// The reference: the shovel and the saw taken, the way to the school open, the player at the seesaw.
const std::filesystem::path kReference =
    test_support::SourceDir() / "stage" / "fixtures" / "seesaw_shovel_saw.dat";

void ReachReferenceState(Stage& stage) {
    ApplyEffect(effect::Hide("scoop"), stage.world(), stage.inventory());
    ApplyEffect(effect::Give("scoop"), stage.world(), stage.inventory());
    ApplyEffect(effect::Hide("nokogiri"), stage.world(), stage.inventory());
    ApplyEffect(effect::Give("nokogiri"), stage.world(), stage.inventory());
    ApplyEffect(effect::Set("toSchool", 1, 0), stage.world(), stage.inventory());
    stage.world().showScene("seesaw");
}

std::vector<unsigned char> ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class SaveReference : public HeadlessInEmptyDirectory {};

TEST_F(SaveReference, TheKnownStateWritesTheReferenceBytes) {
    const auto reference = ReadFile(kReference);
    ASSERT_EQ(reference.size(), 1396u);
    Stage stage(0);
    ReachReferenceState(stage);
    ASSERT_TRUE(save_file::Write(stage.world(), stage.inventory(), "save.dat"));
    EXPECT_EQ(ReadFile(directory() / "save.dat"), reference);
}

TEST_F(SaveReference, TheReferenceRestoresTheKnownState) {
    std::filesystem::copy_file(kReference, directory() / "save.dat");
    Stage expected(0);
    ReachReferenceState(expected);
    Stage continued(1);
    EXPECT_EQ(continued.world().currentScene(), "seesaw");
    EXPECT_EQ(continued.inventory().find("scoop")->owned, 1);
    EXPECT_EQ(continued.inventory().find("nokogiri")->owned, 1);
    EXPECT_EQ(continued.world().find("toSchool")->active, 1);
    for (const auto& [key, object] : expected.world().objects()) {
        SCOPED_TRACE(key);
        EXPECT_EQ(continued.world().find(key)->active, object->active);
        EXPECT_EQ(continued.world().find(key)->shown, object->shown);
    }
    for (const auto& [key, item] : expected.inventory().items) {
        EXPECT_EQ(continued.inventory().find(key)->owned, item->owned) << key;
    }
}

}  // namespace
