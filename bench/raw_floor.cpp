// The floor below Qt for the game's process figures: a plain xcb window of the game's client size,
// woken 64 times a second on an absolute timer (a timerfd), that shows what the game shows in a
// case by the cheapest means an X client has for pixels drawn on its side. The window's picture
// lives in the client's memory (as the game's backing store does); a change is drawn there and
// marks the rectangle it changed; when the turn is done, the rectangles of the turn are put with
// xcb_put_image (ZPixmap, 4 bytes a pixel, straight into the window), one request each, a
// rectangle that another of the turn contains left out, and the turn ends with one flush. No
// MIT-SHM: the game sends its pixels in the requests too. Nothing is copied from pixmaps on the
// server: every pixel that changes on the screen travels, as the game's do.
//
// What changes, as in the game: a caption, its whole label; a figure that falls, moves or
// turns, the columns and rows its cells take before and after, the game's rectangle for it; a
// landing, the landed figure's rectangle, the new figure's at the top (with the place the one
// before was shown at, where it was taken down unseen), the next figure's picture (68 x 68), the
// score, the time bonus and the total captions; a pad button pressed or released, the button.
// The X events it reads are the exposures and, with keys, the key presses and releases.
//
// usage: raw_floor CASE
//   untouched  level 0: the figure falls a row every 150 ticks; the time bonus caption counts
//              down from 200 at the first 201 ticks
//   bonus      the same with the time bonus caption rewritten at every tick, without end
//   keys       untouched, and the arrow keys: Left and Right move the figure a column, Up turns
//              it; the pad's button shows pressed until the key's release
//   level10    the figure falls a row every tick and lands as the game's figures do at level 10;
//              the time bonus caption changes every tick
//   landing    a landing every 20 ticks (the level-10 game's rate in the 1.5 s that
//              process_measure.sh measures), the figure taken to its landing row unseen first;
//              the time bonus caption counts down at every tick between, as the game's does
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr const char* kTitle = "Zelmora raw floor";
constexpr int kWidth = 402, kHeight = 533;  // the game's client area
constexpr long kPeriodNs = 15'625'000;      // 64 Hz

// Colours as 0xRRGGBB.
constexpr uint32_t kLightGrey = 0xC0C0C0, kBlack = 0x000000, kWhite = 0xFFFFFF;
constexpr uint32_t kDarkGrey = 0x808080, kGrid = 0x96AFAF, kCyan = 0x00FFFF;
constexpr uint32_t kPaleCyan = 0xC0FFFF, kYellow = 0xFFFF00, kGreen = 0x00FF00;
constexpr uint32_t kDarkGreen = 0x00C000, kButton = 0x808080;

struct Rect {
    int x, y, w, h;
    bool contains(const Rect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
    bool empty() const { return w <= 0 || h <= 0; }
};

Rect united(const Rect& a, const Rect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.w, b.x + b.w) - x, std::max(a.y + a.h, b.y + b.h) - y};
}

// The game's places in pixels at scale 1 (its twips / 15, rounded).
constexpr Rect kWell = {8, 7, 233, 433};          // the well with its 2-pixel sunken frame
constexpr Rect kInner = {10, 9, 229, 429};        // the well's picture
constexpr double kScaleX = 3760, kScaleY = 7760;  // the well's logical scale; a cell is 250
constexpr Rect kNext = {287, 183, 68, 68};        // the next figure, inside the circle
constexpr Rect kTimeBonus = {272, 456, 32, 17};
constexpr Rect kTotalScore = {344, 456, 49, 17};
constexpr Rect kScore = {264, 96, 113, 25};
constexpr Rect kRotateButton = {108, 472, 33, 17};
constexpr Rect kLeftButton = {68, 496, 33, 17};
constexpr Rect kRightButton = {148, 496, 33, 17};
constexpr Rect kDownButton = {108, 496, 33, 17};
constexpr int kColumns = 15, kRows = 31;  // the visible well

// Digits of the captions: 11-pixel bold for the small labels, 19-pixel for the score.
struct Face {
    int w, h;
};
constexpr Face kSmall = {7, 13}, kLarge = {11, 19};

// A figure box as the game keeps it, [x][y], with its top-left cell in the well. The figures
// alternate between the first one and the first one turned, so that the new figure and the next
// one differ from the last, as the game's deal makes them.
using Box = std::array<std::array<bool, 4>, 4>;
constexpr Box kFirstFigure = {{{false, false, false, false},
                               {true, true, true, false},
                               {true, false, false, false},
                               {false, false, false, false}}};

