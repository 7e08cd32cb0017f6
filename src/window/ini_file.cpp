/*
 * Reads and writes one private-profile file through the platform's profile calls, adding cleaned
 * values and trace lines. Each read or write first lets NoteUnusable report a file that will be
 * ignored, then makes its platform call with the same path and size limit, so report and call go
 * by one limit. A section read becomes a snapshot that later writes leave unchanged.
 */
#include "window/ini_file.h"

#include "platform/core/app.h"
#include "platform/core/profile.h"
#include "platform/core/text.h"

namespace {

// Both reads pass this, so a value meets the same limit alone or with its section.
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
    // GetIniSection folds keys the same way when storing them; without that, "VIDEO" would miss
    // "Video".
    auto at = values_.find(plat::FoldCase(strKey));
    return at == values_.end() ? std::string() : at->second;
}

void classIniFile::NoteUnusable() const {
    // The examination serves the trace line alone, so without a trace it is skipped.
    if (!trace_) return;
    switch (plat::ExamineProfileFile({path_, largest_})) {
        case plat::ProfileFileState::TooLarge:
            trace_("ini file larger than " + std::to_string(largest_) +
                   " bytes, taken as absent: " + path_);
            break;
        case plat::ProfileFileState::NotRegular:
            trace_("ini file is no regular file, taken as absent: " + path_);
            break;
        default:
            break;
    }
}

bool classIniFile::NoteWritten(const plat::FileWritten& written) const {
    if (!written && trace_) trace_("ini file not written, " + written.Reason() + ": " + path_);
    return static_cast<bool>(written);
}

bool classIniFile::WriteIniKey(const std::string& strSection, const std::string& strKey,
                               const std::string& strValue) const {
    NoteUnusable();
    return NoteWritten(
        plat::WritePrivateProfileString(strSection, strKey, strValue, {path_, largest_}));
}

std::string classIniFile::GetIniKey(const std::string& strSection,
                                    const std::string& strKey) const {
    NoteUnusable();
    return Cleaned(
        plat::GetPrivateProfileString(strSection, strKey, "", {path_, largest_}, kValueBuffer));
}

bool classIniFile::WriteIniSection(
    const std::string& strSection,
    const std::vector<std::pair<std::string, std::string>>& keys) const {
    NoteUnusable();
    return NoteWritten(plat::WritePrivateProfileKeys(strSection, keys, {path_, largest_}));
}

IniSection classIniFile::GetIniSection(const std::string& strSection) const {
    NoteUnusable();
    IniSection section;
    // emplace keeps the first of two keys that fold alike: after "a=1" and "A=2", Get("a") gives
    // "1".
    for (const auto& [key, value] :
         plat::GetPrivateProfileSection(strSection, {path_, largest_}, kValueBuffer))
        section.values_.emplace(plat::FoldCase(key), Cleaned(value));
    return section;
}

classIniFile ProgramIniFile(plat::App& app, const std::string& fileName, size_t largestFile) {
    // The lambda holds app by reference, so the app must outlive this instance and every copy of
    // it.
    classIniFile ini([&app](const std::string& line) { app.Trace(line); }, largestFile);
    ini.SetINIFileName(app.ProgramPath() + "/" + fileName);
    return ini;
}
