// Sounds and the mixer. A short sound is decoded completely when it is loaded and resampled once to the
// mixing rate; a long one at the mixing rate (music) is decoded bit by bit while it plays, each playing voice
// reading the file with its own decoder. The mixer is a plain function over the playing voices, called by the
// host's audio device (platform/audio_device.cpp) or, without an audio device, by tests through
// platform_testing::MixAudio.
#include <ogg/ogg.h>
#include <unistd.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "audio/audio.h"
#include "audio/device.h"
#include "audio/testing.h"
#include "base/handles.h"
#include "base/paths.h"

namespace platform_detail {
namespace {

// Stereo files at the mixing rate longer than this are decoded while they play.
constexpr size_t kStreamMinFrames = 8 * kMixRate;
// Frames a playing voice decodes ahead at a time.
constexpr size_t kStreamChunkFrames = 4096;

// The largest sound file read at all, well above the game's longest music (a few MB).
constexpr std::uint64_t kMaxFileBytes = 64u << 20;

// Bytes read from sound files, for tests.
std::atomic<std::uint64_t> bytesRead{0};

// The largest Ogg page: its header, 255 lacing values and 255 segments of 255 bytes.
constexpr std::int64_t kMaxPageBytes = 27 + 255 + 255 * 255;

// Where the last whole page of the file ends, -1 when there is none. The file is searched backwards in
// growing chunks, each read once and a page's length beyond, so that a long tail without pages (a damaged
// file, a hole) is read about once. The decoder's own search for the last page starts over at the end for
// every chunk it steps back, which reads tens of MB of tail thousands of times.
std::int64_t EndOfLastPage(std::FILE* stream, std::int64_t size) {
    std::int64_t chunk = 64 << 10;
    for (std::int64_t chunkEnd = size; chunkEnd > 0;) {
        const std::int64_t begin = std::max<std::int64_t>(0, chunkEnd - chunk);
        const std::int64_t stop = std::min(size, chunkEnd + kMaxPageBytes);
        if (::fseeko(stream, static_cast<off_t>(begin), SEEK_SET) != 0) return -1;
        ogg_sync_state sync;
        ogg_sync_init(&sync);
        std::int64_t at = begin;    // the file offset of the next byte the sync examines
        std::int64_t read = begin;  // the file offset of the next byte to read
        std::int64_t lastEnd = -1;  // of the last page starting in this chunk
        while (at < chunkEnd) {
            ogg_page page;
            const long n = ogg_sync_pageseek(&sync, &page);
            if (n < 0) {
                at -= n;
            } else if (n > 0) {
                lastEnd = at + n;
                at += n;
            } else {
                const long want = static_cast<long>(std::min<std::int64_t>(64 << 10, stop - read));
                char* buffer = want > 0 ? ogg_sync_buffer(&sync, want) : nullptr;
                const size_t got =
                    buffer != nullptr ? std::fread(buffer, 1, static_cast<size_t>(want), stream) : 0;
                if (got == 0) break;
                bytesRead.fetch_add(got, std::memory_order_relaxed);
                ogg_sync_wrote(&sync, static_cast<long>(got));
                read += static_cast<std::int64_t>(got);
            }
        }
        ogg_sync_clear(&sync);
        if (lastEnd >= 0) return lastEnd;
        chunkEnd = begin;
        chunk = std::min<std::int64_t>(chunk * 2, 4 << 20);
    }
    return -1;
}

// A sound file as the decoder sees it: the file up to the end of its last page. What follows the last page
// can hold no sound, so a file that ends with a page (every good one) is read exactly as it is.
struct SoundFile {
    std::FILE* stream = nullptr;
    std::int64_t size = 0;
    std::int64_t end = -1;  // the end of the last page, found when the decoder first asks for the end
    std::int64_t position = 0;
    bool endless = false;  // no page was found
};

size_t ReadSoundFile(void* out, size_t size, size_t count, void* source) {
    auto* file = static_cast<SoundFile*>(source);
    const std::int64_t limit = file->end >= 0 ? file->end : file->size;
    if (size == 0 || file->position >= limit) return 0;
    const size_t want = static_cast<size_t>(
        std::min<std::int64_t>(static_cast<std::int64_t>(size * count), limit - file->position));
    const size_t got = std::fread(out, 1, want, file->stream);
    file->position += static_cast<std::int64_t>(got);
    bytesRead.fetch_add(got, std::memory_order_relaxed);
    return got / size;
}

int SeekSoundFile(void* source, ogg_int64_t offset, int whence) {
    auto* file = static_cast<SoundFile*>(source);
    std::int64_t target = offset;
    if (whence == SEEK_CUR) {
        target += file->position;
    } else if (whence == SEEK_END) {
        if (file->end < 0) {
            file->end = EndOfLastPage(file->stream, file->size);
            // Without a whole page there is nothing to decode: the decoder is told that the end cannot be
            // found (it asks where the seek went), and gives up.
            if (file->end < 0) {
                file->endless = true;
                return -1;
            }
        }
        target += file->end;
    }
    if (target < 0 || ::fseeko(file->stream, static_cast<off_t>(target), SEEK_SET) != 0) return -1;
    file->position = target;
    return 0;
}

long TellSoundFile(void* source) {
    const auto* file = static_cast<SoundFile*>(source);
    return file->endless ? -1 : static_cast<long>(file->position);
}

int CloseSoundFile(void* source) {
    auto* file = static_cast<SoundFile*>(source);
    std::fclose(file->stream);
    delete file;
    return 0;
}

// Opens a sound file for the decoder: only a regular file of a sane size, without blocking on a FIFO. `end`
// is where its last page ends when that is known from an earlier open, else -1; *end is set to it.
bool OpenSoundFile(const std::string& resolved, OggVorbis_File* file, std::int64_t* end) {
    std::uint64_t size = 0;
    const int fd = OpenDataFile(resolved, kMaxFileBytes, &size);
    if (fd < 0) return false;
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) {
        ::close(fd);
        return false;
    }
    auto* source = new SoundFile;
    source->stream = stream;
    source->size = static_cast<std::int64_t>(size);
    if (*end >= 0) source->end = std::min(*end, source->size);
    const ov_callbacks callbacks = {ReadSoundFile, SeekSoundFile, CloseSoundFile, TellSoundFile};
    // Once open, the decoder owns the file and ov_clear closes it.
    if (ov_open_callbacks(source, file, nullptr, 0, callbacks) != 0) {
        CloseSoundFile(source);
        return false;
    }
    *end = source->end >= 0 ? source->end : source->size;
    return true;
}

// Interleaved stereo 16-bit samples at kMixRate, or the file they are decoded from while playing.
struct SoundData {
    std::vector<std::int16_t> samples;
    std::string streamPath;  // resolved path of a sound decoded while it plays
    size_t streamFrames = 0;
    std::int64_t streamEnd = -1;  // where its last page ends
    bool streamed() const { return !streamPath.empty(); }
    size_t frames() const { return streamed() ? streamFrames : samples.size() / 2; }
};

// The decoder of one playing voice of a streamed sound, with the frames it decoded last.
struct Stream {
    OggVorbis_File file{};
    bool open = false;
    std::vector<std::int16_t> buffer;  // interleaved stereo
    size_t start = 0;                  // frame of buffer[0]
    size_t next = 0;                   // frame the decoder gives next

