// A piece of music or a sound effect as written in a .score file.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace synth {

using Params = std::map<std::string, double>;

// Reads a named parameter, or its default when the score does not set it.
inline double param(const Params& params, const std::string& name, double fallback) {
    auto found = params.find(name);
    return found == params.end() ? fallback : found->second;
}

struct Note {
    double start = 0.0;     // seconds from the start of the piece
    double length = 0.0;    // seconds the key is held
    double pitch = 60.0;    // MIDI note number
    double velocity = 1.0;  // 0..1
};

struct Track {
    std::string name;
    std::string instrument;
    Params params;  // gain (dB), pan (-1..1), reverb (send 0..1), and the instrument's own settings
    std::vector<Note> notes;
};

enum class LevelMode { Rms, Peak };

struct Score {
    double tempo = 60.0;                // quarter notes per minute
    std::optional<double> loopSeconds;  // set for music that loops seamlessly
    std::optional<double> maxSeconds;   // one-shots are cut (with a short fade) at this length
    LevelMode levelMode = LevelMode::Peak;
    double levelDb = -3.0;
    double ceilingDb = -1.5;  // true peak; the encoder may add a few tenths of a dB
    Params reverb;
    std::vector<Track> tracks;
};

// Parses score text; throws std::runtime_error naming the line of the first mistake.
Score parseScore(const std::string& text);

}  // namespace synth