Box turned(const Box& box) {
    Box out{};
    for (size_t x = 0; x < 4; ++x)
        for (size_t y = 0; y < 4; ++y) out[3 - y][x] = box[x][y];
    return out;
}

// Ticks from one landing to the next in a level-10 game of the game's own deal (its first
// figure falls 28 rows, the stack grows under the others); then the well is full and starts over.
constexpr std::array<int, 12> kLevel10Landings = {29, 25, 23, 19, 17, 15, 13, 11, 7, 6, 3, 1};
constexpr int kLandingEvery = 20;
constexpr int kTimeBonusTicks = 200;
constexpr int kFallTicksLevel0 = 150;

// Keysyms of the arrow keys.
constexpr uint32_t kXkLeft = 0xff51, kXkUp = 0xff52, kXkRight = 0xff53;

enum class Case { Untouched, Bonus, Keys, Level10, Landing };

// The pixels of a well cell box (corners 28 and 222 within its 250) as the game's canvas
// covers them, in window coordinates: those whose centres lie inside.
Rect cellRect(int column, int row) {
    const double sx = kInner.w / kScaleX, sy = kInner.h / kScaleY;
    const auto first = [](double v) { return static_cast<int>(std::ceil(v - 0.5)); };
    const auto last = [](double v) { return static_cast<int>(std::floor(v - 0.5)); };
    const double x = column * 250.0, y = row * 250.0;
    const int left = first((x + 28) * sx), top = first((y + 28) * sy);
    const int right = last((x + 222) * sx), bottom = last((y + 222) * sy);
    return {kInner.x + left, kInner.y + top, right - left + 1, bottom - top + 1};
}

// A cell of the next figure, drawn on the window in twips from the circle's centre.
Rect nextCellRect(int column, int row) {
    const auto px = [](double twips) { return static_cast<int>(std::floor(twips / 15 + 0.5)); };
    const double x = 4306 + column * 250.0, y = 2746 + row * 250.0;
    const int left = px(x + 28), top = px(y + 28);
    return {left, top, px(x + 222) - left + 1, px(y + 222) - top + 1};
}

// The rectangle the game puts for a figure's cells at box position (x, y): the whole pitch of
// the columns and rows they take (15 pixels a column, 429 / 31.04 a row), grid lines within.
Rect figureBox(const Box& box, int x, int y) {
    int left = kColumns, right = -1, top = kRows, bottom = -1;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (box[static_cast<size_t>(i)][static_cast<size_t>(j)]) {
                left = std::min(left, x + i), right = std::max(right, x + i);
                top = std::min(top, y + j), bottom = std::max(bottom, y + j);
            }
    if (right < 0) return {0, 0, 0, 0};
    const auto rowY = [](int row) {
        return kInner.y + 1 + static_cast<int>(std::floor(row * 250.0 * kInner.h / kScaleY));
    };
    const int x0 = kInner.x + 2 + 15 * left;
    return {x0, rowY(top), 15 * (right + 1) + kInner.x + 2 - x0, rowY(bottom + 1) - rowY(top)};
}

class RawFloor {
  public:
    explicit RawFloor(Case c) : case_(c) {}
    int run();

  private:
    // Setup.
    bool connect();
    void createWindow();
    void setProperty(xcb_window_t w, const char* name, xcb_atom_t type, int format,
                     const void* data, uint32_t count);
    xcb_atom_t atom(const char* name);
    uint32_t pixel(uint32_t rgb) const;
    void drawStart();
    void findArrowKeys();

    // Drawing into the picture; each marks what it changed.
    void fill(const Rect& r, uint32_t rgb);
    void drawCell(const Rect& r, uint32_t border, uint32_t inside);
    void drawCells(const Box& box, int x, int y, uint32_t border, uint32_t inside);
    void drawNumber(const Rect& label, long value, Face face, uint32_t fore);
    void drawButton(const Rect& button, uint32_t face);
    void drawNext();
    void mark(const Rect& r) { damage_.push_back(r); }
    void moveFigure(const Box& box, int x, int y);
    void land(int shownY);
    void tick();
    void key(xcb_keycode_t code, bool press);

    // Showing: the turn's rectangles on the window.
    void present();
    void put(const Rect& r);