    Stream(const std::string& path, std::int64_t end) { open = OpenSoundFile(path, &file, &end); }
    ~Stream() {
        if (open) ov_clear(&file);
    }
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // The frames from `position` on that are decoded, at least one, and how many; null at the end of the
    // file or on a decoding error.
    const std::int16_t* at(size_t position, size_t* available) {
        if (!open) return nullptr;
        const size_t buffered = buffer.size() / 2;
        if (position < start || position >= start + buffered) {
            if (position != next) {
                if (ov_pcm_seek(&file, static_cast<ogg_int64_t>(position)) != 0) return nullptr;
                next = position;
            }
            buffer.resize(kStreamChunkFrames * 2);
            size_t got = 0;
            int section = 0;
            while (got < kStreamChunkFrames) {
                long n = ov_read(&file, reinterpret_cast<char*>(buffer.data() + got * 2),
                                 static_cast<int>((kStreamChunkFrames - got) * 4), 0, 2, 1, &section);
                if (n == OV_HOLE) continue;
                if (n <= 0) break;
                got += static_cast<size_t>(n) / 4;
            }
            buffer.resize(got * 2);
            start = next;
            next += got;
            if (got == 0) return nullptr;
        }
        *available = start + buffer.size() / 2 - position;
        return buffer.data() + (position - start) * 2;
    }
};

struct Voice {
    bool playing = false;
    bool loop = false;
    size_t position = 0;             // frame
    long started = 0;                // order of starting, to find the oldest voice
    std::unique_ptr<Stream> stream;  // streamed sounds only, while playing
};

struct Sound {
    std::shared_ptr<const SoundData> data;
    std::string path;
    // Set by the game every frame: atomic, so that setting a volume never waits for the audio callback.
    std::atomic<int> volume = 255;
    std::atomic<std::int32_t> gain = 1 << 15;  // Q15
    std::vector<Voice> voices;
    size_t resumeAt = 0;  // where a HaltSound left off, for StartSound(..., fromStart = false)
};

// The audio callback runs on its own thread and mixes under the mutex, decoding streamed music as it goes.
// Only the game's thread adds and removes sounds (under the mutex, since the callback walks the table), so
// the game's thread may look a sound up without it. Opening and closing a streamed file happens outside the
// mutex, so that neither the game nor the callback waits for the other's file work.
struct Mixer {
    std::mutex mutex;
    std::unordered_map<int, Sound> sounds;
    int oneShot = -1;  // handle of the sound in the one-shot slot
    long starts = 0;
    // Decoded files, shared by loads of the same path; recent one-shot files stay decoded.
    std::map<std::string, std::weak_ptr<const SoundData>> decoded;
    std::deque<std::shared_ptr<const SoundData>> recentOneShots;
    std::vector<std::int32_t> mixBuffer;
    // Applied to the sum after every sound's own volume: the player's mute and volume, which the game never
    // sees.
    std::int32_t masterGain = 1 << 15;  // Q15
    bool muted = false;
    int volume = 100;  // percent
};

// Never destroyed: the audio device's thread may still be mixing while the program exits (exit() called
// from a library, as Xlib does when the X server goes away), and must never find the mixer freed under it.
Mixer& M() {
    static Mixer* const mixer = new Mixer;
    return *mixer;
}

// What a sound file may declare before anything is decoded or allocated: a rate the mixer can resample from,
// the channel counts Vorbis defines, and a length that fits in memory once resampled. A file outside these
// fails like a missing one, instead of asking for gigabytes.
constexpr long kMinFileRate = 8000;
constexpr long kMaxFileRate = 192000;
constexpr int kMaxFileChannels = 8;
constexpr std::int64_t kMaxSeconds = 15 * 60;

bool FitsTheMixer(const vorbis_info* info) {
    return info != nullptr && info->channels >= 1 && info->channels <= kMaxFileChannels &&
           info->rate >= kMinFileRate && info->rate <= kMaxFileRate;
}

// A sound decoded whole when it is loaded (every one that is not stereo music at the mixing rate) holds at
// most this many frames, at the file's rate and at the mixing rate: 8 MiB of 16-bit stereo, 47 s at 44.1 kHz.
// A longer one would stall the game while it is decoded and take hundreds of MB, even if it fits the limits
// on what a file may declare.
constexpr std::int64_t kMaxWholeFrames = std::int64_t{2} << 20;

std::shared_ptr<const SoundData> Decode(const std::string& path) {
    std::string resolved = ResolvePath(path);
    OggVorbis_File file;
    std::int64_t end = -1;
    if (!OpenSoundFile(resolved, &file, &end)) return nullptr;
    vorbis_info* info = ov_info(&file, -1);
    const std::int64_t maxFrames = FitsTheMixer(info) ? kMaxSeconds * info->rate : 0;
    if (maxFrames == 0 || ov_pcm_total(&file, -1) > maxFrames) {
        ov_clear(&file);
        return nullptr;
    }
    const int channels = info->channels;
    const long rate = info->rate;
    const ogg_int64_t total = ov_pcm_total(&file, -1);
    if (channels == 2 && rate == kMixRate && ov_seekable(&file) != 0 &&
        total >= static_cast<ogg_int64_t>(kStreamMinFrames)) {
        ov_clear(&file);
        auto data = std::make_shared<SoundData>();
        data->streamPath = resolved;
        data->streamFrames = static_cast<size_t>(total);
        data->streamEnd = end;
        return data;
    }
    // Decoded whole: the declared length is held to the limit before anything is decoded, the decoded one
    // (which may differ) while decoding.
    const std::int64_t maxWholeFrames = std::min(kMaxWholeFrames, kMaxWholeFrames * rate / kMixRate);
    if (total > maxWholeFrames) {
        ov_clear(&file);
        return nullptr;
    }
    std::vector<std::int16_t> stereo;  // at the file's rate
    char buffer[16384];
    int section = 0;
    std::vector<std::int16_t> pending;
    for (;;) {
        long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == OV_HOLE) continue;
        if (n <= 0) break;
        // The declared length can be missing or wrong: the decoded one is held to the same limit.
        if (static_cast<std::int64_t>(stereo.size() / 2) > maxWholeFrames) {
            ov_clear(&file);
            return nullptr;
        }
        const auto* samples = reinterpret_cast<const std::int16_t*>(buffer);
        pending.insert(pending.end(), samples, samples + n / 2);
        size_t whole = pending.size() / channels * channels;
        for (size_t i = 0; i < whole; i += channels) {
            stereo.push_back(pending[i]);
            stereo.push_back(channels > 1 ? pending[i + 1] : pending[i]);
        }
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(whole));
    }
    ov_clear(&file);

    auto data = std::make_shared<SoundData>();
    const size_t frames = stereo.size() / 2;
    if (rate == kMixRate || frames == 0) {
        data->samples = std::move(stereo);
        return data;
    }
    // Linear interpolation to the mixing rate; the length keeps the duration exactly, rounded to a frame.
    const size_t outFrames =
        static_cast<size_t>((static_cast<std::uint64_t>(frames) * kMixRate + rate / 2) / rate);
    data->samples.resize(outFrames * 2);
    const double step = static_cast<double>(rate) / kMixRate;
    for (size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * step;
        size_t i0 = std::min(static_cast<size_t>(position), frames - 1);
        size_t i1 = std::min(i0 + 1, frames - 1);
        double frac = position - static_cast<double>(i0);
        for (int c = 0; c < 2; ++c) {
            double v = stereo[i0 * 2 + c] * (1.0 - frac) + stereo[i1 * 2 + c] * frac;
            data->samples[i * 2 + c] = static_cast<std::int16_t>(std::lround(v));
        }
    }
    return data;
}

