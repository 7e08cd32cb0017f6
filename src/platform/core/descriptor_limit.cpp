#include "platform/core/descriptor_limit.h"

#include <sys/resource.h>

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

uint64_t OpenFileLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return std::numeric_limits<uint64_t>::max();
    return limit.rlim_cur;
}

}  // namespace plat
