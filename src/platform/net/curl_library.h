#pragma once
// libcurl, loaded when the program first downloads something or looks a name up. The library
// and the two dozen it brings along (TLS, Kerberos, LDAP, ...) take some 6 MB of a process: a
// table whose server is given by its address and sends no page never maps them. When the library
// cannot be loaded, every download and look-up fails as an unreachable one does.
#include <curl/curl.h>

namespace plat {

// The entry points the platform uses, as loaded.
struct CurlLibrary {
    decltype(&curl_easy_init) easy_init;
    decltype(&curl_easy_setopt) easy_setopt;
    decltype(&curl_easy_getinfo) easy_getinfo;
    decltype(&curl_easy_cleanup) easy_cleanup;
    decltype(&curl_easy_strerror) easy_strerror;
    decltype(&curl_multi_init) multi_init;
    decltype(&curl_multi_setopt) multi_setopt;
    decltype(&curl_multi_add_handle) multi_add_handle;
    decltype(&curl_multi_remove_handle) multi_remove_handle;
    decltype(&curl_multi_socket_action) multi_socket_action;
    decltype(&curl_multi_info_read) multi_info_read;
    decltype(&curl_multi_cleanup) multi_cleanup;
    decltype(&curl_url) url;
    decltype(&curl_url_set) url_set;
    decltype(&curl_url_get) url_get;
    decltype(&curl_url_cleanup) url_cleanup;
    decltype(&curl_free) free;
};

// Loads and sets up libcurl on the first call; nullptr when it cannot be loaded.
const CurlLibrary* Curl();

}  // namespace plat
