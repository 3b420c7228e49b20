// The save slot shared with the world outside: two games saving into one folder at once, a second game
// started on a folder another one holds, the save's permissions, and a save that "つづきから" cannot read,
// which is shown, kept aside at the next save and never overwritten.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "stage/save_file.h"
#include "stage/save_location.h"
#include "stage/stage.h"
#include "stage/stage_texts.h"
#include "support/headless.h"
#include "ui/frame_input.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;
using Clock = std::chrono::steady_clock;

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Names in the folder that start with `prefix`.
std::vector<std::string> Named(const fs::path& folder, const std::string& prefix) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

class SaveSharing : public test_support::HeadlessInEmptyDirectory {
  protected:
    void SetUp() override {
        HeadlessInEmptyDirectory::SetUp();
        folder = directory();
        previousPath = save_location::Path();
        save_location::SetPath(save().string());
        Stage stage(0);
        initial = save_file::Serialise(stage.world(), stage.inventory());
        for (const char* scene : {"seesaw", "street"}) {
            stage.world().showScene(scene);
            stage.inventory().find("coin")->owned ^= 1;
            states.push_back(save_file::Serialise(stage.world(), stage.inventory()));
        }
    }
    void TearDown() override {
        for (auto& saver : savers) saver.reset();
        save_location::ReleaseFolder();
        std::error_code ignored;
        if (!memory.empty()) fs::remove_all(memory, ignored);
        save_location::SetPath(previousPath);
        HeadlessInEmptyDirectory::TearDown();
    }

    fs::path save() const { return folder / "save.dat"; }

    // A child process that saves state `which` over and over through the real save code until killed or
    // until `seconds` have passed; it exits with 1 if any save reported a failure.
    pid_t startSaver(int which, double seconds) {
        if (!savers[which]) {
            savers[which] = std::make_unique<Stage>(0);
            savers[which]->world().showScene(which == 0 ? "seesaw" : "street");
            savers[which]->inventory().find("coin")->owned = states[static_cast<size_t>(which)][1344];
        }
        const Stage& stage = *savers[which];
        const pid_t child = ::fork();
        if (child != 0) return child;
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        int failures = 0;
        while (Clock::now() < end) {
            if (!save_file::Write(stage.world(), stage.inventory(), save().string())) ++failures;
        }
        ::_exit(failures == 0 ? 0 : 1);
    }

    bool isOneOfTheStates(const Bytes& bytes) const {
        return bytes == initial || bytes == states[0] || bytes == states[1];
    }

    // One frame of a stage with the pointer at (x, y), drawn and presented.
    void frame(Stage& stage, int x, int y, bool down) {
        test_support::SetFrameMouse(input, x, y, down);
        ClearDrawTarget();
        stage.update(input);
        stage.draw(input);
        PresentFrame();
    }
    void clickSave(Stage& stage) {
        frame(stage, 765, 35, true);
        frame(stage, 765, 35, false);
    }

    // Saves race most in memory, where a save takes microseconds: the racing tests save there when they can.
    void saveInMemory() {
        std::error_code error;
        if (!fs::is_directory("/dev/shm", error) || ::access("/dev/shm", W_OK) != 0) return;
        std::string pattern = "/dev/shm/mirelunde-test-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) return;
        memory = pattern;
        folder = memory;
        save_location::SetPath(save().string());
    }

    fs::path folder;  // where the game saves
    fs::path memory;  // a folder of the racing tests in memory, removed afterwards
    std::string previousPath;
    Bytes initial;
    std::vector<Bytes> states;
    std::unique_ptr<Stage> savers[2];  // the two games' states, made once
    FrameInput input;
};

TEST_F(SaveSharing, TwoGamesSavingAtOnceNeverFailFalselyNorLeaveAShortSave) {
    saveInMemory();
    WriteFile(save(), initial);
    const pid_t savers[2] = {startSaver(0, 3.0), startSaver(1, 3.0)};
    // A reader watches the save as a continue would, all the while.
    long reads = 0, bad = 0;
    size_t badSize = 0;
    const auto end = Clock::now() + std::chrono::milliseconds(3200);
    while (Clock::now() < end) {
        const Bytes bytes = ReadFile(save());
        ++reads;
        if (!isOneOfTheStates(bytes)) {
            ++bad;
            badSize = bytes.size();
        }
    }
    for (const pid_t saver : savers) {
        int status = 0;
        ASSERT_EQ(::waitpid(saver, &status, 0), saver);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "a saver was told its save failed";
    }
    EXPECT_EQ(bad, 0) << "of " << reads << " reads, e.g. one of " << badSize << " bytes";
    const Bytes last = ReadFile(save());
    EXPECT_TRUE(save_file::IsRecord(std::string(last.begin(), last.end())));
    EXPECT_EQ(Named(folder, "save.dat.tmp"), std::vector<std::string>{}) << "a finished save leaves nothing";
}

