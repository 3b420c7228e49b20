// The save slot against hostile files: whatever sits in the place of "save.dat" or of its temporary file, a
// continue never hangs and restores either a whole save or nothing, and a save either lands whole or keeps
// the previous one and says why.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <random>
#include <thread>

#include "stage/save_file.h"
#include "stage/stage.h"
#include "story/effect.h"
#include "support/headless.h"
#include "ui/frame_input.h"
#include "world/content.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

Bytes ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The name field set to exactly these bytes (no terminating zero when they fill all 256).
Bytes WithName(Bytes record, const std::string& name) {
    std::fill(record.begin(), record.begin() + 256, 0);
    std::memcpy(record.data(), name.data(), std::min<std::size_t>(name.size(), 256));
    return record;
}

// Files in the folder apart from the listed ones: stray temporary files.
std::vector<std::string> OtherFiles(const fs::path& folder, const std::vector<std::string>& known) {
    std::vector<std::string> others;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
    }
    return others;
}

class SaveFileFaults : public test_support::HeadlessInEmptyDirectory {
  protected:
    fs::path save() const { return directory() / "save.dat"; }
    fs::path temporary() const { return directory() / "save.dat.tmp"; }

    // The initial state, and a different one in the seesaw scene with the coin owned.
    void SetUp() override {
        HeadlessInEmptyDirectory::SetUp();
        Stage stage(0);
        initial = save_file::Serialise(stage.world(), stage.inventory());
        stage.world().showScene("seesaw");
        stage.inventory().find("coin")->owned = 1;
        ApplyEffect(effect::Hide("scoop"), stage.world(), stage.inventory());
        seesaw = save_file::Serialise(stage.world(), stage.inventory());
    }

    // A continued stage, run for a few frames with clicks; returns its state as a record.
    static Bytes Continue() {
        Stage stage(1);
        FrameInput input;
        for (int i = 0; i < 6; ++i) {
            test_support::SetFrameMouse(input, 100 + 100 * i, 300, i % 2 == 0);
            stage.update(input);
            stage.draw(input);
        }
        return save_file::Serialise(stage.world(), stage.inventory());
    }

    // A stage in the given state whose save icon is clicked, with `during` set up around the click only;
    // returns what it said on stderr.
    std::string ClickSaveIn(const Bytes& state, const std::function<std::shared_ptr<void>()>& during = {}) {
        WriteFile(directory() / "state.dat", state);
        Stage stage(0);
        EXPECT_TRUE(
            save_file::Restore(stage.world(), stage.inventory(), (directory() / "state.dat").string()));
        fs::remove(directory() / "state.dat");
        testing::internal::CaptureStderr();
        {
            const std::shared_ptr<void> condition = during ? during() : nullptr;
            FrameInput input;
            test_support::SetFrameMouse(input, 765, 35, true);
            stage.update(input);
            test_support::SetFrameMouse(input, 765, 35, false);
            stage.update(input);
        }
        return testing::internal::GetCapturedStderr();
    }

    Bytes initial;
    Bytes seesaw;
};

// A continue that would block on a FIFO ends the test program instead of hanging it.
struct HangGuard {
    HangGuard() { ::alarm(20); }
    ~HangGuard() { ::alarm(0); }
};

struct PlacedFile {
    const char* name;
    std::function<void(const fs::path& save, const fs::path& folder)> place;
    bool restores;  // holds the seesaw record, reached through a link
};

