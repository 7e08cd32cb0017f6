/*
 * Turns the settled hand's table into text lines and appends them to four lists, one per side.
 * ShowHuBreakdown picks the winner and the scale of the amounts, has RowsOf build the pattern
 * lines of each side, then writes patterns, total, gangs and penalties in that order. The writing
 * goes through Board, which gives each of the four lists one item per line, blank where a side has
 * nothing to show, so that line n stands level in all of them. The lists are not emptied here, and
 * the run also sets the gang count and MeatBunChoice.
 */
#include "settlement/hu_breakdown.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string>
#include <utility>

#include "client/client.h"
#include "platform/core/checked_array.h"
#include "settlement/score_form.h"
#include "settlement/state.h"
#include "table/announced_gang.h"
#include "table/state.h"
#include "table/tile_model.h"
#include "window/record_window_style.h"

namespace {

// Rows are fixed places: a new pattern means changing this count, RowsOf and the code that writes
// rows by number, where row 11 is handled apart.
constexpr int kRows = 12;
// One line for each of the four lists, by side.
using Lines = plat::CheckedArray<std::string, 4>;
// The lines of the pattern rows, by side and row.
using BreakdownRows = plat::CheckedArray<plat::CheckedArray<std::string, kRows>, 4>;

struct Hand {
    const SettleState& s;
    int Field(int side, int k) const { return s.Field(side, k); }
    // The flag field packs two marks: 1 and 3 count as doubled here, while 2 and 3 decide
    // MeatBunChoice in ShowHuBreakdown, so 3 carries both.
    bool DoubleCounts(int side) const {
        int v = Field(side, DoubleFlags);
        return v == 1 || v == 3;
    }
    bool Won(int side) const { return Field(side, HuPattern) > 0; }
    int32_t TotalFlowers(int side) const {
        // Two table fields hold the total, the high one in units of 256: high 1 and low 44 give
        // 300.
        return Field(side, TotalFlowersHigh) * 256 + Field(side, TotalFlowersLow);
    }
};

// Amounts in flowers of the gang and penalty lines, plain and in a doubled hand.
struct Amounts {
    int flowerGangMaker, flowerGangOther;
    int concealedMaker, concealedOther;
    int exposed;
    int penalised, penaltyOther;
};
// What a gang's maker gains equals what the three others pay: 18 = 3 × 6 when concealed, 30 = 3 ×
// 10 for a flower gang. A penalty runs the other way, 30 from one side and 10 to each other. An
// exposed gang has one payer, so one amount serves both ends. A changed number has to keep this
// balance.
constexpr Amounts kPlain{30, 10, 18, 6, 10, 30, 10};
constexpr Amounts kDoubled{60, 20, 36, 12, 20, 60, 20};

std::string Name(int tile) {
    // The low four bits and the next four go to TileName as separate arguments: tile 35 is 2 × 16
    // + 3 and is passed as 3, 2.
    return TileName(static_cast<int16_t>(tile & 15), static_cast<int16_t>((tile >> 4) & 15));
}

std::string Hyphens(int n) {
    return std::string(static_cast<size_t>(n), '-');
}

// The line that a field's value chooses; empty for a value not listed.
std::string Choose(int value, std::initializer_list<std::pair<int, const char*>> lines) {
    for (const auto& [listed, line] : lines)
        if (listed == value) return line;
    return "";
}

// A counted line: the word, the count and twice the count in flowers.
std::string Counted(const char* word, int n) {
    return std::string(word) + std::to_string(n) + "  " + std::to_string(2 * n) + "花";
}

// The pattern rows of one side.
plat::CheckedArray<std::string, kRows> RowsOf(const Hand& h, int a) {
    auto f = [&](int k) { return h.Field(a, k); };
    plat::CheckedArray<std::string, kRows> r;
    if (h.DoubleCounts(a) && h.Won(a)) r[0] = " 比下胡        × 2";
    r[1] =
        Choose(f(WinWay), {{1, " 吃  炮        "}, {2, " 自  摸        "}, {3, " 点  炮        "}});
    // A HuPattern of 1 is a win without a line here: Won only asks for a value above 0, and Choose
    // returns an empty text for 1.
    r[2] = Choose(f(HuPattern), {{2, " 对对胡       40花"},
                                 {3, " 七  对       60花"},
                                 {4, " 双七对       120花"},
                                 {5, " 超豪华七对   240花"},
                                 {6, " 超超豪华七对 320花"}});
    r[3] =
        Choose(f(SuitKind),
               {{1, " 混一色       40花"}, {2, " 清一色       60花"}, {4, " 风一色       60花"}});
    r[4] = Choose(f(HandOpenness), {{1, " 全球独钓     60花"}, {2, " 门  清       20花"}});
    r[5] = Choose(f(MissingSuit), {{1, " 缺  一        2花"}});
    r[6] = Choose(f(WaitKind), {{2, " 边  枝       2花"},
                                {3, " 压  档       2花"},
                                {4, " 独  占       2花"},
                                {5, " 压  绝      40花"}});
    if (f(WindPairs) > 0) r[7] = Counted(" 风  对  ×", f(WindPairs));
    // Row 8 has two meanings. Hard flowers come first; without them a winner gets the other line,
    // provided the total is not 0.
    if (f(HardFlowers) > 0) {
        r[8] = Counted(" 硬  花  ×", f(HardFlowers));
    } else if (h.Won(a) && (f(TotalFlowersLow) != 0 || f(TotalFlowersHigh) != 0)) {
        r[8] = " 无花果       40花";
    }
    r[9] = Choose(f(RobbedGang), {{1, " 抢  杠       "}});
    r[10] = Choose(f(PayAll), {{1, " 包  牌        "}, {2, " 抢杠包牌      "}});
    r[11] = Choose(f(GangBloom), {{1, " 大杠开花     ×2 "}, {2, " 小杠开花     20花 "}});
    return r;
}

class Board {
  public:
    explicit Board(ScoreForm& s) : s_(s) {}
    void Add(const Lines& lines) {
        for (int side = 0; side < 4; ++side)
            s_.State[side].AddItem(lines[side]);
    }
    // The same line in every list.
    void AddToAll(const std::string& line) { Add({line, line, line, line}); }
    // One row of the patterns, unless it is empty for every side.
    bool AddRow(const BreakdownRows& rows, int row) {
        Lines lines;
        for (int side = 0; side < 4; ++side)
            lines[side] = rows[side][row];
        if (std::all_of(lines.begin(), lines.end(), [](const std::string& l) { return l.empty(); }))
            return false;
        Add(lines);
        return true;
    }

