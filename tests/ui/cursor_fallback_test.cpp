// The game's own pointer replaces the system's only when its pictures load: a damaged cursor picture leaves
// the system's pointer on show instead of none at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/headless.h"
#include "ui/cursor.h"

namespace {

namespace fs = std::filesystem;

class CursorFallback : public test_support::HeadlessInEmptyDirectory {};

struct CursorFile {
    const char* name;
    std::function<void(const fs::path& path)> place;
    bool ownPointer;
};

TEST_F(CursorFallback, TheSystemPointerShowsWhenTheGameHasNoneToDraw) {
    const CursorFile cases[] = {
        {"good", [](const fs::path& p) { test_support::WritePng(p.string(), 320, 40, 0xFFFFFFFFu); }, true},
        {"missing", [](const fs::path&) {}, false},
        {"empty", [](const fs::path& p) { std::ofstream(p.string()); }, false},
        {"damaged",
         [](const fs::path& p) {
             test_support::WritePng(p.string(), 320, 40, 0xFFFFFFFFu);
             fs::resize_file(p, fs::file_size(p) / 2);
         },
         false},
        {"a directory", [](const fs::path& p) { fs::create_directory(p); }, false},
        {"too narrow for eight frames",
         [](const fs::path& p) { test_support::WritePng(p.string(), 40, 40, 0xFFFFFFFFu); }, false},
        {"good again", [](const fs::path& p) { test_support::WritePng(p.string(), 320, 40, 0xFFFFFFFFu); },
         true},
    };
    const fs::path cursor = directory() / "data/image/system/cursor.png";
    fs::create_directories(cursor.parent_path());
    EXPECT_FALSE(platform_testing::SystemCursorShown()) << "hidden once the window is open";
    for (const CursorFile& c : cases) {
        fs::remove_all(cursor);
        c.place(cursor);
        const Cursor made;
        EXPECT_EQ(platform_testing::SystemCursorShown(), !c.ownPointer) << c.name;
        DeleteAllImages();
        // A background decoder may still hold this case's picture for a moment, and a load of the same name
        // shares a picture that is still held: the next case must find the file as it places it.
        platform_testing::WaitForDecoders();
    }
}

}  // namespace
