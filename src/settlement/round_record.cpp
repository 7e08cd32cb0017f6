#include "settlement/round_record.h"

#include <string>

#include "client/client.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "window/ini_file.h"
#include "window/pictures.h"

namespace {

std::string Count(int i) {
    return "count( " + std::to_string(i) + " )";
}

// Makes the list hold exactly `rows` rows: blank rows added, rows removed from the end.
void SizeList(plat::ListBox& list, int rows) {
    while (list.ListCount() < rows)
        list.AddItem(" ");
    while (list.ListCount() > rows)
        list.RemoveItem(list.ListCount() - 1);
}

}  // namespace

void LoadRoundRecord(Client& c, int16_t n) {
    if (n < 1) return;
    classIniFile history;
    history.SetINIFileName(c.app.ProgramPath() + "/info.wq");
    const std::string section = "juNum:" + std::to_string(n);
    ScoreForm& s = c.Score;
    s.Load();

    for (int i = 0; i < 4; ++i) {
        const std::string seat = "( " + std::to_string(i) + " )";
        plat::SkipIfFails([&] { s.ID[i].SetCaption(history.GetIniKey(section, "name" + seat)); });
        plat::SkipIfFails([&] {
            std::string head = history.GetIniKey(section, "PicIndex" + seat);
            if (head.empty()) return;
            int16_t entry = plat::ToInt16(head);
            LoadGifResource(c, c.win.AvatarPictureIds[entry], "GIF", s.Tou[i]);
        });
    }
    for (int i = 0; i < 8; ++i) {
        std::string count = history.GetIniKey(section, Count(i));
        if (count.empty()) break;
        plat::SkipIfFails([&] {
            int16_t rows = plat::ToInt16(count);
            if (rows < 0) return;
            plat::ListBox& list = s.State[i];
            SizeList(list, rows);
            for (int j = 0; j < rows; ++j) {
                std::string line =
                    history.GetIniKey(section, Count(i) + "( " + std::to_string(j) + " )");
                list.SetList(j, line.empty() ? " " : line);
            }
        });
    }
    for (int i = 0; i < 4; ++i) {
        plat::SkipIfFails([&] {
            s.State[i].SetForeColor(static_cast<plat::OleColor>(
                plat::ToInt32(history.GetIniKey(section, Count(i) + " ForeColor"))));
        });
    }
}