    Case case_;
    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    xcb_visualtype_t* visual_ = nullptr;
    size_t maxRequestBytes_ = 0;

    std::vector<uint32_t> picture_;  // the window's pixels, row by row
    std::vector<uint32_t> rows_;     // a rectangle's rows side by side, as a request takes them
    std::vector<Rect> damage_;       // changed this turn

    xcb_keycode_t left_ = 0, up_ = 0, right_ = 0;

    long ticks_ = 0;
    Box figure_ = kFirstFigure;
    Box next_ = turned(kFirstFigure);
    int figureX_ = 5, figureY_ = 0;  // the box's top-left cell in the visible well
    int sinceLanding_ = 0;
    size_t landing_ = 0;
    long score_ = 0, totalTime_ = 0;  // tenths, and the summed time bonus
};

bool RawFloor::connect() {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) {
        std::fprintf(stderr, "raw_floor: no X server\n");
        return false;
    }
    const xcb_setup_t* setup = xcb_get_setup(c_);
    screen_ = xcb_setup_roots_iterator(setup).data;
    for (auto d = xcb_screen_allowed_depths_iterator(screen_); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen_->root_visual) visual_ = v.data;
    if (visual_ == nullptr || visual_->_class != XCB_VISUAL_CLASS_TRUE_COLOR) {
        std::fprintf(stderr, "raw_floor: the root visual is not TrueColor\n");
        return false;
    }
    bool fourBytes = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
        if (f.data->depth == screen_->root_depth)
            fourBytes = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    if (!fourBytes || setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        std::fprintf(stderr, "raw_floor: the screen's pixels are not 32-bit LSB first\n");
        return false;
    }
    // In 4-byte units, with BIG-REQUESTS where the server has it.
    maxRequestBytes_ = static_cast<size_t>(xcb_get_maximum_request_length(c_)) * 4;
    return true;
}

xcb_atom_t RawFloor::atom(const char* name) {
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

void RawFloor::setProperty(xcb_window_t w, const char* name, xcb_atom_t type, int format,
                           const void* data, uint32_t count) {
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, atom(name), type,
                        static_cast<uint8_t>(format), count, data);
}

// A colour in the visual's masks.
uint32_t RawFloor::pixel(uint32_t rgb) const {
    const auto channel = [](uint32_t value, uint32_t mask) {
        if (mask == 0) return 0u;
        int shift = 0;
        while (!((mask >> shift) & 1u)) ++shift;
        const uint32_t top = mask >> shift;
        return ((value * top + 127) / 255) << shift;
    };
    return channel((rgb >> 16) & 0xFF, visual_->red_mask) |
           channel((rgb >> 8) & 0xFF, visual_->green_mask) |
           channel(rgb & 0xFF, visual_->blue_mask);
}

void RawFloor::createWindow() {
    window_ = xcb_generate_id(c_);
    uint32_t events = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    if (case_ == Case::Keys) events |= XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE;
    const uint32_t values[] = {pixel(kBlack), events};
    xcb_create_window(c_, XCB_COPY_FROM_PARENT, window_, screen_->root, 0, 0, kWidth, kHeight, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK, values);
    const auto length = static_cast<uint32_t>(std::strlen(kTitle));
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        length, kTitle);
    setProperty(window_, "_NET_WM_NAME", atom("UTF8_STRING"), 8, kTitle, length);
    // WM_HINTS: it takes the input focus. WM_NORMAL_HINTS: a fixed size, as the game's.
    const uint32_t hints[9] = {1, 1, 0, 0, 0, 0, 0, 0, 0};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS,
                        32, 9, hints);
    uint32_t size[18] = {};
    size[0] = 16 | 32;  // PMinSize | PMaxSize
    size[5] = size[7] = kWidth;
    size[6] = size[8] = kHeight;
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NORMAL_HINTS,
                        XCB_ATOM_WM_SIZE_HINTS, 32, 18, size);
    gc_ = xcb_generate_id(c_);
    const uint32_t gcValues[] = {0};
    xcb_create_gc(c_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, gcValues);
}

void RawFloor::fill(const Rect& r, uint32_t rgb) {
    const uint32_t colour = pixel(rgb);
    const int x0 = std::max(r.x, 0), x1 = std::min(r.x + r.w, kWidth);
    for (int y = std::max(r.y, 0); y < std::min(r.y + r.h, kHeight); ++y) {
        uint32_t* row = picture_.data() + static_cast<size_t>(y) * kWidth;
        std::fill(row + x0, row + x1, colour);
    }
}

