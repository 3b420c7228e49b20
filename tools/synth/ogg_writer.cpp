#include "ogg_writer.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "dsp.h"

namespace synth {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Owns the libvorbis state for one file.
class Encoder {
  public:
    Encoder(float quality, const std::string& title) {
        vorbis_info_init(&info_);
        if (vorbis_encode_init_vbr(&info_, 2, static_cast<long>(kSampleRate), quality) != 0) {
            vorbis_info_clear(&info_);
            throw std::runtime_error("the Vorbis encoder refused its settings");
        }
        vorbis_comment_init(&comment_);
        vorbis_comment_add_tag(&comment_, "TITLE", title.c_str());
        vorbis_comment_add_tag(&comment_, "ENCODER", "mirelunde synth");
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, 0x6d69726c);
    }
    ~Encoder() {
        ogg_stream_clear(&stream_);
        vorbis_block_clear(&block_);
        vorbis_dsp_clear(&dsp_);
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    void writeHeaders(std::FILE* file) {
        ogg_packet header, commentHeader, codeHeader;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &commentHeader, &codeHeader);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &commentHeader);
        ogg_stream_packetin(&stream_, &codeHeader);
        ogg_page page;
        while (ogg_stream_flush(&stream_, &page) != 0) writePage(file, page);
    }

    // An empty block marks the end of the stream.
    void writeSamples(std::FILE* file, const float* left, const float* right, int count) {
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp_, count);
            std::copy(left, left + count, buffer[0]);
            std::copy(right, right + count, buffer[1]);
        }
        vorbis_analysis_wrote(&dsp_, count);
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0) writePage(file, page);
            }
        }
        if (count == 0) {
            while (ogg_stream_flush(&stream_, &page) != 0) writePage(file, page);
        }
    }

  private:
    static void writePage(std::FILE* file, const ogg_page& page) {
        if (std::fwrite(page.header, 1, page.header_len, file) != static_cast<std::size_t>(page.header_len) ||
            std::fwrite(page.body, 1, page.body_len, file) != static_cast<std::size_t>(page.body_len))
            throw std::runtime_error("could not write the output file");
    }

    vorbis_info info_;
    vorbis_comment comment_;
    vorbis_dsp_state dsp_;
    vorbis_block block_;
    ogg_stream_state stream_;
};

}  // namespace

void writeOgg(const std::string& path, const Stereo& audio, float quality, const std::string& title) {
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error("could not open " + path + " for writing");
    Encoder encoder(quality, title);
    encoder.writeHeaders(file.get());
    constexpr std::size_t kChunk = 4096;
    for (std::size_t at = 0; at < audio.size(); at += kChunk) {
        auto count = static_cast<int>(std::min(kChunk, audio.size() - at));
        encoder.writeSamples(file.get(), audio.left.data() + at, audio.right.data() + at, count);
    }
    encoder.writeSamples(file.get(), nullptr, nullptr, 0);
    if (std::fflush(file.get()) != 0) throw std::runtime_error("could not write " + path);
}

}  // namespace synth
