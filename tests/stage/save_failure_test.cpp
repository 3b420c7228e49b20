// A save that cannot be written keeps the previous save byte for byte and tells the player in the remark
// window; a save that works stays silent. The Stage uses the one save path the start-up chose.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/sjis.h"
#include "stage/save_location.h"
#include "stage/stage.h"
#include "support/headless.h"
#include "ui/frame_input.h"

namespace {

namespace fs = std::filesystem;
using test_support::SetFrameMouse;

// Reads the whole file as bytes; a path that cannot be opened as a file gives an empty string.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Files larger than a few bytes cannot be written while this is alive (also for root, unlike permissions).
class FileSizeLimit {
  public:
    // Only the soft limit changes, and `SIGXFSZ` is ignored, so a write past the limit fails with
    // an error instead of ending the test process.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    // The limit is restored before the handler, so no oversized write can meet the default signal
    // action in between.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    // A copy would restore the saved limit and handler a second time.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit previous_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

class SaveFailure : public test_support::HeadlessInEmptyDirectory {
  protected:
    // Captured when the fixture is built, before the test sets its own path; `TearDown` puts it
    // back for later tests.
    std::string previousPath = save_location::Path();
    void TearDown() override {
        save_location::SetPath(previousPath);
        HeadlessInEmptyDirectory::TearDown();
    }
    // Presses and then releases the pointer at (765, 35), with a draw after each update.
    static void clickSave(Stage& stage) {
        FrameInput input;
        SetFrameMouse(input, 765, 35, true);
        stage.update(input);
        stage.draw(input);
        SetFrameMouse(input, 765, 35, false);
        stage.update(input);
        stage.draw(input);
    }
    // Matches only a visible remark whose text equals the Shift JIS form of the message.
    static bool showsFailure(const Stage& stage) {
        return stage.messageWindow().visible == 1 &&
               stage.messageWindow().text == Sjis("記録できませんでした");
    }
};

TEST_F(SaveFailure, TheFirstSaveMakesItsFolderAndTheTitleRestoreAndSaveShareOnePath) {
    // None of the folders on this path exist yet, so the first save has to create them.
    const fs::path save = directory() / "xdg/mirelunde/save.dat";
    save_location::SetPath(save.string());
    {
        Stage stage(0);
        stage.world().showScene("street");
        clickSave(stage);
        EXPECT_EQ(stage.messageWindow().visible, 0) << "a save that works says nothing";
    }
    // 1396 bytes is the full save size, also expected at the first save in the next test.
    ASSERT_EQ(fs::file_size(save), 1396u);
    EXPECT_FALSE(fs::exists(directory() / "save.dat")) << "nothing is written in the working directory";
    EXPECT_TRUE(save_location::Exists());
    // `Stage(1)` restores from the same path set above and so finds the street scene.
    Stage continued(1);
    EXPECT_EQ(continued.world().currentScene(), "street");
}

TEST_F(SaveFailure, AFullDiskKeepsTheOldFileByteForByteAndSaysSoInOneLine) {
    const fs::path save = directory() / "saves/save.dat";
    save_location::SetPath(save.string());
    Stage stage(0);
    clickSave(stage);
    const std::string before = ReadAll(save);
    ASSERT_EQ(before.size(), 1396u);
    stage.world().showScene("street");
    {
        // 16 bytes is far below 1396, so the write fails; stderr is captured so its message does
        // not reach the output.
        FileSizeLimit full(16);
        ::testing::internal::CaptureStderr();
        clickSave(stage);
        ::testing::internal::GetCapturedStderr();
    }
    EXPECT_TRUE(showsFailure(stage));
    // The old bytes survive, so a failed save must not truncate or partly overwrite the existing
    // file.
    EXPECT_EQ(ReadAll(save), before);
    // The next click on anything clears the remark, as for any remark; a save that works again is silent.
    FrameInput input;
    SetFrameMouse(input, 400, 300, true);
    stage.update(input);
    EXPECT_EQ(stage.messageWindow().visible, 0);
    SetFrameMouse(input, 400, 300, false);
    stage.update(input);
    clickSave(stage);
    EXPECT_EQ(stage.messageWindow().visible, 0);
    // `c_str` stops at the first zero byte, so this compares only the leading text of the save
    // with the scene name.
    EXPECT_EQ(std::string(ReadAll(save).c_str()), "street");
}

TEST_F(SaveFailure, ASaveFolderThatCannotBeMadeSaysSoAndWritesNothing) {
    // A regular file named `blocked` sits where a folder is needed, so the folder cannot be made.
    std::ofstream(directory() / "blocked") << "a file where the folder should be";
    save_location::SetPath((directory() / "blocked/mirelunde/save.dat").string());
    Stage stage(0);
    ::testing::internal::CaptureStderr();
    clickSave(stage);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(showsFailure(stage));
    // The error output has to name the path that blocked the folder.
    EXPECT_NE(err.find((directory() / "blocked").string()), std::string::npos) << err;
    EXPECT_EQ(ReadAll(directory() / "blocked"), "a file where the folder should be");
}

}  // namespace