TEST_F(SaveFileFaults, ANonRegularOrOddSizedSaveRestoresNothingAndNeverBlocks) {
    const Bytes record = seesaw;
    std::vector<int> heldOpen;
    const PlacedFile cases[] = {
        {"FIFO", [](const fs::path& s, const fs::path&) { ASSERT_EQ(::mkfifo(s.c_str(), 0644), 0); }, false},
        {"FIFO with a writer",
         [&](const fs::path& s, const fs::path&) {
             ASSERT_EQ(::mkfifo(s.c_str(), 0644), 0);
             // Held open for reading and writing, so a blocking reader would wait for data forever.
             heldOpen.push_back(::open(s.c_str(), O_RDWR | O_CLOEXEC));
             ASSERT_GE(heldOpen.back(), 0);
         },
         false},
        {"link to /dev/zero", [](const fs::path& s, const fs::path&) { fs::create_symlink("/dev/zero", s); },
         false},
        {"link to /dev/null", [](const fs::path& s, const fs::path&) { fs::create_symlink("/dev/null", s); },
         false},
        {"dangling link", [](const fs::path& s, const fs::path& d) { fs::create_symlink(d / "nowhere", s); },
         false},
        {"directory", [](const fs::path& s, const fs::path&) { fs::create_directory(s); }, false},
        {"socket",
         [](const fs::path& s, const fs::path&) { ASSERT_EQ(::mknod(s.c_str(), S_IFSOCK | 0644, 0), 0); },
         false},
        {"a whole record in a 1 MiB file",
         [&](const fs::path& s, const fs::path&) {
             Bytes big = record;
             big.resize(1 << 20);
             WriteFile(s, big);
         },
         false},
        {"link to a whole record",
         [&](const fs::path& s, const fs::path& d) {
             WriteFile(d / "elsewhere.dat", record);
             fs::create_symlink(d / "elsewhere.dat", s);
         },
         true},
    };
    for (const PlacedFile& c : cases) {
        fs::remove_all(save());
        c.place(save(), directory());
        HangGuard guard;
        testing::internal::CaptureStderr();
        const Bytes state = Continue();
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(state, c.restores ? record : initial) << c.name;
        EXPECT_EQ(said.find("save.dat") != std::string::npos, !c.restores) << c.name << ": " << said;
    }
    for (int fd : heldOpen) ::close(fd);
}

TEST_F(SaveFileFaults, OnlyTheTenSceneNamesRestore) {
    for (const char* scene : SceneNames()) {
        WriteFile(save(), WithName(seesaw, scene));
        Stage stage(1);
        EXPECT_EQ(stage.world().currentScene(), scene);
        EXPECT_EQ(stage.inventory().find("coin")->owned, 1) << scene;
    }
    // Every length of name field, cut from "streetstreet...": only length 6 names a scene. Length 256 leaves
    // no terminating zero at all.
    std::string long_name;
    while (long_name.size() < 256) long_name += "street";
    for (std::size_t length = 0; length <= 256; ++length) {
        WriteFile(save(), WithName(seesaw, long_name.substr(0, length)));
        EXPECT_EQ(Continue(), length == 6 ? WithName(seesaw, "street") : initial) << "length " << length;
    }
    std::mt19937 random(13);
    const std::string odd[] = {"Street",   "street ", " street",     "entrance\x01",
                               "\xFF\xFE", "..",      "entrance/..", std::string("class\0x", 7)};
    for (const std::string& name : odd) {
        WriteFile(save(), WithName(seesaw, name));
        const bool isScene = name == std::string("class\0x", 7);  // bytes after the zero carry no meaning
        EXPECT_EQ(Continue(), isScene ? WithName(seesaw, "class") : initial) << name;
    }
    for (int i = 0; i < 50; ++i) {
        std::string name(256, '\0');
        for (char& c : name) c = static_cast<char>(random());
        WriteFile(save(), WithName(seesaw, name));
        EXPECT_EQ(Continue(), initial) << i;
    }
}

TEST_F(SaveFileFaults, AnEmptyNameRestoresNothingAndDrawsTheEntrance) {
    WriteFile(save(), WithName(seesaw, ""));
    Stage stage(1);
    EXPECT_EQ(stage.world().currentScene(), "entrance");
    EXPECT_EQ(save_file::Serialise(stage.world(), stage.inventory()), initial);
    EXPECT_FALSE(save_file::Restore(stage.world(), stage.inventory()).error.empty());
}

