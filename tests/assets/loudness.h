// Level measurements of decoded sound, as a loudness meter makes them: the true peak (the waveform between
// the samples too, estimated by 4x oversampling) and the gated integrated loudness of ITU-R BS.1770
// (K-weighted, 400 ms blocks overlapping by 75 %, an absolute gate at -70 LUFS and a relative one 10 LU
// below the ungated mean).
#pragma once

#include <vector>

using Channels = std::vector<std::vector<float>>;

// The largest magnitude of the waveform on any channel, in dBTP.
double TruePeakDb(const Channels& channels);

// Integrated loudness in LUFS; -70 for silence or a sound shorter than one 400 ms block.
double IntegratedLoudness(const Channels& channels, double rate);

// The loudest K-weighted, ungated loudness in LUFS over any window of `window` seconds (0.4: momentary, 3:
// short-term) that starts within [from, to) seconds, the windows 100 ms apart. A sound shorter than the
// window is read as followed by silence, as a meter reads a short effect. -70 for silence.
double LoudestWindow(const Channels& channels, double rate, double window, double from = 0.0,
                     double to = 1e9);
