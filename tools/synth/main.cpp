// synth: renders a .score file to an OGG Vorbis file, quietly; -v prints its length and levels.
//   synth [-v] <score> <out.ogg>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "effects.h"
#include "instruments.h"
#include "ogg_writer.h"
#include "render.h"
#include "score.h"

int main(int argc, char** argv) {
    const bool verbose = argc == 4 && std::string(argv[1]) == "-v";
    if (verbose) {
        --argc;
        ++argv;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: synth [-v] <score> <out.ogg>\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error("cannot read the score");
        std::stringstream text;
        text << in.rdbuf();
        synth::Score score = synth::parseScore(text.str());
        for (const auto& track : score.tracks) {
            if (!synth::isInstrument(track.instrument))
                throw std::runtime_error("track '" + track.name + "' uses an unknown instrument '" +
                                         track.instrument + "'");
        }
        auto [audio, limitedDb] = synth::renderScore(score);
        std::string title = std::filesystem::path(argv[1]).stem().string();
        // Write next to the target and rename, so that an interrupted build never leaves half a file.
        std::string temporary = std::string(argv[2]) + ".part";
        synth::writeOgg(temporary, audio, 0.5f, title);
        std::filesystem::rename(temporary, argv[2]);
        if (verbose)
            std::printf("%s: %.2f s, %.1f dB RMS, %.1f dB peak, limited by %.1f dB\n", title.c_str(),
                        audio.size() / synth::kSampleRate, synth::rmsDb(audio), synth::peakDb(audio),
                        limitedDb);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "synth: %s: %s\n", argv[1], error.what());
        return 1;
    }
    return 0;
}
