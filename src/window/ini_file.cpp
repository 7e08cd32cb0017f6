#include "window/ini_file.h"

#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace {

constexpr size_t kValueBuffer = 1024;

// A value as GetIniKey gives it: trimmed, without NUL characters.
std::string Cleaned(const std::string& value) {
    std::string out;
    for (char ch : plat::Trim(value)) {
        if (ch != '\0') out += ch;
    }
    return out;
}

}  // namespace

std::string IniSection::Get(const std::string& strKey) const {
    auto at = values_.find(plat::FoldCase(strKey));
    return at == values_.end() ? std::string() : at->second;
}

void classIniFile::WriteIniKey(const std::string& strSection, const std::string& strKey,
                               const std::string& strValue) const {
    plat::WritePrivateProfileString(strSection, strKey, strValue, path_);
}

std::string classIniFile::GetIniKey(const std::string& strSection,
                                    const std::string& strKey) const {
    return Cleaned(plat::GetPrivateProfileString(strSection, strKey, "", path_, kValueBuffer));
}

void classIniFile::WriteIniSection(
    const std::string& strSection,
    const std::vector<std::pair<std::string, std::string>>& keys) const {
    plat::WritePrivateProfileKeys(strSection, keys, path_);
}

IniSection classIniFile::GetIniSection(const std::string& strSection) const {
    IniSection section;
    for (const auto& [key, value] : plat::GetPrivateProfileSection(strSection, path_, kValueBuffer))
        section.values_.emplace(plat::FoldCase(key), Cleaned(value));
    return section;
}
