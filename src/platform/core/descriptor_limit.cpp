#include "platform/core/descriptor_limit.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>

#include <cstdlib>

#include <algorithm>
#include <limits>

namespace plat {

void MakeRoomForDescriptors(uint64_t wanted) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return;
    const rlim_t raised =
        limit.rlim_max == RLIM_INFINITY ? wanted : std::min<rlim_t>(wanted, limit.rlim_max);
    if (raised <= limit.rlim_cur) return;
    limit.rlim_cur = raised;
    ::setrlimit(RLIMIT_NOFILE, &limit);
}

uint64_t DescriptorsOpenBeyondStandard() {
    uint64_t count = 0;
    if (DIR* dir = ::opendir("/proc/self/fd")) {
        const int own = ::dirfd(dir);
        while (const dirent* entry = ::readdir(dir)) {
            char* end = nullptr;
            const long fd = std::strtol(entry->d_name, &end, 10);
            if (end != entry->d_name && *end == '\0' && fd > 2 && fd != own) ++count;
        }
        ::closedir(dir);
        return count;
    }
    // No descriptor left to read the list with (or no /proc): every one up to the limit is
    // asked, which is few when none is left.
    const uint64_t limit = std::min<uint64_t>(OpenFileLimit(), 1 << 16);
    for (uint64_t fd = 3; fd < limit; ++fd)
        if (::fcntl(static_cast<int>(fd), F_GETFD) != -1) ++count;
    return count;
}

uint64_t OpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<uint64_t>::max();
    return limit.rlim_cur;
}

}  // namespace plat
