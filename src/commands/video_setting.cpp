#include "commands/video_setting.h"

#include <filesystem>

#include "client/client.h"
#include "commands/state.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "video/peer_video.h"

bool Is_File_Exist(const std::string& path, const std::string& fileName) {
    if (path.find('\0') != std::string::npos) {
        throw plat::RuntimeError(52, "bad file name or number");
    }
    std::error_code ec;
    std::filesystem::path p(path);
    auto status = std::filesystem::status(p, ec);
    if (ec && ec != std::errc::no_such_file_or_directory && ec != std::errc::not_a_directory) {
        throw plat::RuntimeError(plat::RuntimeError::kPathNotFound, "path not found: " + path);
    }
    if (!std::filesystem::exists(status) || std::filesystem::is_directory(status)) return false;
    return p.filename().string() == fileName;
}

std::string VideoSwitchFile(const Client& c) {
    return c.app.ProgramPath() + "/vidiosetting.ini";
}

void WriteVideoSwitch(Client& c, const std::string& path, const char* value) {
    c.commands.SettingsIni.SetINIFileName(path);
    c.commands.SettingsIni.WriteIniKey("vidiosetting", "vidiovalue", value);
}

void ReadVideoSwitch(Client& c) {
    std::string path = c.app.ProgramPath() + "/vidiosetting.ini";
    bool on = true;
    c.commands.SettingsIni.SetINIFileName(path);
    if (!Is_File_Exist(path, "vidiosetting.ini")) {
        c.commands.SettingsIni.WriteIniKey("vidiosetting", "vidiovalue", "1");
    } else if (auto value = plat::ParseNumber(
                   c.commands.SettingsIni.GetIniKey("vidiosetting", "vidiovalue"))) {
        on = *value != 0;
    } else {
        c.app.Trace("vidiosetting.ini: vidiovalue is no number; video on, written again");
        c.commands.SettingsIni.WriteIniKey("vidiosetting", "vidiovalue", "1");
    }
    c.video->ReadSwitch(on);
}