struct TemporaryHazard {
    const char* name;
    std::function<void(const fs::path& temporary, const fs::path& folder)> place;
};

TEST_F(SaveFileFaults, WhateverIsLeftAsTheTemporaryFileTheSaveLandsWholeAndTouchesNothingElse) {
    const TemporaryHazard cases[] = {
        {"nothing", [](const fs::path&, const fs::path&) {}},
        {"empty directory", [](const fs::path& t, const fs::path&) { fs::create_directory(t); }},
        {"directory with a file",
         [](const fs::path& t, const fs::path&) {
             fs::create_directory(t);
             WriteFile(t / "keep", {1, 2, 3});
         }},
        {"read-only file",
         [](const fs::path& t, const fs::path&) {
             WriteFile(t, {9, 9, 9});
             fs::permissions(t, fs::perms::owner_read);
         }},
        {"link to another file",
         [](const fs::path& t, const fs::path& d) { fs::create_symlink(d / "victim", t); }},
        {"link to /dev/full", [](const fs::path& t, const fs::path&) { fs::create_symlink("/dev/full", t); }},
        {"dangling link", [](const fs::path& t, const fs::path& d) { fs::create_symlink(d / "absent", t); }},
        {"link to the save itself",
         [](const fs::path& t, const fs::path& d) { fs::create_symlink(d / "save.dat", t); }},
        {"FIFO", [](const fs::path& t, const fs::path&) { ASSERT_EQ(::mkfifo(t.c_str(), 0644), 0); }},
    };
    const Bytes victim = {'k', 'e', 'e', 'p'};
    for (const TemporaryHazard& c : cases) {
        for (const auto& entry : fs::directory_iterator(directory())) fs::remove_all(entry.path());
        WriteFile(directory() / "victim", victim);
        WriteFile(save(), initial);
        c.place(temporary(), directory());
        const fs::file_type left = fs::symlink_status(temporary()).type();
        HangGuard guard;
        const std::string said = ClickSaveIn(seesaw);
        EXPECT_EQ(said, "") << c.name;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save()))) << c.name;
        EXPECT_EQ(ReadFile(save()), seesaw) << c.name;
        EXPECT_EQ(ReadFile(directory() / "victim"), victim) << c.name;
        EXPECT_TRUE(fs::is_character_file("/dev/full"));
        // Whatever is there may be another game's unfinished save: it is left as it was, and the save leaves
        // no stray file of its own.
        EXPECT_EQ(fs::symlink_status(temporary()).type(), left) << c.name;
        EXPECT_EQ(OtherFiles(directory(), {"save.dat", "save.dat.tmp", "victim"}), std::vector<std::string>{})
            << c.name;
    }
}

// Limits the size of any file this process writes for as long as it lives, as a full disk would.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        ::signal(SIGXFSZ, previousHandler_);
    }

  private:
    rlimit previous_{};
    sighandler_t previousHandler_ = SIG_DFL;
};

struct FailingSave {
    const char* name;
    std::function<void(const fs::path& folder)> place;
    std::string path;  // where the game saves, inside the folder
    rlim_t sizeLimit;  // 0: none
};

