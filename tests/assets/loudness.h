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
