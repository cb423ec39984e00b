/*
 * Finds the running executable's folder by reading the /proc/self/exe link and keeping its text
 * before the last '/'.
 */
#include "io/program_folder.h"

#include <unistd.h>

#include <climits>

std::string running_program_folder() {
    char self[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) return {};
    const std::string path(self, size_t(n));
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}