TEST_F(SaveSharing, KillingTwoSavingGamesAtRandomAlwaysLeavesAWholeSave) {
    constexpr int kRuns = 400;
    saveInMemory();
    WriteFile(save(), initial);
    std::mt19937 random(24);
    for (int run = 0; run < kRuns; ++run) {
        const pid_t savers[2] = {startSaver(0, 10.0), startSaver(1, 10.0)};
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 2000));
        for (const pid_t saver : savers) ::kill(saver, SIGKILL);
        for (const pid_t saver : savers) ASSERT_EQ(::waitpid(saver, nullptr, 0), saver);
        const Bytes bytes = ReadFile(save());
        ASSERT_TRUE(isOneOfTheStates(bytes)) << "run " << run << ": " << bytes.size() << " bytes";
    }
    // What the killed saves left is removed by the next game that takes the folder, and only that.
    EXPECT_EQ(save_location::ClaimFolder(), save_location::Claim::Held);
    EXPECT_EQ(Named(folder, "save.dat.tmp"), std::vector<std::string>{});
    EXPECT_EQ(Named(folder, "save.dat"), std::vector<std::string>{"save.dat"});
}

TEST_F(SaveSharing, TheSaveFolderIsHeldByOneGameAtATime) {
    // Another game's unfinished save and an unrelated file are not touched while the folder is not held.
    const fs::path others = directory() / ("save.dat" + std::string(save_file::kTemporaryInfix) + "1-other");
    WriteFile(others, {1, 2});
    Stage stage(0);
    clickSave(stage);
    EXPECT_TRUE(fs::exists(others)) << "a save removes only its own temporary file";

    ASSERT_EQ(save_location::ClaimFolder(), save_location::Claim::Held);
    EXPECT_FALSE(fs::exists(others)) << "the game holding the folder clears what killed saves left";
    EXPECT_EQ(save_location::ClaimFolder(), save_location::Claim::Held) << "asked again, still held";
    auto claimInAnotherProcess = [] {
        const pid_t child = ::fork();
        if (child == 0) {
            save_location::ReleaseFolder();  // the copy of this process's descriptor is not a claim of its
                                             // own
            ::_exit(static_cast<int>(save_location::ClaimFolder()));
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        return WIFEXITED(status) ? static_cast<save_location::Claim>(WEXITSTATUS(status))
                                 : save_location::Claim::Unavailable;
    };
    EXPECT_EQ(claimInAnotherProcess(), save_location::Claim::Busy);
    save_location::ReleaseFolder();
    EXPECT_EQ(claimInAnotherProcess(), save_location::Claim::Held);
    // A folder that does not exist yet is made, readable by the player alone, and held at once.
    save_location::SetPath((directory() / "later/save.dat").string());
    EXPECT_EQ(save_location::ClaimFolder(), save_location::Claim::Held);
    EXPECT_EQ(fs::status(directory() / "later").permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(claimInAnotherProcess(), save_location::Claim::Busy);
    // Deleted while the game runs, the folder is made again by the next save and held again.
    save_location::ReleaseFolder();
    ASSERT_EQ(save_location::ClaimFolder(), save_location::Claim::Held);
    fs::remove_all(directory() / "later");
    clickSave(stage);
    EXPECT_TRUE(fs::exists(directory() / "later/save.dat"));
    EXPECT_EQ(claimInAnotherProcess(), save_location::Claim::Busy);
}

TEST_F(SaveSharing, SavesArePrivateToThePlayerWithTheUmaskHonoured) {
    struct Case {
        mode_t umask;
        fs::perms expected;
    };
    const Case cases[] = {
        {022, fs::perms::owner_read | fs::perms::owner_write},
        {077, fs::perms::owner_read | fs::perms::owner_write},
        {0, fs::perms::owner_read | fs::perms::owner_write},
        {0277, fs::perms::owner_read},
    };
    Stage stage(0);
    for (const Case& c : cases) {
        fs::remove(save());
        const mode_t previous = ::umask(c.umask);
        const bool saved =
            static_cast<bool>(save_file::Write(stage.world(), stage.inventory(), save().string()));
        ::umask(previous);
        EXPECT_TRUE(saved) << std::oct << c.umask;
        EXPECT_EQ(fs::status(save()).permissions() & fs::perms::all, c.expected) << std::oct << c.umask;
    }
}

struct UnreadableSave {
    const char* name;
    Bytes (*bytes)(const Bytes& good);
};

// Pixels of the remark line that are nearly white: the remark window's text.
int RemarkPixels() {
    int lit = 0;
    for (int y = 552; y < 590; ++y) {
        for (int x = 12; x < 500; ++x) {
            const std::uint32_t p = platform_testing::PresentedPixel(x, y);
            if (test_support::Red(p) > 200 && test_support::Green(p) > 200 && test_support::Blue(p) > 200)
                ++lit;
        }
    }
    return lit;
}

TEST_F(SaveSharing, AnUnreadableSaveIsShownThenKeptAsideBeforeTheNextSaveReplacesIt) {
    const UnreadableSave cases[] = {
        {"empty", [](const Bytes&) { return Bytes{}; }},
        {"cut short", [](const Bytes& g) { return Bytes(g.begin(), g.begin() + 700); }},
        {"a name without its zero byte",
         [](const Bytes& g) {
             Bytes b = g;
             std::fill(b.begin(), b.begin() + 256, 'a');
             return b;
         }},
        {"an unknown scene",
         [](const Bytes& g) {
             Bytes b = g;
             std::memcpy(b.data(), "garden", 7);
             return b;
         }},
    };
    // A save that restores shows no remark.
    WriteFile(save(), states[0]);
    {
        Stage stage(1);
        frame(stage, 400, 300, false);
        EXPECT_EQ(stage.messageWindow().visible, 0);
        EXPECT_EQ(RemarkPixels(), 0);
    }
    for (const UnreadableSave& c : cases) {
        for (const auto& entry : fs::directory_iterator(directory())) fs::remove_all(entry.path());
        const Bytes bad = c.bytes(states[1]);
        WriteFile(save(), bad);
        testing::internal::CaptureStderr();
        Stage stage(1);
        frame(stage, 400, 300, false);
        // Said on screen, in the remark window, and the game starts anew.
        EXPECT_EQ(stage.messageWindow().visible, 1) << c.name;
        EXPECT_STREQ(stage.messageWindow().text, stage_texts::Text(stage_texts::Remark::SaveUnreadable))
            << c.name;
        EXPECT_GT(RemarkPixels(), 0) << c.name;
        EXPECT_EQ(save_file::Serialise(stage.world(), stage.inventory()), initial) << c.name;
        // Left where it is until the player saves.
        EXPECT_EQ(ReadFile(save()), bad) << c.name;
        clickSave(stage);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ReadFile(save()), initial) << c.name;
        const std::vector<std::string> kept = Named(directory(), "save.dat.bad-");
        ASSERT_EQ(kept.size(), 1u) << c.name;
        EXPECT_EQ(ReadFile(directory() / kept[0]), bad) << c.name;
        EXPECT_NE(said.find("kept as " + (directory() / kept[0]).string()), std::string::npos) << said;
        // The next save is an ordinary one.
        clickSave(stage);
        EXPECT_EQ(Named(directory(), "save.dat.bad-").size(), 1u) << c.name;
    }
}

TEST_F(SaveSharing, AKeptAsideSaveIsNeverOverwrittenAndAReplacedOneIsNotMoved) {
    const Bytes bad(10, 'x');
    Stage stage(0);
    // Two unreadable saves in the same second are both kept.
    for (int i = 0; i < 2; ++i) {
        WriteFile(save(), bad);
        Stage continued(1);
        clickSave(continued);
    }
    const std::vector<std::string> kept = Named(directory(), "save.dat.bad-");
    ASSERT_EQ(kept.size(), 2u);
    for (const std::string& name : kept) EXPECT_EQ(ReadFile(directory() / name), bad) << name;

    // A good save put in its place since (by the player, by hand) is saved over as usual, not moved.
    WriteFile(save(), bad);
    Stage continued(1);
    WriteFile(directory() / "new", states[0]);
    fs::rename(directory() / "new", save());
    clickSave(continued);
    EXPECT_EQ(Named(directory(), "save.dat.bad-").size(), 2u);
    EXPECT_EQ(ReadFile(save()), initial);
}

}  // namespace
