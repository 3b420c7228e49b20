// The sound room: sounds decoded from OGG Vorbis files and the mixer that plays them, under the player's mute
// and volume. It knows no device: the host (platform/) opens the audio device and has it ask the mixer for
// each buffer (audio/device.h). Handles, texts and paths follow the conventions in base/base.h.
#pragma once

#include <string>
#include <vector>

// ---------------------------------------------------------------------------------------------------------------
// The player's sound choices

// The player's sound choices, applied in the mixer after the game's own volumes: mute, and a master volume in
// percent (0 silent .. 100 full, the default), changed by the window's keys in steps of kVolumeStep.
constexpr int kVolumeStep = 10;
void SetMasterMute(bool muted);
bool MasterMuted();
void SetMasterVolume(int percent);
int MasterVolume();

// ---------------------------------------------------------------------------------------------------------------
// Sound

enum PlayType : int { kPlayBackground = 1, kPlayLoop = 3 };
// Decodes an OGG Vorbis file fully into a sound that can play up to `buffers` overlapping times.
int LoadSound(const char* path, int buffers = 3);
// Decodes sounds that a screen about to follow will load on a thread of their own, so that their LoadSound
// is quick; each is held until it is loaded, until the next call, or until ForgetSoundsAhead (which waits for
// the thread). Where there are no threads (the browser) the sounds are decoded when they are loaded.
void LoadSoundsAhead(const std::vector<std::string>& paths);
void ForgetSoundsAhead();
// Plays a sound once in the background or looping; from the start unless fromStart is false.
int StartSound(int sound, int playType, bool fromStart = true);
// Stops every playing instance of a sound.
int HaltSound(int sound);
// Volume 0..255 on a logarithmic curve: 50 * log10(v / 255) dB, silent at 0 or below, full at 255 and above.
int SetSoundVolume(int volume, int sound);
// Loads and plays a file through the single one-shot slot; starting a file stops the one started before.
int PlaySoundFromFile(const char* path, int playType);

// Stops and frees every sound, including the one-shot slot.
void DeleteAllSounds();