  private:
    ScoreForm& s_;
};

// A line for one side (`own`) and another for each other side.
Lines OneAndOthers(int side, const std::string& own, const std::string& others) {
    Lines l{others, others, others, others};
    l[side] = own;
    return l;
}

void AddTotalsAndSeparators(Board& board, const Hand& h, const BreakdownRows& rows, int winner) {
    Lines totals;
    for (int side = 0; side < 4; ++side) {
        int32_t t = h.TotalFlowers(side);
        totals[side] = t != 0 ? "胡牌总花数 :    " + std::to_string(t) + "花" : "";
    }
    int first = -1;
    for (int side = 0; side < 4 && first < 0; ++side)
        if (!rows[side][11].empty()) first = side;
    if (first < 0) {
        board.Add({Hyphens(30), Hyphens(29), Hyphens(29), Hyphens(27)});
        board.Add(totals);
        board.Add({Hyphens(27), Hyphens(28), Hyphens(28), Hyphens(27)});
        return;
    }
    board.AddRow(rows, 11);
    // Counted from the first side that shows the row: 27, 30, 29 and 29 hyphens.
    Lines separators;
    const int lengths[] = {27, 30, 29, 29};
    // Wraps round the table: with first = 2, side 2 gets 27 hyphens, side 3 gets 30, and sides 0
    // and 1 get 29.
    for (int k = 0; k < 4; ++k)
        separators[(first + k) % 4] = Hyphens(lengths[k]);
    board.Add(separators);
    if (first != winner) return;
    board.Add(totals);
    board.Add(separators);
}

void AddGangLines(Client& c, Board& board, const Hand& h, const Amounts& a) {
    int counted = 0;
    for (int side = 0; side < 4; ++side)
        counted += h.Field(side, ExposedGangs) + h.Field(side, ConcealedGangs);
    // Set before the record is walked, as both loops over it stop at gangs.Count.
    SetGangCount(c, counted);
    const GangListRecord& gangs = c.table.GangList;

    auto amount = [](int n) { return std::to_string(n) + "花"; };
    for (int side = 0; side < 4; ++side) {
        for (int k = 0; k < h.Field(side, FlowerGangs); ++k) {
            board.Add(OneAndOthers(side, " 花  杠    " + amount(a.flowerGangMaker) + " ",
                                   " 花  杠    -" + amount(a.flowerGangOther) + " "));
        }
    }
    // Concealed gangs have a pass of their own, so they come out ahead of the exposed ones
    // whatever the order of the record.
    for (int n = 0; n < gangs.Count; ++n) {
        const GangRecord& g = gangs.Entry[n];
        for (int t = 0; t < 4; ++t) {
            if (g.Kind[t] != 3) continue;
            std::string word = " " + Name(g.Tile) + "暗杠";
            board.Add(OneAndOthers(t, word + "     " + amount(a.concealedMaker),
                                   word + "    -" + amount(a.concealedOther)));
        }
    }
    for (int n = 0; n < gangs.Count; ++n) {
        const GangRecord& g = gangs.Entry[n];
        for (int t = 0; t < 4; ++t) {
            int kind = g.Kind[t];
            if (kind != 1 && kind != 2) continue;
            Lines l = OneAndOthers(t, " " + Name(g.Tile) + "明杠     " + amount(a.exposed), "");
            // Only the discarder pays for an exposed gang. A DiscarderSide outside 0 to 3, or
            // equal to the maker, names no payer, and the maker's line then stands alone.
            int d = g.DiscarderSide;
            if (d >= 0 && d < 4 && d != t)
                l[d] = " 点杠" + Name(g.Tile) + "    -" + amount(a.exposed);
            board.Add(l);
        }
    }
}

void AddPenaltyLines(Board& board, const Hand& h, const Amounts& a) {
    struct Kind {
        int count, tiles;
        const char* word;
    };
    for (const Kind& kind :
         {Kind{FollowCount, FollowTiles, "跟打"}, Kind{FourthCount, FourthTiles, "打四"}}) {
        for (int side = 0; side < 4; ++side) {
            // The tiles are read from consecutive fields starting at kind.tiles, so a stored count
            // above kPenaltySlots is cut before the loop could run on into other fields.
            int n = std::min(h.Field(side, kind.count), kPenaltySlots);
            for (int i = 0; i < n; ++i) {
                std::string word = " " + Name(h.Field(side, kind.tiles + i)) + kind.word + "    ";
                board.Add(OneAndOthers(side, word + "-" + std::to_string(a.penalised) + "花",
                                       word + std::to_string(a.penaltyOther) + "花"));
            }
        }
    }
}

}  // namespace