void RawFloor::drawCell(const Rect& r, uint32_t border, uint32_t inside) {
    fill(r, border);
    if (inside != border) fill({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, inside);
}

void RawFloor::drawCells(const Box& box, int x, int y, uint32_t border, uint32_t inside) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (box[static_cast<size_t>(i)][static_cast<size_t>(j)])
                drawCell(cellRect(x + i, y + j), border, inside);
}

// A number centred at the top of a black label, seven-segment digits in the caption's colour.
void RawFloor::drawNumber(const Rect& label, long value, Face face, uint32_t fore) {
    // Segments a (top), b, c (right, top to bottom), d (bottom), e, f (left), g (middle).
    constexpr std::array<uint8_t, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                   0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    fill(label, kBlack);
    const std::string digits = std::to_string(value);
    const int t = face.h > 15 ? 3 : 2, w = face.w - 1, h = face.h - 2, mid = h / 2;
    int x = label.x + (label.w - static_cast<int>(digits.size()) * face.w) / 2;
    const int y = label.y + 2;
    for (const char d : digits) {
        const std::array<Rect, 7> segments = {Rect{x, y, w, t},
                                              Rect{x + w - t, y, t, mid + 1},
                                              Rect{x + w - t, y + mid, t, h - mid},
                                              Rect{x, y + h - t, w, t},
                                              Rect{x, y + mid, t, h - mid},
                                              Rect{x, y, t, mid + 1},
                                              Rect{x, y + mid - t / 2, w, t}};
        for (size_t s = 0; s < segments.size(); ++s)
            if (kSegments[static_cast<size_t>(d - '0')] & (1u << s)) fill(segments[s], fore);
        x += face.w;
    }
    mark(label);
}

void RawFloor::drawButton(const Rect& button, uint32_t face) {
    fill(button, kBlack);
    fill({button.x + 1, button.y + 1, button.w - 2, button.h - 2}, face);
    mark(button);
}

// The next figure's picture: a new figure in it.
void RawFloor::drawNext() {
    fill(kNext, kBlack);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (next_[static_cast<size_t>(i)][static_cast<size_t>(j)])
                drawCell(nextCellRect(i, j), kCyan, kCyan);
    mark(kNext);
}

// What the window shows at the start: the empty well with its grid, the figure, the labels and
// the buttons.
void RawFloor::drawStart() {
    picture_.assign(static_cast<size_t>(kWidth) * kHeight, pixel(kBlack));
    fill(kWell, kDarkGrey);
    fill({kWell.x + 1, kWell.y + 1, kWell.w - 1, kWell.h - 1}, kWhite);
    fill({kWell.x + 1, kWell.y + 1, kWell.w - 2, kWell.h - 2}, kLightGrey);
    fill(kInner, kBlack);
    for (int column = 0; column <= kColumns; ++column) {
        const int x = static_cast<int>(std::floor(column * 250.0 * kInner.w / kScaleX));
        if (x < kInner.w)
            fill({kInner.x + x, kInner.y, 1, static_cast<int>(kRows * 250.0 * kInner.h / kScaleY)},
                 kGrid);
    }
    for (int row = 0; row <= kRows; ++row) {
        const int y = static_cast<int>(std::floor(row * 250.0 * kInner.h / kScaleY));
        if (y < kInner.h)
            fill({kInner.x, kInner.y + y, static_cast<int>(kColumns * 250.0 * kInner.w / kScaleX),
                  1},
                 kGrid);
    }
    drawCells(figure_, figureX_, figureY_, kCyan, kPaleCyan);
    drawNext();
    for (const Rect& label : {kTimeBonus, kTotalScore, kScore}) fill(label, kBlack);
    for (const Rect& button : {kRotateButton, kLeftButton, kRightButton, kDownButton})
        drawButton(button, kButton);
    damage_.clear();
    mark({0, 0, kWidth, kHeight});
}

void RawFloor::findArrowKeys() {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    const auto count = static_cast<uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> map(
        xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, setup->min_keycode, count),
                                       nullptr),
        &std::free);
    if (!map) return;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map.get());
    for (int k = 0; k < count; ++k) {
        const xcb_keysym_t sym = syms[static_cast<size_t>(k) * map->keysyms_per_keycode];
        const auto code = static_cast<xcb_keycode_t>(setup->min_keycode + k);
        if (sym == kXkLeft) left_ = code;
        if (sym == kXkUp) up_ = code;
        if (sym == kXkRight) right_ = code;
    }
}