std::shared_ptr<const SoundData> DecodeShared(const std::string& path) {
    Mixer& m = M();
    std::string key = ResolvePath(path);
    {
        std::lock_guard lock(m.mutex);
        if (auto it = m.decoded.find(key); it != m.decoded.end()) {
            if (auto data = it->second.lock()) return data;
        }
    }
    auto data = Decode(key);
    if (!data) {
        ReportLoadFailure("sound", key);
        return nullptr;
    }
    std::lock_guard lock(m.mutex);
    for (auto it = m.decoded.begin(); it != m.decoded.end();) {
        it = it->second.expired() ? m.decoded.erase(it) : std::next(it);
    }
    m.decoded[key] = data;
    return data;
}

// 50 * log10(v / 255) dB as a linear gain: (v / 255)^2.5, silent at 0 and below, full at 255 and above.
std::int32_t GainFor(int volume) {
    if (volume <= 0) return 0;
    if (volume >= 255) return 1 << 15;
    return static_cast<std::int32_t>(std::lround(std::pow(volume / 255.0, 2.5) * 32768.0));
}

int AddSound(std::shared_ptr<const SoundData> data, const std::string& path, int buffers) {
    int handle = NewHandle();
    std::lock_guard lock(M().mutex);
    Sound& sound = M().sounds[handle];
    sound.data = std::move(data);
    sound.path = path;
    sound.voices.resize(static_cast<size_t>(std::clamp(buffers, 1, 16)));
    return handle;
}

