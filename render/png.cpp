// PNG reading and writing with libpng's simplified interface.
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>

#include "base/paths.h"
#include "render/picture.h"
#include "render/prefetch.h"
#include "render/testing.h"

static_assert(std::endian::native == std::endian::little, "pixels are stored as little-endian 0xAARRGGBB");

namespace platform_detail {

namespace {

std::shared_ptr<Picture> DecodePngBytes(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    // BGRA bytes in memory are 0xAARRGGBB words on a little-endian machine; straight (not premultiplied)
    // alpha.
    image.format = PNG_FORMAT_BGRA;
    // The size comes from the header alone: anything larger than the game can show is refused before a
    // single pixel is allocated.
    if (image.width == 0 || image.height == 0 || image.width > kMaxPictureSide ||
        image.height > kMaxPictureSide ||
        static_cast<std::uint64_t>(image.width) * image.height > kMaxPicturePixels) {
        png_image_free(&image);
        return nullptr;
    }
    auto picture =
        std::make_shared<Picture>(static_cast<int>(image.width), static_cast<int>(image.height), true, 0u);
    if (!png_image_finish_read(&image, nullptr, picture->pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    picture->changed();
    return picture;
}

}  // namespace

std::shared_ptr<Picture> DecodePng(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxPictureFileBytes)) return nullptr;
    return DecodePngBytes(bytes);
}

namespace {

std::uint32_t BigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// Everything the row decoder changes lives here, on the heap, so that libpng's error jump leaves nothing in
// registers that the cleanup needs.
struct RowDecode {
    const std::string* bytes = nullptr;
    size_t offset = 0;
    std::vector<std::uint32_t> row;
    // The non-empty part of each row, one after another, and where each row's part starts and lies.
    std::vector<std::uint32_t> kept;
    std::vector<std::size_t> keptStart;
    std::vector<int> first;
    std::vector<int> last;  // one past; equal to first for an empty row
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* state = static_cast<RowDecode*>(png_get_io_ptr(png));
    if (n > state->bytes->size() - state->offset) png_error(png, "truncated");
    std::memcpy(out, state->bytes->data() + state->offset, n);
    state->offset += n;
}

void SilentWarning(png_structp, png_const_charp) {}

// Decodes a plain 8-bit RGBA file (sRGB or unmarked, without interlacing) row by row, keeping of each row
// only its non-empty part. Returns null (and sets *plain to false) for any other kind of file.
std::shared_ptr<Picture> DecodePlainRgbaCropped(const std::string& bytes, bool* plain) {
    *plain = false;
    auto state = std::make_unique<RowDecode>();
    state->bytes = &bytes;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, SilentWarning);
    if (png == nullptr) return nullptr;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return nullptr;
    }
    std::shared_ptr<Picture> picture;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    png_set_read_fn(png, state.get(), ReadFromMemory);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const bool colourManaged =
        png_get_valid(png, info, PNG_INFO_gAMA | PNG_INFO_iCCP | PNG_INFO_cHRM | PNG_INFO_sBIT) != 0;
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_RGBA || png_get_bit_depth(png, info) != 8 ||
        png_get_interlace_type(png, info) != PNG_INTERLACE_NONE || colourManaged || width == 0 ||
        height == 0 || width > kMaxPictureSide || height > kMaxPictureSide ||
        static_cast<std::uint64_t>(width) * height > kMaxPicturePixels) {
        png_destroy_read_struct(&png, &info, nullptr);
        return nullptr;
    }
    *plain = true;
    png_set_bgr(png);  // BGRA bytes are 0xAARRGGBB words on a little-endian machine
    png_read_update_info(png, info);
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    state->row.resize(width);
    state->keptStart.resize(height);
    state->first.resize(height);
    state->last.resize(height);
    for (int y = 0; y < h; ++y) {
        png_read_row(png, reinterpret_cast<png_bytep>(state->row.data()), nullptr);
        const std::uint32_t* p = state->row.data();
        int first = 0;
        while (first < w && p[first] == 0) ++first;
        int last = w;
        while (last > first && p[last - 1] == 0) --last;
        state->first[y] = first;
        state->last[y] = last;
        state->keptStart[y] = state->kept.size();
        state->kept.insert(state->kept.end(), p + first, p + last);
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);

    int left = w, right = 0, top = h, bottom = 0;
    for (int y = 0; y < h; ++y) {
        if (state->first[y] == state->last[y]) continue;
        left = std::min(left, state->first[y]);
        right = std::max(right, state->last[y]);
        top = std::min(top, y);
        bottom = y + 1;
    }
    picture = std::make_shared<Picture>();
    picture->width = w;
    picture->height = h;
    if (top < bottom) {
        picture->cropX = left;
        picture->cropY = top;
        picture->cropWidth = right - left;
        picture->cropHeight = bottom - top;
        picture->pixels.assign(static_cast<size_t>(picture->cropWidth) * picture->cropHeight, 0u);
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* from = state->kept.data() + state->keptStart[y];
            std::copy(from, from + (state->last[y] - state->first[y]),
                      picture->row(y - top) + (state->first[y] - left));
        }
    }
    picture->changed();
    return picture;
}