// The figure from where it stands to the box and place given: its old cells go black, the new
// ones are drawn, and the box around both is what changed.
void RawFloor::moveFigure(const Box& box, int x, int y) {
    const Rect before = figureBox(figure_, figureX_, figureY_);
    drawCells(figure_, figureX_, figureY_, kBlack, kBlack);
    figure_ = box;
    figureX_ = x;
    figureY_ = y;
    drawCells(figure_, figureX_, figureY_, kCyan, kPaleCyan);
    mark(united(before, figureBox(figure_, figureX_, figureY_)));
}

// The figure becomes part of the well where it stands (in the landing case it was taken there
// unseen: its old place goes black); the next one appears at the top, a new one in the next
// figure's picture, and the score and both time bonus captions are rewritten.
void RawFloor::land(int shownY) {
    const Rect shown = figureBox(figure_, figureX_, shownY);
    if (shownY != figureY_) {
        drawCells(figure_, figureX_, shownY, kBlack, kBlack);
        mark(shown);
    }
    drawCells(figure_, figureX_, figureY_, kYellow, kYellow);
    mark(figureBox(figure_, figureX_, figureY_));
    score_ += (201 - sinceLanding_) * 10 + 16;
    totalTime_ += 201 - sinceLanding_;
    sinceLanding_ = 0;
    const Box was = figure_;
    figure_ = next_;
    next_ = was;
    figureX_ = 5;
    figureY_ = 0;
    // The well full, it starts over empty.
    if (++landing_ == kLevel10Landings.size()) {
        landing_ = 0;
        drawStart();
    }
    drawCells(figure_, figureX_, figureY_, kCyan, kPaleCyan);
    mark(united(figureBox(figure_, figureX_, figureY_), shownY == 0 ? shown : Rect{0, 0, 0, 0}));
    drawNext();
    drawNumber(kScore, score_ / 10, kLarge, kYellow);
    drawNumber(kTotalScore, totalTime_, kSmall, kDarkGreen);
    drawNumber(kTimeBonus, kTimeBonusTicks, kSmall, kDarkGreen);
}

void RawFloor::tick() {
    ++ticks_;
    switch (case_) {
        case Case::Untouched:
        case Case::Keys:
        case Case::Bonus:
            if (ticks_ <= kTimeBonusTicks + 1 || case_ == Case::Bonus)
                drawNumber(kTimeBonus, kTimeBonusTicks - (ticks_ - 1) % (kTimeBonusTicks + 1),
                           kSmall, kDarkGreen);
            if (ticks_ % kFallTicksLevel0 == 0 && figureY_ + 3 < kRows)
                moveFigure(figure_, figureX_, figureY_ + 1);
            break;
        case Case::Level10:
            ++sinceLanding_;
            if (sinceLanding_ >= kLevel10Landings[landing_]) {
                land(figureY_);
                break;
            }
            drawNumber(kTimeBonus, kTimeBonusTicks - sinceLanding_, kSmall, kDarkGreen);
            moveFigure(figure_, figureX_, figureY_ + 1);
            break;
        case Case::Landing:
            ++sinceLanding_;
            if (sinceLanding_ >= kLandingEvery) {
                const int shownY = figureY_;
                figureY_ = kLevel10Landings[landing_] - 1;
                land(shownY);
                break;
            }
            drawNumber(kTimeBonus, kTimeBonusTicks - sinceLanding_, kSmall, kDarkGreen);
            break;
    }
}

// Left and Right move the figure a column within the well, Up turns it as the game does; the
// pad's button shows the press until the release.
void RawFloor::key(xcb_keycode_t code, bool press) {
    const Rect* button = code == left_    ? &kLeftButton
                         : code == right_ ? &kRightButton
                         : code == up_    ? &kRotateButton
                                          : nullptr;
    if (button == nullptr) return;
    if (!press) {
        drawButton(*button, kButton);
        return;
    }
    drawButton(*button, code == up_ ? kYellow : kGreen);
    if (code == up_) {
        moveFigure(turned(figure_), figureX_, figureY_);
        return;
    }
    const int x = figureX_ + (code == left_ ? -1 : 1);
    if (x >= 0 && x + 3 < kColumns) moveFigure(figure_, x, figureY_);
}

