/*
 * Turns the sections of chat.ini into the items of the two phrase lists. The count in num alone
 * decides how many keys are read.
 */
#include "chat/phrases.h"

#include "chat/huifu_form.h"
#include "client/client.h"
#include "platform/core/convert.h"
#include "platform/ui/controls.h"
#include "window/ini_file.h"

int PhraseCount(const std::string& num) {
    // Half to even: "2.5" gives 2 and "3.5" gives 4. The range is tested after rounding, so
    // 32767.5 becomes 32768 and counts as 0.
    double n = plat::RoundHalfEven(plat::LeadingNumber(num));
    if (n < 0 || n > 32767) return 0;
    return static_cast<int>(n);
}

std::vector<std::string> PhraseList(const IniSection& section) {
    std::vector<std::string> phrases;
    const int count = PhraseCount(section.Get("num"));
    for (int i = 1; i <= count; ++i)
        phrases.push_back(section.Get(std::to_string(i)));
    return phrases;
}

void LoadPhraseLists(Client& c) {
    // A missing file, or anything but a regular file in its place, reads as no phrases.
    const classIniFile ini = ProgramIniFile(c.app, "chat.ini");
    // Items are added without clearing the lists, so a second call would double them.
    for (const std::string& phrase : PhraseList(ini.GetIniSection("Phrase1")))
        c.huifu.List1.AddItem(phrase);
    for (const std::string& phrase : PhraseList(ini.GetIniSection("Phrase2")))
        c.huifu.List2.AddItem(phrase);
}

std::string PhraseText(Client& c, bool voice, int index) {
    // Loading the window is what fills the lists.
    c.huifu.Load();
    const plat::ListBox& list = voice ? c.huifu.List2 : c.huifu.List1;
    if (index < 0 || index >= list.ListCount()) return {};
    return list.List(index);
}
