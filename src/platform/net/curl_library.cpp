/*
 * Loads libcurl at run time and collects its entry points in one table, which Curl hands out. Load
 * succeeds as a whole or not at all, so a caller with a table need not check its entries.
 */
#include "platform/net/curl_library.h"

#include <dlfcn.h>

#include <optional>

namespace plat {
namespace {

// F is deduced from the variable passed in, so each symbol gets the type of libcurl's own
// declaration.
template <class F>
bool Find(void* library, const char* name, F& entry) {
    entry = reinterpret_cast<F>(::dlsym(library, name));
    return entry != nullptr;
}

std::optional<CurlLibrary> Load() {
    // The library stays loaded for the rest of the process.
    void* so = ::dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!so) return std::nullopt;
    CurlLibrary c{};
    decltype(&curl_global_init) globalInit = nullptr;
    // The chain stops at the first name missing: a library without curl_url, for instance, is
    // refused even if the rest is there.
    bool found = Find(so, "curl_global_init", globalInit) &&
                 Find(so, "curl_easy_init", c.easy_init) &&
                 Find(so, "curl_easy_setopt", c.easy_setopt) &&
                 Find(so, "curl_easy_getinfo", c.easy_getinfo) &&
                 Find(so, "curl_easy_cleanup", c.easy_cleanup) &&
                 Find(so, "curl_easy_strerror", c.easy_strerror) &&
                 Find(so, "curl_multi_init", c.multi_init) &&
                 Find(so, "curl_multi_setopt", c.multi_setopt) &&
                 Find(so, "curl_multi_add_handle", c.multi_add_handle) &&
                 Find(so, "curl_multi_remove_handle", c.multi_remove_handle) &&
                 Find(so, "curl_multi_socket_action", c.multi_socket_action) &&
                 Find(so, "curl_multi_info_read", c.multi_info_read) &&
                 Find(so, "curl_multi_cleanup", c.multi_cleanup) && Find(so, "curl_url", c.url) &&
                 Find(so, "curl_url_set", c.url_set) && Find(so, "curl_url_get", c.url_get) &&
                 Find(so, "curl_url_cleanup", c.url_cleanup) && Find(so, "curl_free", c.free);
    // The global set-up has to succeed before other libcurl calls, so it runs here, before the
    // table is given out.
    if (!found || globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) return std::nullopt;
    return c;
}

}  // namespace

const CurlLibrary* Curl() {
    // Initialised once, even with several threads calling; a failed load is remembered and not
    // tried again.
    static const std::optional<CurlLibrary> library = Load();
    return library ? &*library : nullptr;
}

}  // namespace plat
