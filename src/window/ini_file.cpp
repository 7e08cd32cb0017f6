#include "window/ini_file.h"

#include "platform/profile.h"
#include "platform/text.h"

void classIniFile::WriteIniKey(const std::string& strSection, const std::string& strKey,
                               const std::string& strValue) const {
    plat::WritePrivateProfileString(strSection, strKey, strValue, path_);
}

std::string classIniFile::GetIniKey(const std::string& strSection,
                                    const std::string& strKey) const {
    std::string value = plat::GetPrivateProfileString(strSection, strKey, "", path_, 1024);
    std::string out;
    for (char ch : plat::Trim(value)) {
        if (ch != '\0') out += ch;
    }
    return out;
}