// The sound of a handle, looked up on the game's thread (the only one that changes the table).
Sound* Find(int handle) {
    auto it = M().sounds.find(handle);
    return it == M().sounds.end() ? nullptr : &it->second;
}

// Starts a voice of the sound; a streamed sound plays from `stream`, opened by the caller outside the lock.
// The stream a reused voice had is handed back in `stream`, to be closed outside the lock too.
void StartVoice(Sound& sound, bool loop, bool fromStart, std::unique_ptr<Stream>& stream) {
    Mixer& m = M();
    if (!fromStart) {
        // Continue where the sound was halted, unless it is still playing.
        for (const Voice& voice : sound.voices) {
            if (voice.playing) return;
        }
    }
    // A free voice, else the one started longest ago.
    Voice* chosen = &sound.voices[0];
    for (Voice& voice : sound.voices) {
        if (!voice.playing) {
            chosen = &voice;
            break;
        }
        if (voice.started < chosen->started) chosen = &voice;
    }
    chosen->playing = true;
    chosen->loop = loop;
    chosen->position = fromStart ? 0 : std::min(sound.resumeAt, sound.data->frames());
    chosen->started = ++m.starts;
    std::swap(chosen->stream, stream);
    if (!fromStart) sound.resumeAt = 0;
}

// A decoder for a voice of the sound if it is streamed (file work, so called outside the lock).
std::unique_ptr<Stream> OpenStream(const SoundData& data) {
    return data.streamed() ? std::make_unique<Stream>(data.streamPath, data.streamEnd) : nullptr;
}

}  // namespace

