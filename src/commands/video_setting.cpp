#include "commands/video_setting.h"

#include <filesystem>

#include "client/client.h"
#include "commands/state.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "platform/core/profile.h"
#include "video/peer_video.h"
#include "window/ini_writes.h"

bool Is_File_Exist(const std::string& path, const std::string& fileName) {
    if (path.find('\0') != std::string::npos) {
        throw plat::RuntimeError(52, "bad file name or number");
    }
    std::filesystem::path p(path);
    // Only a regular file (or a link to one) is a file here: a folder, a named pipe, or a link
    // that leads nowhere or round to itself is none, and its caller writes the file anew.
    switch (plat::ExamineProfileFile({p})) {
        case plat::ProfileFileState::Missing:
        case plat::ProfileFileState::NotRegular:
            return false;
        default:
            return p.filename().string() == fileName;
    }
}

std::string VideoSwitchFile(const Client& c) {
    return c.app.ProgramPath() + "/vidiosetting.ini";
}

void WriteVideoSwitch(Client& c, const std::string& path, const char* value) {
    c.commands.SettingsIni.SetINIFileName(path);
    SaveIniSection(c, c.commands.SettingsIni, "vidiosetting", {{"vidiovalue", value}});
}

void ReadVideoSwitch(Client& c) {
    std::string path = c.app.ProgramPath() + "/vidiosetting.ini";
    bool on = true;
    c.commands.SettingsIni.SetINIFileName(path);
    if (!Is_File_Exist(path, "vidiosetting.ini")) {
        WriteVideoSwitch(c, path, "1");
    } else if (auto value = plat::ParseNumber(
                   c.commands.SettingsIni.GetIniKey("vidiosetting", "vidiovalue"))) {
        on = *value != 0;
    } else {
        c.app.Trace("vidiosetting.ini: vidiovalue is no number; video on, written again");
        WriteVideoSwitch(c, path, "1");
    }
    c.video->ReadSwitch(on);
}
