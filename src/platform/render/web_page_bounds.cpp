#include "platform/render/web_page_bounds.h"

#include <el_anchor.h>
#include <el_base.h>
#include <el_body.h>
#include <el_break.h>
#include <el_div.h>
#include <el_font.h>
#include <el_image.h>
#include <el_link.h>
#include <el_para.h>
#include <el_table.h>
#include <el_td.h>
#include <el_title.h>
#include <el_tr.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace plat::render {
namespace {

// The most a number may say in a unit: what litehtml turns into at most kLongestPx pixels (a
// point is 4/3 of a pixel, an inch 96, a centimetre under 38, a millimetre under 4; em, ex and
// rem are taken of a font of at most kLargestFontPx). Units litehtml does not know, and none,
// are pixels to it.
double MostIn(std::string unit) {
    std::transform(unit.begin(), unit.end(), unit.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    struct Unit {
        std::string_view name;
        double most;
    };
    static constexpr Unit kUnits[] = {
        {"pt", kLongestPx * 0.75},
        {"in", kLongestPx / 96.0},
        {"cm", kLongestPx / 38.0},
        {"mm", kLongestPx / 4.0},
        {"em", static_cast<double>(kLongestPx) / kLargestFontPx},
        {"ex", static_cast<double>(kLongestPx) / kLargestFontPx},
        {"rem", static_cast<double>(kLongestPx) / kLargestFontPx},
        {"%", kMostPercent},
        {"vw", kMostPercent},
        {"vh", kMostPercent},
        {"vmin", kMostPercent},
        {"vmax", kMostPercent},
    };
    for (const Unit& u : kUnits)
        if (u.name == unit) return std::floor(u.most);
    return kLongestPx;
}

bool NumberChar(char ch) {
    return std::isdigit(static_cast<unsigned char>(ch)) || ch == '.' || ch == '+' || ch == '-';
}

// A character that continues a name, a colour or an escape: a number after one is part of it.
bool NameChar(char ch) {
    return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_' || ch == '#' || ch == '\\' ||
           static_cast<unsigned char>(ch) >= 0x80;
}

bool StartsWithUrl(std::string_view css, size_t at) {
    if (at + 4 > css.size()) return false;
    std::string head(css.substr(at, 4));
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
    return head == "url(";
}

// A colspan or rowspan as a whole number, saturated well above any bound.
int SpanOf(std::string_view value) {
    size_t at = 0;
    while (at < value.size() && std::isspace(static_cast<unsigned char>(value[at])))
        ++at;
    if (at < value.size() && value[at] == '+') ++at;
    int n = 0;
    bool digits = false;
    for (; at < value.size() && std::isdigit(static_cast<unsigned char>(value[at])); ++at) {
        digits = true;
        n = std::min(n * 10 + (value[at] - '0'), 1 << 24);
    }
    return digits ? n : 0;
}

// The attributes litehtml turns into lengths, each element's own.
void BoundAttributes(litehtml::element& el) {
    for (const char* name : {"style", "width", "height", "border", "cellspacing"}) {
        if (const char* value = el.get_attr(name)) el.set_attr(name, BoundLengths(value).c_str());
    }
    if (const char* value = el.get_attr("colspan"))
        el.set_attr("colspan", BoundSpan(value, kMostColumnsSpanned).c_str());
    if (const char* value = el.get_attr("rowspan"))
        el.set_attr("rowspan", BoundSpan(value, kMostRowsSpanned).c_str());
}

// One of litehtml's elements, bounded: its attributes before litehtml reads them, its font size
// (which its children's em and percentages are taken of), and the widths and heights others
// take percentages of.
template <class Base>
class Bounded : public Base {
  public:
    using Base::Base;
    void parse_attributes() override {
        BoundAttributes(*this);
        Base::parse_attributes();
    }
    void init_font() override {
        Base::init_font();
        this->m_font_size = std::clamp(this->m_font_size, 0, kLargestFontPx);
    }
    // A line height without a unit is a multiple of the font size.
    void parse_styles(bool is_reparse = false) override {
        Base::parse_styles(is_reparse);
        this->m_line_height = std::clamp(this->m_line_height, 0, kLongestPx);
    }
    int render(int x, int y, int max_width, bool second_pass = false) override {
        return Base::render(x, y, std::clamp(max_width, -kLongestPx, kLongestPx), second_pass);
    }
    bool get_predefined_height(int& height) const override {
        const bool known = Base::get_predefined_height(height);
        height = std::clamp(height, -kLongestPx, kLongestPx);
        return known;
    }
};

// A style element, as litehtml's own, with its stylesheet bounded before litehtml takes it.
class BoundedStyle final : public litehtml::element {
  public:
    using element::element;
    void parse_attributes() override {
        std::string text;
        for (auto& child : texts_)
            child->get_text(text);
        get_document()->add_stylesheet(BoundLengths(text).c_str(), nullptr, get_attr("media"));
    }
    bool appendChild(const ptr& el) override {
        texts_.push_back(el);
        return true;
    }
    const litehtml::tchar_t* get_tagName() const override { return "style"; }

  private:
    litehtml::elements_vector texts_;
};

// The cells of the page's table grids, counted as litehtml builds the grids: the rows of a table
// are its table-row children (and theirs in row groups), a row's cells its table-cell children,
// each cell taking colspan places after the places that the rowspans of the rows above hold. A
// table inside another's cell is laid out anew for each of that cell's three layouts (its least
// and its most width, then its own), so its cells count three times for each table around it.
class GridBudget {
  public:
    // Goes through the tree in document order, table by table, and takes out every row and cell
    // from the first that would take the grids past the budget.
    void Keep(const litehtml::element::ptr& root) {
        std::vector<std::pair<litehtml::element::ptr, size_t>> stack{{root, 1}};
        while (!stack.empty()) {
            auto [el, weight] = stack.back();
            stack.pop_back();
            const litehtml::style_display d = el->get_display();
            if (d == litehtml::display_table || d == litehtml::display_inline_table) {
                Table(el, weight);
                weight = std::min<size_t>(weight * 3, kMostTableCells + 1);
            }
            for (size_t i = el->get_children_count(); i-- > 0;)
                stack.emplace_back(el->get_child(static_cast<int>(i)), weight);
        }
        for (auto& el : dropped_)
            if (auto parent = el->parent()) parent->removeChild(el);
    }

  private:
    static bool Group(const litehtml::element::ptr& el) {
        const litehtml::style_display d = el->get_display();
        return el->get_children_count() > 0 && (d == litehtml::display_table_row_group ||
                                                d == litehtml::display_table_header_group ||
                                                d == litehtml::display_table_footer_group);
    }
    // The children of `el` that are `kind`, looking into row groups as litehtml does.
    static void Collect(const litehtml::element::ptr& el, litehtml::style_display kind,
                        std::vector<litehtml::element::ptr>& out) {
        for (size_t i = 0; i < el->get_children_count(); ++i) {
            litehtml::element::ptr child = el->get_child(static_cast<int>(i));
            if (Group(child)) {
                Collect(child, kind, out);
            } else if (child->get_display() == kind) {
                out.push_back(child);
            }
        }
    }
    // Whether place `col` of row `row` is held by a cell above that spans rows.
    bool Spanned(size_t row, size_t col) const {
        for (size_t above = row; above-- > 0;) {
            if (col < grid_[above].size() && grid_[above][col] > 1 &&
                static_cast<size_t>(grid_[above][col]) >= row - above + 1) {
                return true;
            }
        }
        return false;
    }
    // Whether a grid of `rows` by `columns` at `weight` fits in what the tables before leave.
    bool Fits(size_t rows, size_t columns, size_t weight) const {
        return !full_ && used_ + rows * columns * weight <= kMostTableCells;
    }
    void Table(const litehtml::element::ptr& table, size_t weight) {
        grid_.clear();
        size_t widest = 0;
        std::vector<litehtml::element::ptr> rows;
        Collect(table, litehtml::display_table_row, rows);
        for (const auto& row : rows) {
            if (!Fits(grid_.size() + 1, std::max<size_t>(widest, 1), weight)) {
                Drop(row);
                continue;
            }
            grid_.emplace_back();
            std::vector<litehtml::element::ptr> cells;
            Collect(row, litehtml::display_table_cell, cells);
            for (const auto& cell : cells) {
                std::vector<int>& places = grid_.back();
                size_t width = places.size();
                while (Spanned(grid_.size() - 1, width))
                    ++width;
                const int colspan = std::max(1, std::atoi(cell->get_attr("colspan", "1")));
                width += static_cast<size_t>(colspan);
                if (!Fits(grid_.size(), std::max(widest, width), weight)) {
                    Drop(cell);
                    continue;
                }
                places.resize(width - static_cast<size_t>(colspan), 1);
                places.push_back(std::atoi(cell->get_attr("rowspan", "1")));
                places.resize(width, 1);
                widest = std::max(widest, width);
            }
        }
        used_ += grid_.size() * widest * weight;
    }
    void Drop(const litehtml::element::ptr& el) {
        full_ = true;
        dropped_.push_back(el);
    }

    std::vector<std::vector<int>> grid_;  // the current table's rowspan at each place
    size_t used_ = 0;                     // the weighted cells of the tables before it
    bool full_ = false;
    std::vector<litehtml::element::ptr> dropped_;
};

// The page's root: the page's table grids are kept within the budget before litehtml builds them.
class BoundedRoot final : public Bounded<litehtml::html_tag> {
  public:
    using Bounded::Bounded;
    void init() override {
        GridBudget().Keep(shared_from_this());
        Bounded::init();
    }
};

template <class T>
litehtml::element::ptr Make(const std::shared_ptr<litehtml::document>& doc) {
    return std::make_shared<T>(doc);
}

}  // namespace

std::string BoundLengths(std::string_view css) {
    std::string out;
    out.reserve(css.size());
    for (size_t at = 0; at < css.size();) {
        const char ch = css[at];
        const bool afterName = at > 0 && NameChar(css[at - 1]);
        size_t end = at + 1;
        if (!afterName && StartsWithUrl(css, at)) {
            // An address is no length: it ends at its bracket, or where the declaration or the
            // rule does, so that nothing after it escapes.
            end = std::min(css.find_first_of(");}{", at + 4), css.size());
            out.append(css.substr(at, end - at));
        } else if (NumberChar(ch)) {
            // A number as litehtml reads one (digits, points and signs), then its unit; digits
            // that continue a name or a colour are left alone.
            end = at;
            while (end < css.size() && NumberChar(css[end]))
                ++end;
            const std::string number(css.substr(at, end - at));
            size_t unitEnd = end;
            while (unitEnd < css.size() &&
                   (std::isalpha(static_cast<unsigned char>(css[unitEnd])) || css[unitEnd] == '%'))
                ++unitEnd;
            const double value = std::strtod(number.c_str(), nullptr);
            const double most = MostIn(std::string(css.substr(end, unitEnd - end)));
            if (afterName || (std::isfinite(value) && std::fabs(value) <= most)) {
                out.append(number);
            } else {
                out.append(value < 0 ? "-" : "").append(std::to_string(static_cast<long>(most)));
            }
        } else {
            out.push_back(ch);
        }
        at = end;
    }
    return out;
}

std::string BoundSpan(std::string_view value, int most) {
    return std::to_string(std::clamp(SpanOf(value), 1, most));
}

litehtml::element::ptr MakeElement(std::string_view tag,
                                   const std::shared_ptr<litehtml::document>& doc) {
    using namespace litehtml;
    struct Kind {
        std::string_view tag;
        element::ptr (*make)(const std::shared_ptr<document>&);
    };
    // The elements litehtml makes for these tags; a list item is a plain element here, as list
    // markers show no numbers.
    static constexpr Kind kKinds[] = {
        {"br", Make<Bounded<el_break>>},  {"p", Make<Bounded<el_para>>},
        {"img", Make<Bounded<el_image>>}, {"table", Make<Bounded<el_table>>},
        {"td", Make<Bounded<el_td>>},     {"th", Make<Bounded<el_td>>},
        {"link", Make<Bounded<el_link>>}, {"title", Make<Bounded<el_title>>},
        {"a", Make<Bounded<el_anchor>>},  {"tr", Make<Bounded<el_tr>>},
        {"style", Make<BoundedStyle>},    {"base", Make<Bounded<el_base>>},
        {"body", Make<Bounded<el_body>>}, {"div", Make<Bounded<el_div>>},
        {"font", Make<Bounded<el_font>>}, {"html", Make<BoundedRoot>},
    };
    if (tag == "script") return nullptr;
    for (const Kind& k : kKinds)
        if (k.tag == tag) return k.make(doc);
    return Make<Bounded<html_tag>>(doc);
}

}  // namespace plat::render