void Mix(std::int16_t* out, int frames) {
    Mixer& m = M();
    std::lock_guard lock(m.mutex);
    // The sum buffer is kept between calls so that the audio thread does not allocate.
    std::vector<std::int32_t>& sum = m.mixBuffer;
    sum.assign(static_cast<size_t>(frames) * 2, 0);
    for (auto& [handle, sound] : m.sounds) {
        const SoundData& data = *sound.data;
        const size_t length = data.frames();
        const std::int32_t gain = sound.gain.load(std::memory_order_relaxed);
        for (Voice& voice : sound.voices) {
            if (!voice.playing) continue;
            int i = 0;
            while (i < frames) {
                if (voice.position >= length) {
                    if (!voice.loop || length == 0) break;
                    voice.position = 0;
                }
                size_t available = length - voice.position;
                const std::int16_t* frame = nullptr;
                if (!data.streamed()) {
                    frame = data.samples.data() + voice.position * 2;
                } else {
                    frame = voice.stream ? voice.stream->at(voice.position, &available) : nullptr;
                    // A file that ends early (damaged) ends the sound there.
                    if (frame == nullptr) {
                        voice.position = length;
                        break;
                    }
                    available = std::min(available, length - voice.position);
                }
                const int n = static_cast<int>(std::min<size_t>(available, static_cast<size_t>(frames - i)));
                for (int k = 0; k < n; ++k, ++i, frame += 2) {
                    sum[i * 2] += (frame[0] * gain) >> 15;
                    sum[i * 2 + 1] += (frame[1] * gain) >> 15;
                }
                voice.position += static_cast<size_t>(n);
            }
            // A sound played once ends as soon as its last frame has been mixed.
            if (voice.position >= length && (!voice.loop || length == 0)) {
                voice.playing = false;
                voice.stream.reset();
            }
        }
    }
    const std::int32_t master = m.masterGain;
    for (size_t i = 0; i < sum.size(); ++i) {
        const std::int64_t value = master == (1 << 15) ? sum[i] : (std::int64_t{sum[i]} * master) >> 15;
        out[i] = static_cast<std::int16_t>(std::clamp<std::int64_t>(value, -32768, 32767));
    }
}

