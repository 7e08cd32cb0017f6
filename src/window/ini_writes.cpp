#include "window/ini_writes.h"

#include <algorithm>

#include "client/client.h"
#include "platform/core/app.h"
#include "platform/core/text.h"
#include "window/state.h"

namespace {

// About what a kept section takes in its file.
size_t FileBytes(const UnsavedIniSection& kept) {
    size_t bytes = kept.section.size() + 4;
    for (const auto& [key, value] : kept.keys)
        bytes += key.size() + value.size() + 3;
    return bytes;
}

// Writes the sections kept for the file at path in order, up to the first that fails.
bool SaveKept(Client& c, const std::string& path) {
    std::vector<UnsavedIniSection>& kept = c.win.UnsavedIniSections;
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->file.INIFileName() != path) {
            ++it;
            continue;
        }
        if (!it->file.WriteIniSection(it->section, it->keys)) return false;
        it = kept.erase(it);
    }
    return true;
}

// Gives up the oldest sections kept for the file while more waits than the file may hold.
void Bound(Client& c, const classIniFile& ini) {
    std::vector<UnsavedIniSection>& kept = c.win.UnsavedIniSections;
    auto ofFile = [&](const UnsavedIniSection& k) {
        return k.file.INIFileName() == ini.INIFileName();
    };
    size_t waiting = 0;
    for (const UnsavedIniSection& k : kept)
        if (ofFile(k)) waiting += FileBytes(k);
    while (waiting > ini.LargestFile()) {
        auto oldest = std::find_if(kept.begin(), kept.end(), ofFile);
        if (oldest == kept.end()) break;
        c.app.Trace("ini section given up, more waits unwritten than the file may hold: [" +
                    oldest->section + "] " + ini.INIFileName());
        waiting -= FileBytes(*oldest);
        kept.erase(oldest);
    }
}

}  // namespace

void KeepIniSection(Client& c, const classIniFile& ini, const std::string& section,
                    const IniKeys& keys) {
    std::vector<UnsavedIniSection>& kept = c.win.UnsavedIniSections;
    auto same = std::find_if(kept.begin(), kept.end(), [&](const UnsavedIniSection& k) {
        return k.file.INIFileName() == ini.INIFileName() && plat::EqualsNoCase(k.section, section);
    });
    if (same == kept.end()) {
        kept.push_back({ini, section, keys});
    } else {
        // The later value of a key is the one the file gets, as a write of both would leave it.
        for (const auto& [key, value] : keys) {
            auto at = std::find_if(same->keys.begin(), same->keys.end(),
                                   [&](const auto& k) { return plat::EqualsNoCase(k.first, key); });
            if (at != same->keys.end()) {
                at->second = value;
            } else {
                same->keys.emplace_back(key, value);
            }
        }
    }
    Bound(c, ini);
}

bool SaveIniSection(Client& c, const classIniFile& ini, const std::string& section,
                    const IniKeys& keys) {
    KeepIniSection(c, ini, section, keys);
    return SaveKept(c, ini.INIFileName());
}

void SaveKeptIniSections(Client& c) {
    std::vector<std::string> files;
    for (const UnsavedIniSection& k : c.win.UnsavedIniSections)
        if (std::find(files.begin(), files.end(), k.file.INIFileName()) == files.end())
            files.push_back(k.file.INIFileName());
    for (const std::string& path : files)
        SaveKept(c, path);
}

void ForgetKeptIniSections(Client& c, const std::string& path) {
    std::erase_if(c.win.UnsavedIniSections,
                  [&](const UnsavedIniSection& k) { return k.file.INIFileName() == path; });
}
