#include "stage/save_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "base/paths.h"
#include "story/inventory.h"
#include "world/content.h"
#include "world/world.h"

namespace save_file {
namespace {

void PutInt(std::vector<unsigned char>& out, std::int32_t value) {
    const auto u = static_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<unsigned char>(u >> shift));
}

std::int32_t GetInt(const unsigned char* in) {
    std::uint32_t u = 0;
    for (int i = 3; i >= 0; --i) u = (u << 8) | in[i];
    return static_cast<std::int32_t>(u);
}

std::size_t RecordSize(const World& world, const Inventory& inventory) {
    return kSceneNameSize + 8 * world.objects().size() + 4 * inventory.items.size();
}

Result Failed(const std::string& what, int error) {
    return {false, what + ": " + std::strerror(error)};
}

Result Failed(const std::string& what) {
    return {false, what};
}

// Creates a temporary file of its own beside the save, under a name no other process uses at the same time
// (the process id and a random part), new (O_EXCL), so that nothing in its place (a link, another game's
// unfinished save) is ever written through or removed. Private to the player (0600 less the umask). Returns
// the descriptor, or -1 with errno set.
int CreateTemporary(const std::string& path, std::string& temporary) {
    constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY;
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<std::uint64_t>(::getpid())};
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix;
        for (std::uint64_t bits = random(), i = 0; i < 8; ++i, bits /= 36) suffix += kLetters[bits % 36];
        temporary = path + kTemporaryInfix + std::to_string(::getpid()) + "-" + suffix;
        const int fd = ::open(temporary.c_str(), kFlags, 0600);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// Makes the rename itself durable; some file systems refuse to sync a directory, which costs nothing but
// that.
void SyncFolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool IsSceneName(const std::string& name) {
    const auto& names = SceneNames();
    return std::any_of(names.begin(), names.end(), [&](const char* scene) { return name == scene; });
}

}  // namespace

std::vector<unsigned char> Serialise(const World& world, const Inventory& inventory) {
    std::vector<unsigned char> out(kSceneNameSize, 0);
    // The name keeps at most 255 bytes so that the field always ends with a zero byte.
    std::memcpy(out.data(), world.currentScene().data(),
                std::min(world.currentScene().size(), kSceneNameSize - 1));
    for (const auto& [key, object] : world.objects()) {
        PutInt(out, object->active);
        PutInt(out, object->shown);
    }
    for (const auto& [key, item] : inventory.items) PutInt(out, item->owned);
    return out;
}

Result Write(const World& world, const Inventory& inventory, const std::string& path) {
    const std::vector<unsigned char> record = Serialise(world, inventory);
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) return Failed("cannot create " + temporary, errno);
    Result result{true, {}};
    if (!WriteAll(fd, record.data(), record.size())) {
        result = Failed("cannot write " + temporary, errno);
    } else if (::fsync(fd) != 0) {
        result = Failed("cannot flush " + temporary, errno);
    }
    if (::close(fd) != 0 && result.ok) result = Failed("cannot close " + temporary, errno);
    if (result.ok && std::rename(temporary.c_str(), path.c_str()) != 0) {
        result = Failed("cannot replace " + path, errno);
    }
    if (!result.ok) {
        // Only the file this save made is removed, never one another game may still be writing.
        ::unlink(temporary.c_str());
        return result;
    }
    SyncFolderOf(path);
    return result;
}

Result Restore(World& world, Inventory& inventory, const std::string& path) {
    // Without blocking: a FIFO or a device in the file's place must not hold the game.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return Failed("cannot open " + path, errno);
    struct stat status;
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return Failed("cannot examine " + path, error);
    }
    const std::size_t size = RecordSize(world, inventory);
    std::vector<unsigned char> record(size);
    std::size_t got = 0;
    if (S_ISREG(status.st_mode) && status.st_size >= static_cast<off_t>(size) &&
        status.st_size <= kMaxFileSize) {
        while (got < size) {
            const ssize_t n = ::read(fd, record.data() + got, size - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
    }
    ::close(fd);
    // Anything that is not a whole record as the game writes it restores nothing rather than half a game.
    if (!S_ISREG(status.st_mode)) return Failed(path + " is not a regular file");
    if (status.st_size < static_cast<off_t>(size) || status.st_size > kMaxFileSize) {
        return Failed(path + " has the wrong size for a save (" + std::to_string(status.st_size) + " bytes)");
    }
    if (got != size) return Failed("cannot read " + path);
    const auto* name = reinterpret_cast<const char*>(record.data());
    const std::string scene(name, strnlen(name, kSceneNameSize - 1));
    if (!IsSceneName(scene)) return Failed(path + " names no scene of the game");

    world.showScene(scene);
    const unsigned char* in = record.data() + kSceneNameSize;
    for (const auto& [key, object] : world.objects()) {
        world.setObjectState(key, GetInt(in), GetInt(in + 4));
        in += 8;
    }
    for (const auto& [key, item] : inventory.items) {
        inventory.setOwned(key, GetInt(in));
        in += 4;
    }
    return {true, {}};
}

bool IsRecord(const std::string& bytes) {
    if (bytes.size() != kRecordSize) return false;
    return IsSceneName(std::string(bytes.data(), strnlen(bytes.data(), kSceneNameSize - 1)));
}

bool IsRegularFile(const std::string& path, FileIdentity* identity) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
    if (identity != nullptr) {
        *identity = {status.st_dev, status.st_ino, status.st_size,
                     status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
    }
    return true;
}

namespace {

// Renames without replacing what is there; fails with EEXIST when something is, or with ENOSYS or EINVAL
// where the file system cannot do it (the browser's has no such rename).
int RenameNoReplace(const char* from, const char* to) {
#ifdef __EMSCRIPTEN__
    (void)from;
    (void)to;
    errno = ENOSYS;
    return -1;
#else
    return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
#endif
}

}  // namespace

Result MoveAside(const std::string& path, std::string& movedTo) {
    char date[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    std::strftime(date, sizeof date, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".bad-" + date;
    for (int n = 1; n <= 1000; ++n) {
        movedTo = n == 1 ? base : base + "-" + std::to_string(n);
        // Never over an earlier file kept aside.
        if (RenameNoReplace(path.c_str(), movedTo.c_str()) == 0) {
            SyncFolderOf(path);
            return {true, {}};
        }
        if (errno == EEXIST) continue;
        if (errno != EINVAL && errno != ENOSYS)
            return Failed("cannot rename " + path + " to " + movedTo, errno);
        // A file system without the exclusive rename: look first.
        struct stat status;
        if (::lstat(movedTo.c_str(), &status) == 0) continue;
        if (std::rename(path.c_str(), movedTo.c_str()) == 0) {
            SyncFolderOf(path);
            return {true, {}};
        }
        return Failed("cannot rename " + path + " to " + movedTo, errno);
    }
    return Failed("cannot find a free name to keep " + path);
}

int RemoveLeftoverTemporaries(const std::string& path) {
    const std::filesystem::path file(path);
    const std::string folder = file.has_parent_path() ? file.parent_path().string() : ".";
    const std::string prefix = file.filename().string() + kTemporaryInfix;
    DIR* directory = ::opendir(folder.c_str());
    if (directory == nullptr) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(directory)) {
        const std::string name = entry->d_name;
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        const std::string leftover = (std::filesystem::path(folder) / name).string();
        // Only plain files the game may have left; a link or a folder of that name is not ours.
        if (IsRegularFile(leftover, nullptr) && ::unlink(leftover.c_str()) == 0) ++removed;
    }
    ::closedir(directory);
    return removed;
}

}  // namespace save_file