// The turn's rectangles, each once: one that another of them contains is left out.
void RawFloor::present() {
    for (size_t i = 0; i < damage_.size(); ++i) {
        bool covered = false;
        for (size_t j = 0; j < damage_.size() && !covered; ++j)
            covered = j != i && damage_[j].contains(damage_[i]) &&
                      (!damage_[i].contains(damage_[j]) || j < i);
        if (!covered && !damage_[i].empty()) put(damage_[i]);
    }
    damage_.clear();
}

// A rectangle of the picture in as few requests as the server's request size allows.
void RawFloor::put(const Rect& r) {
    constexpr size_t kHeader = 24;
    const size_t rowBytes = static_cast<size_t>(r.w) * 4;
    const int band = static_cast<int>(std::max<size_t>(1, (maxRequestBytes_ - kHeader) / rowBytes));
    for (int y = r.y; y < r.y + r.h; y += band) {
        const int rows = std::min(band, r.y + r.h - y);
        rows_.resize(static_cast<size_t>(r.w) * static_cast<size_t>(rows));
        for (int k = 0; k < rows; ++k)
            std::memcpy(rows_.data() + static_cast<size_t>(k) * static_cast<size_t>(r.w),
                        picture_.data() + static_cast<size_t>(y + k) * kWidth + r.x, rowBytes);
        xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_, static_cast<uint16_t>(r.w),
                      static_cast<uint16_t>(rows), static_cast<int16_t>(r.x),
                      static_cast<int16_t>(y), 0, screen_->root_depth,
                      static_cast<uint32_t>(rowBytes * static_cast<size_t>(rows)),
                      reinterpret_cast<const uint8_t*>(rows_.data()));
    }
}

int RawFloor::run() {
    if (!connect()) return 2;
    createWindow();
    drawStart();
    if (case_ == Case::Keys) findArrowKeys();
    xcb_map_window(c_, window_);
    xcb_flush(c_);
    damage_.clear();  // the first exposure puts the whole picture

    const int timer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    itimerspec due{};
    due.it_interval.tv_nsec = kPeriodNs;
    due.it_value = now;
    due.it_value.tv_nsec += kPeriodNs;
    if (due.it_value.tv_nsec >= 1'000'000'000) {
        due.it_value.tv_nsec -= 1'000'000'000;
        ++due.it_value.tv_sec;
    }
    // Absolute: every tick is due at the start plus a whole number of periods.
    if (timer < 0 || timerfd_settime(timer, TFD_TIMER_ABSTIME, &due, nullptr) != 0) {
        std::perror("raw_floor: timerfd");
        return 2;
    }
    std::array<pollfd, 2> fds = {pollfd{xcb_get_file_descriptor(c_), POLLIN, 0},
                                 pollfd{timer, POLLIN, 0}};
    for (;;) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
            const uint8_t type = event->response_type & 0x7F;
            if (type == XCB_EXPOSE) {
                const auto* e = reinterpret_cast<xcb_expose_event_t*>(event);
                mark({e->x, e->y, e->width, e->height});
            }
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
                key(reinterpret_cast<xcb_key_press_event_t*>(event)->detail, type == XCB_KEY_PRESS);
            std::free(event);
        }
        if (xcb_connection_has_error(c_)) break;
        // One flush a turn: a landing's rectangles and the caption go out together.
        present();
        xcb_flush(c_);
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[1].revents & POLLIN) {
            uint64_t expired = 0;
            // A late wake-up catches up on the ticks it missed.
            if (read(timer, &expired, sizeof expired) == sizeof expired)
                for (uint64_t i = 0; i < expired; ++i) tick();
        }
    }
    close(timer);
    xcb_disconnect(c_);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string name = argc > 1 ? argv[1] : "";
    const std::vector<std::pair<std::string, Case>> cases = {{"untouched", Case::Untouched},
                                                             {"bonus", Case::Bonus},
                                                             {"keys", Case::Keys},
                                                             {"level10", Case::Level10},
                                                             {"landing", Case::Landing}};
    for (const auto& [key, value] : cases)
        if (name == key) return RawFloor(value).run();
    std::fprintf(stderr, "usage: raw_floor untouched|bonus|keys|level10|landing\n");
    return 2;
}
