#include "support/headless.h"

#include <unistd.h>

#include <random>

namespace test_support {

void Headless::SetUp() {
    platform_testing::UseHeadless();
    platform_testing::ReleaseAllInput();
    ASSERT_EQ(InitMedia(), 0);
}

void Headless::TearDown() {
    DeleteAllImages();
    DeleteAllPixelImages();
    DeleteAllSounds();
    DeleteAllFonts();
    ShutdownMedia();
    // The player's sound choices outlive the window; the next test starts from the defaults.
    SetMasterMute(false);
    SetMasterVolume(100);
    SetScaleFilter(kScaleAuto);
}

TempDir::TempDir() {
    std::random_device device;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        path_ = base / ("mirelunde-test-" + std::to_string(::getpid()) + "-" + std::to_string(device()));
        if (std::filesystem::create_directory(path_)) break;
    }
}

void LinkFolder(const std::filesystem::path& target, const std::filesystem::path& link) {
#ifdef _WIN32
    std::filesystem::create_directory(link);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(target)) {
        const std::filesystem::path mirrored = link / std::filesystem::relative(entry.path(), target);
        if (entry.is_directory()) {
            std::filesystem::create_directory(mirrored);
        } else {
            std::filesystem::create_hard_link(entry.path(), mirrored);
        }
    }
#else
    std::filesystem::create_directory_symlink(target, link);
#endif
}

TempDir::~TempDir() {
    std::error_code ignored;
    // A test may have made files read-only; give them back before removing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                                 ignored);
    std::filesystem::remove_all(path_, ignored);
}

WorkingDirectory::WorkingDirectory(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
}

WorkingDirectory::~WorkingDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

void HeadlessInEmptyDirectory::SetUp() {
    Headless::SetUp();
    cwd_ = std::make_unique<WorkingDirectory>(dir_.path());
}

void HeadlessInEmptyDirectory::TearDown() {
    cwd_.reset();
    Headless::TearDown();
}

std::string WritePng(const std::string& path, int width, int height, std::uint32_t argb) {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height, argb);
    return WritePng(path, width, height, pixels);
}

std::string WritePng(const std::string& path, int width, int height,
                     const std::vector<std::uint32_t>& pixels) {
    if (auto parent = std::filesystem::path(path).parent_path(); !parent.empty()) {
        std::filesystem::create_directories(parent);
    }
    EXPECT_TRUE(platform_testing::SavePng(path.c_str(), width, height, pixels.data())) << path;
    return path;
}

void SetFrameMouse(FrameInput& input, int x, int y, bool leftDown) {
    input.x = x;
    input.y = y;
    ApplyClickRule(input, leftDown);
}

}  // namespace test_support
