// The save reader through a continued game: the input is put in place as save.dat, a Stage continues from it
// and plays a few frames with clicks. Bytes after the record, which the game never reads, steer the clicks.
#include <cstdint>

#include "fuzz/harness.h"
#include "render/render.h"
#include "stage/stage.h"
#include "ui/frame_input.h"

namespace {

constexpr std::size_t kRecordSize = 1396;
constexpr int kFrames = 24;

// Where the clicks go when the input does not say: the save icon, the item window, exits at the edges and
// the middle of the scene.
constexpr int kPlaces[][2] = {{765, 35}, {30, 30}, {400, 300}, {10, 300}, {790, 300}, {400, 590}, {200, 450}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartOnce();
    fuzz::PutFile("save.dat", data, size);
    {
        Stage stage(1);
        const std::uint8_t* steer = size > kRecordSize ? data + kRecordSize : nullptr;
        const std::size_t steps = steer != nullptr ? (size - kRecordSize) / 2 : 0;
        FrameInput input;
        for (int frame = 0; frame < kFrames; ++frame) {
            const std::size_t i = static_cast<std::size_t>(frame / 2);
            if (i < steps) {
                input.x = steer[2 * i] * 800 / 256;
                input.y = steer[2 * i + 1] * 600 / 256;
            } else {
                input.x = kPlaces[i % std::size(kPlaces)][0];
                input.y = kPlaces[i % std::size(kPlaces)][1];
            }
            ApplyClickRule(input, frame % 2 == 0);
            ClearDrawTarget();  // as the frame loop does before every frame
            stage.update(input);
            stage.draw(input);
        }
    }
    fuzz::ReleaseAll();
    return 0;
}
