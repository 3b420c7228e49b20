// The few POSIX file calls the save, the settings and the old-save copy make, on Windows: UTF-8 paths through
// the wide APIs, binary files never inherited, rename replacing its target as POSIX's does, and the folder
// lock as a folder opened without sharing. Included before the source files that use them.
#pragma once

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>
#ifdef __cplusplus
// These undefine the C library's names when first included: first, so that the names below stay.
#include <cstdio>
#include <cstdlib>
#endif

#ifndef S_IFLNK
#define S_IFLNK 0120000
#endif
#ifndef S_ISLNK
#define S_ISLNK(mode) (((mode)&S_IFMT) == S_IFLNK)
#endif

// What the save code reads of a file's status, filled from the file's own information: its volume and file
// index stand for the device and inode, its last write time in nanoseconds.
struct mirelunde_stat {
    dev_t st_dev;
    ino_t st_ino;  // 16 bits here: the low bits of the file index
    unsigned st_mode;
    unsigned st_nlink;
    unsigned st_uid;
    off_t st_size;
    struct timespec st_mtim;
};

#ifdef __cplusplus
extern "C" {
#endif

int mirelunde_stat(const char* path, struct mirelunde_stat* st);
int mirelunde_lstat(const char* path, struct mirelunde_stat* st);
int mirelunde_fstat(int fd, struct mirelunde_stat* st);
int mirelunde_open(const char* path, int flags, ...);
int mirelunde_rename(const char* from, const char* to);
int mirelunde_renameat2(int, const char* from, int, const char* to, unsigned flags);
int mirelunde_link(const char* from, const char* to);
int mirelunde_flock(int fd, int operation);
int mirelunde_mkstemp(char* pattern);

#ifdef __cplusplus
}
namespace std {
using ::mirelunde_rename;
}
#endif

#define O_NONBLOCK 0
#define O_CLOEXEC 0
#define O_NOCTTY 0
#define O_NOFOLLOW 0
#define O_DIRECTORY 0x40000000
#define AT_FDCWD (-100)
#define RENAME_NOREPLACE 1u
#define LOCK_SH 1
#define LOCK_EX 2
#define LOCK_NB 4
#define LOCK_UN 8

#define open mirelunde_open
#define rename mirelunde_rename
#define renameat2 mirelunde_renameat2
#define link mirelunde_link
#define stat mirelunde_stat
#define lstat mirelunde_lstat
#define fstat mirelunde_fstat
#define flock mirelunde_flock
#define mkstemp mirelunde_mkstemp
#define fsync _commit
// Windows files have no POSIX owner or mode: every file in the player's folders is the player's.
static inline int mirelunde_fchmod(int, int) {
    return 0;
}
static inline unsigned mirelunde_geteuid(void) {
    return 0;
}
#define fchmod mirelunde_fchmod
#define geteuid mirelunde_geteuid