TEST_F(SaveFileFaults, ASaveThatCannotLandKeepsThePreviousOneAndSaysWhy) {
    const FailingSave cases[] = {
        {"disk full after 1000 bytes", [](const fs::path&) {}, "save.dat", 1000},
        {"disk full at once", [](const fs::path&) {}, "save.dat", 1},
        {"save.dat is a directory", [](const fs::path& d) { fs::create_directory(d / "dir.dat"); }, "dir.dat",
         0},
        {"missing folder", [](const fs::path&) {}, "absent/save.dat", 0},
        {"folder is a file", [](const fs::path& d) { WriteFile(d / "plain", {1}); }, "plain/save.dat", 0},
    };
    Stage stage(0);
    stage.world().showScene("street");
    for (const FailingSave& c : cases) {
        for (const auto& entry : fs::directory_iterator(directory())) fs::remove_all(entry.path());
        WriteFile(save(), seesaw);
        c.place(directory());
        const std::string path = (directory() / c.path).string();
        save_file::Result result;
        {
            std::unique_ptr<FileSizeLimit> limit;
            if (c.sizeLimit != 0) limit = std::make_unique<FileSizeLimit>(c.sizeLimit);
            result = save_file::Write(stage.world(), stage.inventory(), path);
        }
        EXPECT_FALSE(result) << c.name;
        EXPECT_NE(result.error.find(fs::path(c.path).filename().string()), std::string::npos)
            << c.name << ": " << result.error;
        EXPECT_EQ(ReadFile(save()), seesaw) << c.name;
        EXPECT_EQ(OtherFiles(directory(), {"save.dat", "dir.dat", "plain"}), std::vector<std::string>{})
            << c.name;
    }
    // Through the save icon the reason reaches stderr in one line, and the old save stays.
    WriteFile(save(), seesaw);
    const std::string said = ClickSaveIn(initial, [] { return std::make_shared<FileSizeLimit>(100); });
    EXPECT_NE(said.find("could not be saved"), std::string::npos) << said;
    EXPECT_NE(said.find("save.dat.tmp"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(ReadFile(save()), seesaw);
}

// The real saver in a child process, killed with SIGKILL at random moments while it saves two states in
// turn: the save is always one of them, whole, and loads.
TEST_F(SaveFileFaults, KillingTheSaverAtAnyMomentLeavesTheOldOrTheNewSave) {
    constexpr int kKills = 200;
    Stage stage(0);
    std::vector<std::vector<unsigned char>> states;
    for (const char* scene : {"seesaw", "street"}) {
        stage.world().showScene(scene);
        stage.inventory().find("coin")->owned ^= 1;
        states.push_back(save_file::Serialise(stage.world(), stage.inventory()));
    }
    std::mt19937 random(2026);
    int killedMidway = 0;
    std::size_t leftovers = 0;
    for (int kill = 0; kill < kKills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            for (long n = 0;; ++n) {
                stage.world().showScene(n % 2 == 0 ? "seesaw" : "street");
                stage.inventory().find("coin")->owned = n % 2 == 0 ? states[0][1344] : states[1][1344];
                if (!save_file::Write(stage.world(), stage.inventory())) ::_exit(2);
                if (n == 0 && ::write(ready[1], "x", 1) != 1) ::_exit(3);
            }
        }
        ::close(ready[1]);
        char byte = 0;
        ASSERT_EQ(::read(ready[0], &byte, 1), 1);  // at least one save has completed
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << status;
        const std::vector<std::string> left = OtherFiles(directory(), {"save.dat"});
        if (left.size() > leftovers) ++killedMidway;
        leftovers = left.size();
        const Bytes bytes = ReadFile(save());
        ASSERT_TRUE(bytes == states[0] || bytes == states[1])
            << "kill " << kill << ": " << bytes.size() << " bytes";
        ASSERT_TRUE(save_file::Restore(stage.world(), stage.inventory())) << "kill " << kill;
        ASSERT_EQ(save_file::Serialise(stage.world(), stage.inventory()), bytes) << "kill " << kill;
    }
    // Kills that left a temporary file behind fell inside a save. The next save leaves them, as another game
    // may still be writing its own; the game that holds the folder removes them, and nothing else.
    std::printf("%d kills, %d of them during a save\n", kKills, killedMidway);
    EXPECT_GT(killedMidway, 0);
    for (const std::string& name : OtherFiles(directory(), {"save.dat"})) {
        EXPECT_EQ(name.rfind(std::string("save.dat") + save_file::kTemporaryInfix, 0), 0u) << name;
    }
    EXPECT_EQ(save_file::RemoveLeftoverTemporaries(save().string()), static_cast<int>(leftovers));
    EXPECT_EQ(OtherFiles(directory(), {"save.dat"}), std::vector<std::string>{});
}

}  // namespace