namespace {

// The player's volume in percent as a gain: (percent / 100)^2, so that each step down sounds about as much
// quieter as the one before; full at 100 and silent at 0.
std::int32_t MasterGainFor(bool muted, int percent) {
    if (muted || percent <= 0) return 0;
    if (percent >= 100) return 1 << 15;
    return static_cast<std::int32_t>(std::lround(percent * percent / 10000.0 * 32768.0));
}

// Takes the sound in the one-shot slot out of the table (under the lock); the caller lets it go, and so
// closes its file, after releasing the lock.
std::unordered_map<int, Sound>::node_type RemoveOneShot() {
    Mixer& m = M();
    std::unordered_map<int, Sound>::node_type removed;
    if (m.oneShot != -1) removed = m.sounds.extract(m.oneShot);
    m.oneShot = -1;
    return removed;
}

}  // namespace

}  // namespace platform_detail

using namespace platform_detail;

namespace {

// Sounds decoded ahead of their load by a thread of their own, held until they are loaded.
struct SoundsAhead {
    std::mutex mutex;
    std::vector<std::shared_ptr<const SoundData>> held;
    std::thread worker;
    SoundsAhead() { M(); }  // made after the mixer, so that it goes (and joins its thread) first
    ~SoundsAhead() {
        if (worker.joinable()) worker.join();
    }
};

SoundsAhead& Ahead() {
    static SoundsAhead ahead;
    return ahead;
}

// Lets go of a sound decoded ahead once a load holds it.
void TakeFromAhead(const std::shared_ptr<const SoundData>& data) {
    SoundsAhead& a = Ahead();
    std::lock_guard lock(a.mutex);
    a.held.erase(std::remove(a.held.begin(), a.held.end(), data), a.held.end());
}

}  // namespace

void LoadSoundsAhead(const std::vector<std::string>& paths) {
#ifdef __EMSCRIPTEN__
    (void)paths;  // one thread: the sounds are decoded when they are loaded
#else
    SoundsAhead& a = Ahead();
    if (a.worker.joinable()) a.worker.join();
    {
        std::lock_guard lock(a.mutex);
        a.held.clear();
    }
    a.worker = std::thread([paths, &a] {
        for (const std::string& path : paths) {
            if (auto data = DecodeShared(path)) {
                std::lock_guard lock(a.mutex);
                a.held.push_back(std::move(data));
            }
        }
    });
#endif
}

void ForgetSoundsAhead() {
    SoundsAhead& a = Ahead();
    if (a.worker.joinable()) a.worker.join();
    std::lock_guard lock(a.mutex);
    a.held.clear();
}

int LoadSound(const char* path, int buffers) {
    if (path == nullptr) return -1;
    auto data = DecodeShared(path);
    if (!data) return -1;
    TakeFromAhead(data);
    return AddSound(std::move(data), path, buffers);
}

int StartSound(int sound, int playType, bool fromStart) {
    Sound* found = Find(sound);
    if (found == nullptr) return -1;
    std::unique_ptr<Stream> stream = OpenStream(*found->data);
    {
        std::lock_guard lock(M().mutex);
        StartVoice(*found, playType == kPlayLoop, fromStart, stream);
    }
    return 0;  // `stream` now holds the decoder a reused voice had, or the unused new one: closed here
}

