// The event text box: the input is a script, typed out to its end with a key pressed at every pause, and
// drawn now and then.
#include <cstdint>
#include <string>

#include "fuzz/harness.h"
#include "render/render.h"
#include "ui/frame_input.h"
#include "ui/text_box.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::StartOnce();
    // The game's scripts are zero-terminated byte strings; whatever follows a zero byte is never seen.
    const std::string script(reinterpret_cast<const char*>(data), size);
    {
        TextBox box;
        box.start(script.c_str());
        // Each element takes three updates and every pause three more, so this reaches the end of any script.
        const std::size_t limit = 6 * (size + 2) + 30;
        for (std::size_t i = 0; i < limit && box.finished == 0; ++i) {
            FrameInput input;
            input.anyHeld = box.waiting == 1;
            box.update(input);
            // Each draw is a frame of its own: the frame loop clears the picture before every frame, which
            // also lets go of the last frame's recorded draws.
            if (i % 16 == 0) {
                ClearDrawTarget();
                box.draw();
            }
        }
        ClearDrawTarget();
        box.draw();
    }
    fuzz::ReleaseAll();
    return 0;
}