void ShowHuBreakdown(Client& c) {
    const Hand h{c.settle};
    ScoreForm& score = c.Score;
    Board board(score);

    int winner = 0;
    bool someoneWon = false;
    // Runs downwards so that the lowest winning side is kept: if sides 1 and 3 won, winner ends as
    // 1. Without a win it stays 0, still a valid index, and someoneWon tells the two cases apart.
    for (int side = 3; side >= 0; --side) {
        if (h.Won(side)) {
            winner = side;
            someoneWon = true;
        }
    }
    // The winner's flags set the scale for the gang and penalty lines of all sides, not just the
    // winner's own.
    const Amounts& amounts = h.DoubleCounts(winner) ? kDoubled : kPlain;
    bool heaven = false;
    bool earth = false;
    for (int side = 0; side < 4; ++side) {
        heaven = heaven || h.Field(side, HeavenEarth) == 2;
        earth = earth || h.Field(side, HeavenEarth) == 3;
    }

    BreakdownRows BreakdownLines;
    for (int a = 0; a < 4; ++a) {
        int flags = h.Field(a, DoubleFlags);
        c.settle.MeatBunChoice = flags == 2 || flags == 3 ? -1 : 0;
        BreakdownLines[a] = RowsOf(h, a);
    }

    board.AddRow(BreakdownLines, 0);
    board.AddRow(BreakdownLines, 1);
    if (someoneWon) {
        const std::string run = " 跑  20       20花";
        Lines l;
        for (int side = 0; side < 4; ++side)
            l[side] = side == winner || h.Won(side) ? run : "";
        board.Add(l);
    } else {
        // A drawn hand has no winner to highlight, so all eight lists turn black and the four
        // names take one colour.
        for (int i = 0; i < 8; ++i)
            score.State[i].SetForeColor(0);
        for (int i = 0; i < 4; ++i)
            score.ID[i].SetForeColor(records::kNotWinnerName);
        board.AddToAll(" 黄  庄");
    }
    if (heaven) board.Add(OneAndOthers(winner, " 天  胡        320花", ""));
    if (earth) {
        Lines l;
        for (int side = 0; side < 4; ++side)
            l[side] = h.Field(side, HeavenEarth) == 3 ? " 地  胡       40花" : "";
        board.Add(l);
    }
    // Row 11 is left to the next call, which places it next to the totals.
    for (int row = 2; row <= 10; ++row)
        board.AddRow(BreakdownLines, row);
    AddTotalsAndSeparators(board, h, BreakdownLines, winner);
    AddGangLines(c, board, h, amounts);
    AddPenaltyLines(board, h, amounts);
    board.AddToAll(Hyphens(26));
}
