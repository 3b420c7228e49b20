/*
 * Reads a test script into steps, then replays them one frame at a time by setting the headless
 * mouse. ReadTestScript has to succeed first, and its steps feed TestScript, whose beforeFrame the
 * run loop calls before each frame. Frames and pulse steps start a countdown. Every other step
 * takes effect at once and uses no frame. While the game holds until input is let go, the mouse is
 * set with no button and the countdown stays as it is.
 */
#include "app/test_script.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "app/shell.h"
#include "platform/platform.h"
#include "platform/testing.h"

namespace app {

bool ReadTestScript(const std::string& path, std::vector<ScriptStep>& steps, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Everything from the first '#' on is cut, so a blank or comment-only line gives no word
        // and is skipped.
        if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word)) continue;
        ScriptStep step{};
        bool ok = true;
        if (word == "move") {
            step.kind = ScriptStep::Kind::Move;
            ok = static_cast<bool>(words >> step.x >> step.y);
        } else if (word == "down" || word == "up") {
            step.kind = word == "down" ? ScriptStep::Kind::Down : ScriptStep::Kind::Up;
        } else if (word == "frames" || word == "pulse") {
            step.kind = word == "frames" ? ScriptStep::Kind::Frames : ScriptStep::Kind::Pulse;
            // A negative count is refused, while zero is accepted and then uses up no frame.
            ok = static_cast<bool>(words >> step.count) && step.count >= 0;
        } else if (word == "shot") {
            step.kind = ScriptStep::Kind::Shot;
            ok = static_cast<bool>(words >> step.file);
        } else {
            ok = false;
        }
        std::string extra;
        // A stray word after a valid step also fails, and the error quotes the line already cut at
        // its comment.
        if (!ok || (words >> extra)) {
            error = path + ":" + std::to_string(number) + ": cannot read '" + line + "'";
            return false;
        }
        steps.push_back(step);
    }
    return true;
}

TestScript::TestScript(std::vector<ScriptStep> steps) : steps_(std::move(steps)) {}

bool TestScript::beforeFrame() {
    // While a text waits for its button to be let go, the game stands still: let go for it, in frames that
    // the script does not count.
    if (HoldingUntilReleased()) {
        platform_testing::SetMouse(x_, y_, 0);
        return true;
    }
    // Steps without a count (move, down, up, shot, frames 0) run one after another here until one
    // sets a count above zero.
    while (framesLeft_ == 0) {
        if (next_ >= steps_.size()) return false;
        const ScriptStep& step = steps_[next_++];
        switch (step.kind) {
            case ScriptStep::Kind::Move:
                x_ = step.x;
                y_ = step.y;
                break;
            case ScriptStep::Kind::Down:
            case ScriptStep::Kind::Up:
                down_ = step.kind == ScriptStep::Kind::Down;
                break;
            case ScriptStep::Kind::Frames:
            case ScriptStep::Kind::Pulse:
                framesLeft_ = step.count;
                pulsing_ = step.kind == ScriptStep::Kind::Pulse;
                pulseDown_ = false;
                break;
            case ScriptStep::Kind::Shot:
                if (!platform_testing::SavePresentedPng(step.file.c_str())) {
                    std::fprintf(stderr, "mirelunde: cannot write %s\n", step.file.c_str());
                }
                break;
        }
    }
    --framesLeft_;
    bool down = down_;
    // A pulse starts pressed: "pulse 4" gives down, up, down, up over its four frames, overriding
    // down_.
    if (pulsing_) {
        pulseDown_ = !pulseDown_;
        down = pulseDown_;
    }
    platform_testing::SetMouse(x_, y_, down ? kMouseLeft : 0);
    return true;
}

}  // namespace app
