// contact_sheet: renders every scene with all of its objects on show, and every item's close-up view, from
// the pictures under data/, so that the art can be checked against the level data at a glance.
//
// Usage (from the build directory, where data/ lies): contact_sheet [--lang en] [output directory]
// With --lang en the scenes and close-ups show the pictures of the English game.
// Writes, into the output directory (default "contact_sheet"):
//   scene_<scene>.png         the scene with every picture of it drawn, whatever its starting state
//   scene_<scene>_areas.png   the same with the hotspots (yellow) and exits (cyan) outlined and labelled
//   closeup_<item>.png        the item's close-up view as it opens (the diary also as closeup_diary_2.png,
//                             turned to its second page)
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "base/sjis.h"
#include "platform/platform.h"
#include "platform/testing.h"
#include "render/render.h"
#include "render/testing.h"
#include "ui/language.h"
#include "world/content.h"
#include "world/world.h"

namespace {

constexpr std::uint32_t kHotspotColour = 0xFFFFE040u;
constexpr std::uint32_t kExitColour = 0xFF40E0FFu;

void Outline(std::vector<std::uint32_t>& pixels, int left, int top, int width, int height,
             std::uint32_t colour) {
    auto plot = [&](int x, int y) {
        if (x >= 0 && y >= 0 && x < 800 && y < 600) pixels[y * 800 + x] = colour;
    };
    for (int t = 0; t < 2; ++t) {
        for (int x = left; x < left + width; ++x) {
            plot(x, top + t);
            plot(x, top + height - 1 - t);
        }
        for (int y = top; y < top + height; ++y) {
            plot(left + t, y);
            plot(left + width - 1 - t, y);
        }
    }
}

void Frame(const World& world) {
    SetDrawTarget(kBackBuffer);
    ClearDrawTarget();
    SetDrawBrightness(255, 255, 255);
    world.draw();
}

bool Save(const std::filesystem::path& path) {
    if (platform_testing::SavePresentedPng(path.string().c_str())) {
        std::printf("%s\n", path.string().c_str());
        return true;
    }
    std::fprintf(stderr, "contact_sheet: cannot write %s\n", path.string().c_str());
    return false;
}

bool SceneSheets(World& world, const std::filesystem::path& out, const char* scene, int font) {
    world.showScene(scene);
    world.closeCloseUpView();
    std::vector<const WorldObject*> areas;
    std::vector<std::string> labels;
    for (const auto& [key, object] : world.objects()) {
        if (world.currentScene() != object->scene) continue;
        if (object->imagePath != nullptr) {
            world.setObjectState(key, object->active, 1);
        } else {
            areas.push_back(object.get());
            labels.push_back(key);
        }
    }
    Frame(world);
    PresentFrame();
    bool ok = Save(out / ("scene_" + std::string(scene) + ".png"));

    // The same scene with the clickable areas that have no picture of their own.
    Frame(world);
    for (size_t i = 0; i < areas.size(); ++i) {
        const WorldObject& area = *areas[i];
        const std::uint32_t colour = area.targetScene != nullptr ? kExitColour : kHotspotColour;
        std::string label = labels[i];
        if (area.targetScene != nullptr) label += std::string(" -> ") + area.targetScene;
        if (area.active == 0) label += " (off)";
        // Keep the label on the screen (about 8 pixels per character) and stack labels of areas that share
        // a corner.
        int stacked = 0;
        for (size_t j = 0; j < i; ++j) stacked += areas[j]->x == area.x && areas[j]->y == area.y ? 1 : 0;
        const int x = std::max(2, std::min(area.x + 4, 800 - 8 * static_cast<int>(label.size()) - 4));
        DrawFontText(x, area.y + 4 + 18 * stacked, Sjis(label), colour & 0xFFFFFFu, font);
    }
    PresentFrame();
    std::vector<std::uint32_t> pixels = platform_testing::PresentedPixels();
    for (const WorldObject* area : areas) {
        Outline(pixels, area->x, area->y, area->width, area->height,
                area->targetScene != nullptr ? kExitColour : kHotspotColour);
    }
    const auto areasPath = out / ("scene_" + std::string(scene) + "_areas.png");
    if (platform_testing::SavePng(areasPath.string().c_str(), 800, 600, pixels.data())) {
        std::printf("%s\n", areasPath.string().c_str());
    } else {
        std::fprintf(stderr, "contact_sheet: cannot write %s\n", areasPath.string().c_str());
        ok = false;
    }
    return ok;
}

bool CloseUpSheet(World& world, const std::filesystem::path& out, const std::string& item,
                  const std::string& name) {
    world.showScene("entrance");
    world.openCloseUpView(item);
    Frame(world);
    PresentFrame();
    return Save(out / ("closeup_" + name + ".png"));
}

void SetShown(World& world, std::initializer_list<const char*> keys, int shown) {
    for (const char* key : keys) {
        if (const WorldObject* object = world.find(key)) world.setObjectState(key, object->active, shown);
    }
}

}  // namespace

int main(int argc, char** argv) {
    int first = 1;
    if (argc > 2 && std::string(argv[1]) == "--lang" && std::string(argv[2]) == "en") {
        SetGameLanguage(Language::kEnglish);
        first = 3;
    }
    const std::filesystem::path out = argc > first ? argv[first] : "contact_sheet";
    if (!std::filesystem::is_directory("data/image/object")) {
        std::fprintf(stderr, "contact_sheet: run it where data/ lies (the build directory)\n");
        return 1;
    }
    std::error_code error;
    std::filesystem::create_directories(out, error);

    platform_testing::UseHeadless();
    if (InitMedia() != 0) {
        std::fprintf(stderr, "contact_sheet: the platform does not start\n");
        return 1;
    }
    bool ok = true;
    {
        World world;
        const int font = CreateFontHandle(Sjis("ＭＳ 明朝"), 16, 3, kFontAntialiased);
        for (const char* scene : SceneNames()) ok = SceneSheets(world, out, scene, font) && ok;

        std::set<std::string> items;
        for (const auto& [key, object] : world.objects()) {
            if (!object->closeUpName.empty()) items.insert(object->closeUpName);
        }
        for (const std::string& item : items) ok = CloseUpSheet(world, out, item, item) && ok;
        // The diary's second page, as its arrow turns it.
        SetShown(world, {"diary_a", "diary_t", "diary_r"}, 0);
        SetShown(world, {"diary_2", "diary_l"}, 1);
        ok = CloseUpSheet(world, out, "diary", "diary_2") && ok;
    }
    DeleteAllImages();
    DeleteAllPixelImages();
    DeleteAllFonts();
    ShutdownMedia();
    return ok ? 0 : 1;
}
