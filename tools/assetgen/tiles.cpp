// Tile faces, backs and flowers for the five picture sets. Every face is drawn upright (as the
// own seat sees it) at the set's size and then turned to face the table's centre.
#include <array>
#include <cmath>
#include <string>

#include "catalogue.h"

namespace assetgen {
namespace {

constexpr uint32_t kIvory = Argb(250, 246, 232);
constexpr uint32_t kIvoryEdge = Argb(205, 198, 176);
// Shared by the band under a face and by the tile backs, so a change here recolours both together.
constexpr uint32_t kBack = Argb(40, 92, 170);
constexpr uint32_t kInk = Argb(28, 40, 96);
constexpr uint32_t kRed = Argb(196, 30, 36);
constexpr uint32_t kGreen = Argb(20, 128, 60);
constexpr uint32_t kBlue = Argb(30, 80, 170);

const std::array<const char*, 9> kNumerals = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
const std::array<const char*, 7> kHonours = {"東", "南", "西", "北", "中", "發", "白"};
const std::array<const char*, 8> kFlowers = {"春", "夏", "秋", "冬", "梅", "竹", "兰", "菊"};

// Pixels to points at 96 pixels per inch: 20 pixels give 15 points.
float Points(double px) {
    return static_cast<float>(px * 0.75);
}

// Where the symbols of a rank go, in a unit square.
std::vector<Pt> Layout(int rank) {
    // The order of the points matters as well as their places, because DrawBamboo and DrawCircles
    // choose colours by index. Index 2 of rank 5 is the centre, and indices 0 to 2 of rank 7 are
    // the slanting row.
    switch (rank) {
        case 1:
            return {{0.5, 0.5}};
        case 2:
            return {{0.5, 0.25}, {0.5, 0.75}};
        case 3:
            return {{0.2, 0.2}, {0.5, 0.5}, {0.8, 0.8}};
        case 4:
            return {{0.28, 0.25}, {0.72, 0.25}, {0.28, 0.75}, {0.72, 0.75}};
        case 5:
            return {{0.25, 0.2}, {0.75, 0.2}, {0.5, 0.5}, {0.25, 0.8}, {0.75, 0.8}};
        case 6:
            return {{0.28, 0.18}, {0.72, 0.18}, {0.28, 0.5},
                    {0.72, 0.5},  {0.28, 0.82}, {0.72, 0.82}};
        case 7:
            return {{0.18, 0.12}, {0.5, 0.24},  {0.82, 0.36}, {0.28, 0.6},
                    {0.72, 0.6},  {0.28, 0.87}, {0.72, 0.87}};
        case 8:
            return {{0.28, 0.13}, {0.72, 0.13}, {0.28, 0.38}, {0.72, 0.38},
                    {0.28, 0.62}, {0.72, 0.62}, {0.28, 0.87}, {0.72, 0.87}};
        // Rank 9 runs row by row, so index % 3 == 1 picks the middle column.
        default:
            return {{0.18, 0.17}, {0.5, 0.17},  {0.82, 0.17}, {0.18, 0.5}, {0.5, 0.5},
                    {0.82, 0.5},  {0.18, 0.83}, {0.5, 0.83},  {0.82, 0.83}};
    }
}

// The face area of an upright tile: the body less its rim and the edge band at the bottom.
struct Face {
    double x, y, w, h;
};

Face DrawBody(Painter& p) {
    // Each layer covers part of the one before. On a 50 x 77 tile the band is 10 high; the blue
    // starts at y 65 and the ivory ends at 66, so no gap shows between them. The face returned is
    // 44 x 61, 2 pixels inside the ivory on each side.
    double band = std::max(3.0, std::round(p.H() * 0.13));
    p.RoundRect(0, 0, p.W(), p.H(), 4, kIvoryEdge);
    p.RoundRect(0, p.H() - band - 2, p.W(), band + 2, 4, kBack);
    p.RoundRect(1, 1, p.W() - 2, p.H() - band - 2, 3, kIvory);
    return Face{3, 3, p.W() - 6.0, p.H() - band - 6.0};
}

void DrawCharacters(Painter& p, const Face& f, int rank) {
    // The numeral is what tells the tiles apart, so it gets the larger share of the face.
    double numeral = std::min(f.w * 0.85, f.h * 0.52);
    // Both sizes are capped by height so the two signs stay apart. On a 44 x 61 face the numeral
    // is about 32 pixels around y 18 and the suit sign about 22 around y 47, measured from the top
    // of the face.
    double suit = std::min(f.w * 0.7, f.h * 0.36);
    p.Text(kNumerals[rank - 1], f.x + f.w / 2, f.y + f.h * 0.3, Points(numeral), kInk, true);
    p.Text("萬", f.x + f.w / 2, f.y + f.h * 0.77, Points(suit), kRed, true);
}

void DrawBamboo(Painter& p, const Face& f, int rank) {
    std::vector<Pt> at = Layout(rank);
    double cols = rank == 1 ? 1 : (rank == 7 || rank == 9 ? 3 : 2);
    double rows = rank <= 1 ? 1 : (rank <= 3 ? 2 : (rank <= 6 ? 3 : 4));
    // The chain above would give rank 4 three rows, but its layout has two.
    if (rank == 4 || rank == 2) rows = 2;
    // The divisors leave space between neighbours. Rank 8 on a 44 x 61 face gets sticks about 9.2
    // wide and 9.5 high, with rows roughly 15 apart.
    double sw = std::max(2.0, f.w / (cols * 2.4));
    // Four sticks in a column keep a clear gap between them, also on the smallest tiles.
    double sh = std::max(4.0, f.h / (rows * (rows == 4 ? 1.6 : 1.25)));
    if (rank == 1) {
        sw = f.w * 0.22;
        sh = f.h * 0.85;
    }
    for (size_t i = 0; i < at.size(); ++i) {
        double cx = f.x + at[i].x * f.w, cy = f.y + at[i].y * f.h;
        // Red goes to the centre stick of five, the top left one of seven and the middle column of
        // nine.
        bool red = (rank == 5 && i == 2) || (rank == 7 && i == 0) || (rank == 9 && i % 3 == 1);
        uint32_t c = red ? kRed : kGreen;
        p.RoundRect(cx - sw / 2, cy - sh / 2, sw, sh, sw / 2, c);
        p.Rect(cx - sw / 2, cy - 0.5, sw, 1, Lighter(c, 0.55));
        // Short sticks get just the middle joint; three light lines would fill most of their
        // height.
        if (sh > 10) {
            p.Rect(cx - sw / 2, cy - sh / 4, sw, 1, Lighter(c, 0.55));
            p.Rect(cx - sw / 2, cy + sh / 4, sw, 1, Lighter(c, 0.55));
        }
    }
}

void DrawCircles(Painter& p, const Face& f, int rank) {
    std::vector<Pt> at = Layout(rank);
    double n = rank == 1 ? 1 : (rank <= 2 ? 2 : (rank <= 6 ? 3 : 4));
    // Ranks 4, 7 and 9 replace the stepped value so that the circles grow as far as their layout
    // allows. For rank 9 on a face 44 wide, r is about 6.2, a diameter of 12.3 against a column
    // spacing of 14.
    if (rank == 4) n = 2.2;
    if (rank == 9 || rank == 7) n = 3.4;
    double r = std::min(f.w, f.h) / (n * 2.1);
    if (rank == 1) r = std::min(f.w, f.h) * 0.44;
    for (size_t i = 0; i < at.size(); ++i) {
        double cx = f.x + at[i].x * f.w, cy = f.y + at[i].y * f.h;
        // Outside the red ones the colour alternates by index, which makes the left column of rank
        // 4 blue and the right one green.
        uint32_t c = (rank == 1 || (rank == 5 && i == 2) || (rank == 7 && i < 3))
                         ? kRed
                         : (i % 2 ? kGreen : kBlue);
        p.Ellipse(cx, cy, r, r, c);
        // The ring is made by painting the face colour over the disc, so this must match what
        // DrawBody laid down.
        p.Ellipse(cx, cy, r * 0.62, r * 0.62, kIvory);
        p.Ellipse(cx, cy, r * 0.3, r * 0.3, c);
    }
}

void DrawHonour(Painter& p, const Face& f, int rank) {
    if (rank == 7) {  // the white dragon: an empty frame
        // On a 44 x 61 face the margin is about 7 pixels and the line about 3.2 thick; the lower
        // limit of 1.5 keeps the frame visible on small tiles.
        double m = std::min(f.w, f.h) * 0.16;
        p.Frame(f.x + m, f.y + m, f.w - 2 * m, f.h - 2 * m, std::max(1.5, m * 0.45), kBlue);
        return;
    }
    uint32_t c = rank == 5 ? kRed : (rank == 6 ? kGreen : kInk);
    double px = std::min(f.w * 0.9, f.h * 0.8);
    p.Text(kHonours[rank - 1], f.x + f.w / 2, f.y + f.h / 2, Points(px), c, true);
}

void DrawFlower(Painter& p, const Face& f, int rank) {
    uint32_t c = rank <= 4 ? Argb(200, 70, 30) : Argb(150, 40, 140);
    // The sign sits slightly below the middle to leave the top left corner for the number. Each
    // group of four counts from 1, so rank 6 shows 2.
    double px = std::min(f.w * 0.78, f.h * 0.66);
    p.Text(kFlowers[rank - 1], f.x + f.w / 2, f.y + f.h * 0.55, Points(px), c, true);
    p.Text(std::to_string(rank <= 4 ? rank : rank - 4), f.x + f.w * 0.2, f.y + f.h * 0.16,
           Points(std::max(7.0, f.h * 0.24)), kRed, true);
}

enum class Suit { Honours, Bamboo, Characters, Circles, Flowers };

// The rank is not checked and indexes the name tables from 1: honours take 1 to 7, flowers 1 to 8
// and the other suits 1 to 9.
Bitmap UprightFace(plat::render::TextPainter& text, int w, int h, Suit suit, int rank) {
    Bitmap b(w, h, kClear);
    Painter p(b, text);
    Face f = DrawBody(p);
    switch (suit) {
        case Suit::Honours:
            DrawHonour(p, f, rank);
            break;
        case Suit::Bamboo:
            DrawBamboo(p, f, rank);
            break;
        case Suit::Characters:
            DrawCharacters(p, f, rank);
            break;
        case Suit::Circles:
            DrawCircles(p, f, rank);
            break;
        case Suit::Flowers:
            DrawFlower(p, f, rank);
            break;
    }
    return b;
}

struct SetSize {
    int faceW, faceH;    // as the picture stands on the table
    int standW, standH;  // the standing back
    int wallW, wallH;    // the back as it lies in the wall
    char side;           // where the owner sits: b(ottom), l(eft), t(op), r(ight)
};

// The index of a set is part of its picture numbers, so reordering the rows would renumber the
// tiles. The last set differs from the first in its faces, which are as tall as the standing back.
constexpr std::array<SetSize, 5> kSets = {{
    {50, 58, 50, 77, 38, 56, 'b'},
    {59, 46, 33, 66, 50, 44, 'l'},
    {34, 37, 34, 50, 33, 37, 't'},
    {59, 46, 34, 66, 50, 44, 'r'},
    {50, 77, 50, 77, 38, 56, 'b'},
}};

// A face of a set, turned towards the table's centre.
Bitmap SetFace(plat::render::TextPainter& text, const SetSize& s, Suit suit, int rank) {
    // For the side seats width and height are swapped before drawing, since the quarter turn swaps
    // them back: a 59 x 46 face is drawn as 46 x 59. The turn also brings the blue band to the
    // owner's side.
    switch (s.side) {
        case 'l':
            return TurnClockwise(UprightFace(text, s.faceH, s.faceW, suit, rank));
        case 'r':
            return TurnAnticlockwise(UprightFace(text, s.faceH, s.faceW, suit, rank));
        case 't':
            return TurnHalf(UprightFace(text, s.faceW, s.faceH, suit, rank));
        default:
            return UprightFace(text, s.faceW, s.faceH, suit, rank);
    }
}

}  // namespace

void DrawTiles(Output& out, plat::render::TextPainter& text) {
    auto back = [&text](int w, int h, char side) {
        Bitmap b(w, h, kClear);
        Painter p(b, text);
        // The ivory strip is painted 2 pixels wider than the edge and the blue laid over it, so
        // they join without a gap. A 38 x 56 back for the bottom seat has an edge of 5: ivory from
        // y 48 to 55, blue down to 50.
        double edge = std::max(3.0, std::round(std::min(w, h) * 0.14));
        p.RoundRect(0, 0, w, h, 4, Darker(kBack, 0.35));
        double x = 1, y = 1, bw = w - 2, bh = h - 2;
        switch (side) {  // the ivory body shows on the side towards the owner
            case 'l':
                p.RoundRect(1, 1, edge + 2, h - 2, 3, kIvoryEdge);
                x += edge;
                bw -= edge;
                break;
            case 'r':
                p.RoundRect(w - edge - 3, 1, edge + 2, h - 2, 3, kIvoryEdge);
                bw -= edge;
                break;
            case 't':
                p.RoundRect(1, 1, w - 2, edge + 2, 3, kIvoryEdge);
                y += edge;
                bh -= edge;
                break;
            default:
                p.RoundRect(1, h - edge - 3, w - 2, edge + 2, 3, kIvoryEdge);
                bh -= edge;
                break;
        }
        p.RoundRect(x, y, bw, bh, 3, kBack);
        p.RoundRect(x + 2, y + 2, bw - 4, bh - 4, 2, Lighter(kBack, 0.12));
        return b;
    };
    for (int s = 0; s < 5; ++s) {
        const SetSize& size = kSets[s];
        for (int u = 0; u < 4; ++u) {
            for (int r = 1; r <= 9; ++r) {
                // Each set takes 36 numbers, nine per suit, giving 201 to 380 over the five sets.
                // The first set's circles of rank 9 are 200 + 27 + 9 = 236.
                int id = 200 + 36 * s + 9 * u + r;
                // There are seven honours, so the two numbers left in their nine hold the standing
                // back and the wall back, 208 and 209 in the first set.
                if (u == 0 && r == 8) {
                    out.Picture(id, back(size.standW, size.standH, size.side));
                } else if (u == 0 && r == 9) {
                    out.Picture(id, back(size.wallW, size.wallH, size.side));
                } else {
                    Suit suit = u == 0 ? Suit::Honours
                                       : (u == 1 ? Suit::Bamboo
                                                 : (u == 2 ? Suit::Characters : Suit::Circles));
                    out.Picture(id, SetFace(text, size, suit, r));
                }
            }
        }
        // Eight flowers per set; the ninth number of each set stays empty.
        for (int r = 1; r <= 8; ++r)
            out.Picture(500 + 9 * s + r, SetFace(text, size, Suit::Flowers, r));
    }
    // The tile held up in the hanging sign.
    out.Stored("frmMain", "WQ_Image", UprightFace(text, 50, 77, Suit::Honours, 5));
}

}  // namespace assetgen
