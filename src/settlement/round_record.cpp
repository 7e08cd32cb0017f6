#include "settlement/round_record.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "client/client.h"
#include "connection/packet_format.h"
#include "connection/roster_state.h"
#include "platform/core/convert.h"
#include "platform/core/errors.h"
#include "settlement/score_form.h"
#include "window/ini_file.h"
#include "window/ini_writes.h"
#include "window/pictures.h"
#include "window/record_window_style.h"
#include "window/state.h"

namespace {

// More rows than the longest result list a hand can make: with every pattern, gang and penalty
// line at the largest counts a settlement can carry it comes to about 1,350, a plug-in's few
// result lines aside. A stored count beyond it is taken as this.
constexpr int kMostListRows = 2048;
// The result lists' own text colour.
constexpr plat::OleColor kPlainListText = plat::Rgb(0, 0, 0);

classIniFile History(const Client& c) {
    return ProgramIniFile(c.app, "info.wq", kLargestHistoryFile);
}

std::string Section(int16_t n) {
    return "juNum:" + std::to_string(n);
}

std::string Seat(const char* what, int i) {
    return std::string(what) + "( " + std::to_string(i) + " )";
}

std::string Count(int i) {
    return "count( " + std::to_string(i) + " )";
}

std::string Row(int i, int j) {
    return Count(i) + "( " + std::to_string(j) + " )";
}

std::string Colour(int i) {
    return Count(i) + " ForeColor";
}

// The text colour of a seat's name label (the winner's shows in red).
std::string NameColour(int i) {
    return Seat("name", i) + " ForeColor";
}

// A stored colour, or `plain` when the key is absent or holds no colour (a history written
// before the names and the lower lists kept theirs).
plat::OleColor StoredColour(const IniSection& hand, const std::string& key, plat::OleColor plain) {
    plat::OleColor colour = plain;
    if (auto stored = plat::ParseNumber(hand.Get(key))) {
        plat::SkipIfFails([&] {
            const int32_t value = plat::ToInt32(*stored);
            if (value >= 0 && value <= 0xFFFFFF) colour = static_cast<plat::OleColor>(value);
        });
    }
    return colour;
}

// A value of the file is one line: a line break inside a name or a board line would start a key
// or a section of its own there.
std::string OneLine(std::string text) {
    std::replace_if(
        text.begin(), text.end(), [](char ch) { return ch == '\r' || ch == '\n'; }, ' ');
    return text;
}

// Makes the list hold exactly `rows` rows: blank rows added, rows removed from the end.
void SizeList(plat::ListBox& list, int rows) {
    while (list.ListCount() < rows)
        list.AddItem(" ");
    while (list.ListCount() > rows)
        list.RemoveItem(list.ListCount() - 1);
}

}  // namespace

int16_t HeadPicture(const Client& c, const std::string& index) {
    const auto& heads = c.win.AvatarPictureIds;
    auto n = plat::ParseNumber(index);
    double at = n ? plat::RoundHalfEven(*n) : 0;
    if (!(at >= 0 && at < static_cast<double>(heads.size()))) at = 0;
    return heads[at];
}

void SaveRoundRecord(Client& c, int16_t n) {
    const ScoreForm& s = c.Score;
    std::vector<std::pair<std::string, std::string>> keys;
    for (int i = 0; i < 4; ++i) {
        const RoundSeat& seat = c.roster.RoundSeats[i];
        keys.emplace_back(Seat("name", i), OneLine(seat.name));
        keys.emplace_back(Seat("PicIndex", i), OneLine(seat.PicIndex));
    }
    for (int i = 0; i < 8; ++i) {
        const plat::ListBox& list = s.State[i];
        keys.emplace_back(Count(i), std::to_string(list.ListCount()));
        for (int j = 0; j < list.ListCount(); ++j)
            keys.emplace_back(Row(i, j), OneLine(list.List(j)));
    }
    for (int i = 0; i < 8; ++i)
        keys.emplace_back(Colour(i), std::to_string(s.State[i].ForeColor()));
    for (int i = 0; i < 4; ++i)
        keys.emplace_back(NameColour(i), std::to_string(s.ID[i].ForeColor()));
    // The end of a hand: the hand and whatever failed to be written before it go to the files.
    KeepIniSection(c, History(c), Section(n), keys);
    SaveKeptIniSections(c);
}

void DeleteResultHistory(Client& c) {
    const std::string path = History(c).INIFileName();
    ForgetKeptIniSections(c, path);
    // Removes the file, a named pipe or a link in its place, but never a folder the player put
    // there (a folder is taken as no history).
    ::unlink(path.c_str());
}

void LoadRoundRecord(Client& c, int16_t n) {
    if (n < 1) return;
    const IniSection hand = History(c).GetIniSection(Section(n));
    ScoreForm& s = c.Score;
    s.Load();

    for (int i = 0; i < 4; ++i) {
        s.ID[i].SetCaption(hand.Get(Seat("name", i)));
        std::string head = hand.Get(Seat("PicIndex", i));
        if (!head.empty()) LoadGifResource(c, HeadPicture(c, head), "GIF", s.Tou[i]);
    }
    for (int i = 0; i < 8; ++i) {
        std::string count = hand.Get(Count(i));
        // A hand stored without this list ends the reading: the rest of the board stays.
        if (count.empty()) return;
        auto stored = plat::ParseNumber(count);
        if (!stored) continue;
        int rows = static_cast<int>(std::clamp(std::floor(*stored), 0.0, double{kMostListRows}));
        plat::ListBox& list = s.State[i];
        SizeList(list, rows);
        for (int j = 0; j < rows; ++j) {
            std::string line = hand.Get(Row(i, j));
            list.SetList(j, line.empty() ? " " : line);
        }
    }
    // A colour that is missing or no number repeats the one read before it (black at first).
    plat::OleColor colour = 0;
    for (int i = 0; i < 4; ++i) {
        if (auto stored = plat::ParseNumber(hand.Get(Colour(i)))) {
            plat::SkipIfFails(
                [&] { colour = static_cast<plat::OleColor>(plat::ToInt32(*stored)); });
        }
        s.State[i].SetForeColor(colour);
    }
    // The lower lists and the names keep their hand's colours too.
    for (int i = 4; i < 8; ++i)
        s.State[i].SetForeColor(StoredColour(hand, Colour(i), kPlainListText));
    for (int i = 0; i < 4; ++i)
        s.ID[i].SetForeColor(StoredColour(hand, NameColour(i), records::kNameText));
}
