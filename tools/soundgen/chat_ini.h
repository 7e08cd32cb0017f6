#pragma once
// The client's chat.ini, made from the list of quick phrases: the same sections and keys, in the
// GBK code page the client reads its ini files in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace soundgen {

// The phrase list's text (UTF-8) as chat.ini: its comment lines replaced by one line saying
// where the file comes from, everything else converted to GBK line by line. nullopt when a
// character has no GBK code.
std::optional<std::vector<uint8_t>> ChatIniBytes(const std::string& utf8);

}  // namespace soundgen