int HaltSound(int sound) {
    Sound* found = Find(sound);
    if (found == nullptr) return -1;
    std::vector<std::unique_ptr<Stream>> closing;  // closed after the lock is released
    std::lock_guard lock(M().mutex);
    const Voice* latest = nullptr;
    for (Voice& voice : found->voices) {
        if (voice.playing && (latest == nullptr || voice.started > latest->started)) latest = &voice;
    }
    if (latest != nullptr) found->resumeAt = latest->position;
    for (Voice& voice : found->voices) {
        voice.playing = false;
        if (voice.stream) closing.push_back(std::move(voice.stream));
    }
    return 0;
}

int SetSoundVolume(int volume, int sound) {
    Sound* found = Find(sound);
    if (found == nullptr) return -1;
    found->volume.store(std::clamp(volume, 0, 255), std::memory_order_relaxed);
    found->gain.store(GainFor(volume), std::memory_order_relaxed);
    return 0;
}

int PlaySoundFromFile(const char* path, int playType) {
    Mixer& m = M();
    {
        // Starting a file always ends the one started before, also when the new file cannot be played.
        std::unordered_map<int, Sound>::node_type removed;
        std::lock_guard lock(m.mutex);
        removed = RemoveOneShot();
    }
    if (path == nullptr) return -1;
    auto data = DecodeShared(path);
    if (!data) return -1;
    int handle = AddSound(data, path, 1);
    std::unique_ptr<Stream> stream = OpenStream(*data);
    std::lock_guard lock(m.mutex);
    m.recentOneShots.push_back(std::move(data));
    if (m.recentOneShots.size() > 8) m.recentOneShots.pop_front();
    m.oneShot = handle;
    StartVoice(m.sounds.at(handle), playType == kPlayLoop, true, stream);
    return 0;
}

void SetMasterMute(bool muted) {
    std::lock_guard lock(M().mutex);
    M().muted = muted;
    M().masterGain = MasterGainFor(M().muted, M().volume);
}

bool MasterMuted() {
    std::lock_guard lock(M().mutex);
    return M().muted;
}

void SetMasterVolume(int percent) {
    std::lock_guard lock(M().mutex);
    M().volume = std::clamp(percent, 0, 100);
    M().masterGain = MasterGainFor(M().muted, M().volume);
}

int MasterVolume() {
    std::lock_guard lock(M().mutex);
    return M().volume;
}

void DeleteAllSounds() {
    Mixer& m = M();
    std::unordered_map<int, Sound> removed;  // closed after the lock is released
    std::lock_guard lock(m.mutex);
    removed.swap(m.sounds);
    m.oneShot = -1;
    m.recentOneShots.clear();
}

std::vector<platform_testing::PlayingSound> platform_testing::PlayingSounds() {
    std::vector<PlayingSound> playing;
    std::lock_guard lock(M().mutex);
    for (const auto& [handle, sound] : M().sounds) {
        for (const Voice& voice : sound.voices) {
            if (voice.playing) playing.push_back({handle, sound.path, sound.volume.load(), voice.loop});
        }
    }
    return playing;
}

bool platform_testing::IsPlaying(const std::string& pathSuffix) {
    for (const PlayingSound& sound : PlayingSounds()) {
        if (sound.path.size() >= pathSuffix.size() &&
            sound.path.compare(sound.path.size() - pathSuffix.size(), pathSuffix.size(), pathSuffix) == 0) {
            return true;
        }
    }
    return false;
}

void platform_testing::MixAudio(std::int16_t* out, int frames) {
    if (out == nullptr || frames <= 0) return;
    Mix(out, frames);
}

int platform_testing::MixRate() {
    return kMixRate;
}

std::uint64_t platform_testing::SoundBytesRead() {
    return bytesRead.load(std::memory_order_relaxed);
}

int platform_testing::LiveSounds() {
    std::lock_guard lock(M().mutex);
    return static_cast<int>(M().sounds.size());
}
