#include "file.hpp"
#include <climits>
#include <sys/stat.h>

namespace pelkin {

// A name that cannot be looked up is left to raylib, which fails to open it and says so.
bool readable_by_raylib(const char* path) {
    struct stat info;
    if (stat(path, &info) != 0) return true;
    return S_ISREG(info.st_mode) && info.st_size <= INT_MAX;
}

bool writable_by_raylib(const char* path) {
    struct stat info;
    return stat(path, &info) != 0 || S_ISREG(info.st_mode);
}

}  // namespace pelkin
