#pragma once
// What a page may make litehtml compute. litehtml converts lengths, font sizes and table spans in
// int and float without checks, so a page's values are bounded before they reach it: every number
// of the page's styles and length attributes within what its unit allows, every element's font
// size and the widths it lays out in within fixed bounds, table spans within what browsers take,
// and the cells of a page's table grids within a budget (the rows and cells beyond it are left
// out). Used by web_page.cpp, whose container makes litehtml's elements through MakeElement.
#include <litehtml.h>

#include <memory>
#include <string>
#include <string_view>

namespace plat::render {

// The longest length a page may give, in pixels: far beyond any area a page is drawn in, and
// small enough that a picture's side times it stays within an int.
constexpr int kLongestPx = 1 << 19;
// The largest font, in pixels.
constexpr int kLargestFontPx = 400;
// The most a percentage may say: a hundred times the length it is taken of.
constexpr double kMostPercent = 10000;
// The most columns and rows one table cell spans, as browsers take them.
constexpr int kMostColumnsSpanned = 1000;
constexpr int kMostRowsSpanned = 65534;
// The most cells the table grids of one page hold together; a grid holds its rows times its
// widest row, and a table inside k others counts 3^k times, as litehtml lays it out that often.
constexpr size_t kMostTableCells = 1024;

// CSS text with every number that says more than its unit allows brought to that bound (with
// its sign). Addresses (url(...)) and the digits of colours (#...) and names are left as they
// are.
std::string BoundLengths(std::string_view css);

// A colspan or rowspan value as a whole number from 1 to `most`: what does not start with a
// number (after blanks and a '+'), or says 0, is 1.
std::string BoundSpan(std::string_view value, int most);

// The element litehtml is to make for a tag: the usual one, bounded as above; the root (html)
// also keeps the page's table grids within kMostTableCells. nullptr for script, which litehtml
// makes itself and never lays out.
litehtml::element::ptr MakeElement(std::string_view tag,
                                   const std::shared_ptr<litehtml::document>& doc);

}  // namespace plat::render