struct SharedFiles {
    std::mutex mutex;
    std::map<std::string, std::weak_ptr<PictureSource>> live;
    std::atomic<long> opened{0};  // picture files opened for their size
};

SharedFiles& Files() {
    static SharedFiles files;
    return files;
}

}  // namespace

std::shared_ptr<Picture> DecodePngCropped(const std::string& path) {
    std::string bytes;
    if (!ReadWholeFile(path, bytes, kMaxPictureFileBytes)) return nullptr;
    bool plain = false;
    auto picture = DecodePlainRgbaCropped(bytes, &plain);
    if (plain) return picture;
    // Any other kind of file goes through libpng's full conversion of the same bytes, then is cropped.
    picture = DecodePngBytes(bytes);
    if (picture) Crop(*picture);
    return picture;
}

namespace {

// Reads a file in pieces through a small buffer, so that checking a whole file never holds it in memory.
class Reader {
  public:
    explicit Reader(int fd) : fd_(fd) {}
    ~Reader() { ::close(fd_); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;

    // Exactly n bytes into out, or false at the end of the file or on an error.
    bool read(unsigned char* out, size_t n) {
        while (n > 0) {
            if (at_ == end_ && !fill()) return false;
            const size_t take = std::min(n, end_ - at_);
            std::memcpy(out, buffer_ + at_, take);
            at_ += take;
            out += take;
            n -= take;
        }
        return true;
    }
    // Feeds n bytes to the running CRC without keeping them.
    bool crc(size_t n, unsigned long* sum) {
        while (n > 0) {
            if (at_ == end_ && !fill()) return false;
            const size_t take = std::min(n, end_ - at_);
            *sum = crc32(*sum, buffer_ + at_, static_cast<uInt>(take));
            at_ += take;
            n -= take;
        }
        return true;
    }

  private:
    bool fill() {
        for (;;) {
            const ssize_t n = ::read(fd_, buffer_, sizeof buffer_);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return false;
            at_ = 0;
            end_ = static_cast<size_t>(n);
            return true;
        }
    }

    int fd_;
    unsigned char buffer_[65536];
    size_t at_ = 0;
    size_t end_ = 0;
};

}  // namespace

bool ReadPngSize(const std::string& path, int* width, int* height) {
    std::uint64_t size = 0;
    const int fd = OpenDataFile(path, kMaxPictureFileBytes, &size);
    if (fd < 0) return false;
    auto reader = std::make_unique<Reader>(fd);
    static const unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    unsigned char head[8];
    if (size < 8 + 25 || !reader->read(head, 8) || std::memcmp(head, kSignature, 8) != 0) return false;
    std::uint64_t at = 8;
    bool header = false;
    // Every chunk up to IEND is checked against its CRC, so that a damaged file fails here, at its load.
    while (size - at >= 12) {
        unsigned char chunk[8 + 13];
        if (!reader->read(chunk, 8)) return false;
        const std::uint32_t length = BigEndian32(chunk);
        if (length > size - at - 12) return false;
        const unsigned char* type = chunk + 4;
        unsigned long crc = crc32(crc32(0L, nullptr, 0), type, 4);
        if (!header) {
            if (std::memcmp(type, "IHDR", 4) != 0 || length != 13 || !reader->read(chunk + 8, 13))
                return false;
            crc = crc32(crc, chunk + 8, 13);
        } else if (!reader->crc(length, &crc)) {
            return false;
        }
        unsigned char stored[4];
        if (!reader->read(stored, 4) || crc != BigEndian32(stored)) return false;
        if (!header) {
            const std::uint32_t w = BigEndian32(chunk + 8);
            const std::uint32_t h = BigEndian32(chunk + 12);
            // The size comes from the header alone: anything larger than the game can show is refused before
            // a single pixel is allocated.
            if (w == 0 || h == 0 || w > kMaxPictureSide || h > kMaxPictureSide ||
                static_cast<std::uint64_t>(w) * h > kMaxPicturePixels) {
                return false;
            }
            *width = static_cast<int>(w);
            *height = static_cast<int>(h);
            header = true;
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            return true;
        }
        at += 12 + static_cast<std::uint64_t>(length);
    }
    return false;
}

std::shared_ptr<PictureSource> OpenPngShared(const std::string& path) {
    SharedFiles& files = Files();
    const std::string key = ResolvePath(path);
    // Shared by the file's absolute name: the same relative name in another working directory is another
    // file, even while a background decoder still holds the first one.
    std::error_code error;
    std::string shared = std::filesystem::absolute(key, error).lexically_normal().string();
    if (error) shared = key;
    {
        std::lock_guard lock(files.mutex);
        if (auto it = files.live.find(shared); it != files.live.end()) {
            if (auto source = it->second.lock()) return source;
            files.live.erase(it);
        }
    }
    int width = 0, height = 0;
    files.opened.fetch_add(1, std::memory_order_relaxed);
    if (!ReadPngSize(key, &width, &height)) {
        ReportLoadFailure("picture", key);
        return nullptr;
    }
    // Decoded later, maybe from another working directory: by its absolute name.
    auto source = std::make_shared<PictureSource>(shared, width, height);
    {
        std::lock_guard lock(files.mutex);
        // Forget entries whose pictures are gone, so the table does not grow with every file ever loaded.
        for (auto it = files.live.begin(); it != files.live.end();) {
            it = it->second.expired() ? files.live.erase(it) : std::next(it);
        }
        files.live[shared] = source;
    }
    Prefetch(source);
    return source;
}

void ForgetShared(const std::vector<const PictureSource*>& sources) {
    if (sources.empty()) return;
    SharedFiles& files = Files();
    std::lock_guard lock(files.mutex);
    for (auto it = files.live.begin(); it != files.live.end();) {
        const auto source = it->second.lock();
        const bool forget =
            !source || std::find(sources.begin(), sources.end(), source.get()) != sources.end();
        it = forget ? files.live.erase(it) : std::next(it);
    }
}

bool EncodePng(const std::string& path, int width, int height, const std::uint32_t* pixels) {
    if (width <= 0 || height <= 0 || pixels == nullptr) return false;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_BGRA;
    return png_image_write_to_file(&image, path.c_str(), 0, pixels, 0, nullptr) != 0;
}

}  // namespace platform_detail

long platform_testing::PictureFilesOpened() {
    return platform_detail::Files().opened.load(std::memory_order_relaxed);
}

bool platform_testing::SavePng(const char* path, int width, int height, const std::uint32_t* pixels) {
    if (path == nullptr) return false;
    return platform_detail::EncodePng(path, width, height, pixels);
}
