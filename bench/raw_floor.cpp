// The floor below Qt for the game's process figures: a plain xcb window of the game's client size,
// woken 64 times a second on an absolute timer (a timerfd), that puts on the window only the
// rectangles the game changes in a case, at the game's places and sizes. Everything it shows is
// drawn once at the start into server pixmaps (the well, its cells, the digits of the captions,
// the buttons; a landing adds its cells to the well's), so a change is a few xcb_copy_area
// requests and one flush; no MIT-SHM, no pixels travel. The X events it reads are the exposures
// and, with keys, the key presses and releases.
//
// usage: raw_floor CASE
//   untouched  level 0: the figure falls a row every 150 ticks; the time bonus caption counts
//              down from 200 at the first 201 ticks
//   bonus      the same with the time bonus caption rewritten at every tick, without end
//   keys       untouched, and the arrow keys: Left and Right move the figure a column, Up turns
//              it; the pad's button shows pressed until the key's release
//   level10    the figure falls a row every tick and lands as the game's figures do at level 10;
//              the time bonus caption changes every tick; a landing redraws the well, the next
//              figure and three captions
//   landing    a landing every 20 ticks (the level-10 game's rate in the 1.5 s that
//              process_measure.sh measures), the figure put on its landing row first; the time
//              bonus caption counts down at every tick between, as the game's does
#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <xcb/xcb.h>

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
};

// The game's places in pixels at scale 1 (its twips / 15, rounded).
constexpr Rect kWell = {8, 7, 233, 433};          // the well with its 2-pixel sunken frame
constexpr Rect kInner = {10, 9, 229, 429};        // the well's picture
constexpr double kScaleX = 3760, kScaleY = 7760;  // the well's logical scale; a cell is 250
constexpr Rect kNext = {287, 183, 68, 68};        // the next figure, inside the circle
constexpr Rect kTimeBonus = {272, 456, 33, 17};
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

// A figure box as the game keeps it, [x][y], with its top-left cell in the well.
using Box = std::array<std::array<bool, 4>, 4>;
constexpr Box kFirstFigure = {{{false, false, false, false},
                               {true, true, true, false},
                               {true, false, false, false},
                               {false, false, false, false}}};

// Ticks from one landing to the next in a level-10 game of the game's own deal (its first
// figure falls 28 rows, the stack grows under the others); then the well is full and starts over.
constexpr std::array<int, 12> kLevel10Landings = {29, 25, 23, 19, 17, 15, 13, 11, 7, 6, 3, 1};
constexpr int kLandingEvery = 20;
constexpr int kTimeBonusTicks = 200;
constexpr int kFallTicksLevel0 = 150;

// Keysyms of the arrow keys.
constexpr uint32_t kXkLeft = 0xff51, kXkUp = 0xff52, kXkRight = 0xff53;

enum class Case { Untouched, Bonus, Keys, Level10, Landing };

xcb_rectangle_t toXcb(const Rect& r) {
    return {static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<uint16_t>(r.w),
            static_cast<uint16_t>(r.h)};
}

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
    xcb_pixmap_t pixmap(int w, int h);
    void fill(xcb_drawable_t d, const Rect& r, uint32_t rgb);
    void drawPictures();
    void drawDigits(xcb_pixmap_t strip, Face face, uint32_t fore);
    void drawCell(xcb_pixmap_t p, const Rect& r, uint32_t border, uint32_t inside);
    void findArrowKeys();

    // Showing.
    void copy(xcb_drawable_t from, int sx, int sy, xcb_drawable_t to, const Rect& r);
    void putCells(const Box& box, int x, int y, xcb_pixmap_t from, xcb_drawable_t to);
    void putNumber(const Rect& label, long value, xcb_pixmap_t strip, Face face);
    void putButton(const Rect& button, int state);
    void moveFigure(const Box& box, int x, int y);
    void exposeAll();
    void land();
    void tick();
    void key(xcb_keycode_t code, bool press);

    Case case_;
    xcb_connection_t* c_ = nullptr;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = 0;
    xcb_gcontext_t gc_ = 0;
    xcb_visualtype_t* visual_ = nullptr;

    xcb_pixmap_t background_ = 0;  // the whole window as it stands without captions and figure
    xcb_pixmap_t wellBlank_ = 0;   // the empty well
    xcb_pixmap_t well_ = 0;        // the well with its landed cells
    xcb_pixmap_t black_ = 0;       // the back of labels, cells and the next figure
    xcb_pixmap_t figureCell_ = 0, fixedCell_ = 0, nextCell_ = 0;
    xcb_pixmap_t smallDigits_ = 0, largeDigits_ = 0;
    xcb_pixmap_t buttons_ = 0;  // normal, Left or Right pressed, Up pressed

    xcb_keycode_t left_ = 0, up_ = 0, right_ = 0;

    long ticks_ = 0;
    Box figure_ = kFirstFigure;
    int figureX_ = 5, figureY_ = 0;  // the box's top-left cell in the visible well
    int sinceLanding_ = 0;
    size_t landing_ = 0;
    long bonusShown_ = -1;
    long score_ = 0, totalTime_ = 0;  // tenths, and the summed time bonus
};

bool RawFloor::connect() {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) {
        std::fprintf(stderr, "raw_floor: no X server\n");
        return false;
    }
    screen_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data;
    for (auto d = xcb_screen_allowed_depths_iterator(screen_); d.rem; xcb_depth_next(&d))
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v))
            if (v.data->visual_id == screen_->root_visual) visual_ = v.data;
    if (visual_ == nullptr || visual_->_class != XCB_VISUAL_CLASS_TRUE_COLOR) {
        std::fprintf(stderr, "raw_floor: the root visual is not TrueColor\n");
        return false;
    }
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

xcb_pixmap_t RawFloor::pixmap(int w, int h) {
    const xcb_pixmap_t p = xcb_generate_id(c_);
    xcb_create_pixmap(c_, screen_->root_depth, p, window_, static_cast<uint16_t>(w),
                      static_cast<uint16_t>(h));
    return p;
}

void RawFloor::fill(xcb_drawable_t d, const Rect& r, uint32_t rgb) {
    const uint32_t colour = pixel(rgb);
    xcb_change_gc(c_, gc_, XCB_GC_FOREGROUND, &colour);
    const xcb_rectangle_t rect = toXcb(r);
    xcb_poly_fill_rectangle(c_, d, gc_, 1, &rect);
}

void RawFloor::drawCell(xcb_pixmap_t p, const Rect& r, uint32_t border, uint32_t inside) {
    fill(p, r, border);
    if (inside != border) fill(p, {r.x + 1, r.y + 1, r.w - 2, r.h - 2}, inside);
}

// Ten digits side by side, seven-segment shapes in the caption's colour on black.
void RawFloor::drawDigits(xcb_pixmap_t strip, Face face, uint32_t fore) {
    // Segments a (top), b, c (right, top to bottom), d (bottom), e, f (left), g (middle).
    constexpr std::array<uint8_t, 10> kSegments = {0x3F, 0x06, 0x5B, 0x4F, 0x66,
                                                   0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    fill(strip, {0, 0, 10 * face.w, face.h}, kBlack);
    const int t = face.h > 15 ? 3 : 2, w = face.w - 1, h = face.h - 2, mid = h / 2;
    for (int digit = 0; digit < 10; ++digit) {
        const int x = digit * face.w;
        const std::array<Rect, 7> segments = {Rect{x, 0, w, t},
                                              Rect{x + w - t, 0, t, mid + 1},
                                              Rect{x + w - t, mid, t, h - mid},
                                              Rect{x, h - t, w, t},
                                              Rect{x, mid, t, h - mid},
                                              Rect{x, 0, t, mid + 1},
                                              Rect{x, mid - t / 2, w, t}};
        for (size_t s = 0; s < segments.size(); ++s)
            if (kSegments[static_cast<size_t>(digit)] & (1u << s)) fill(strip, segments[s], fore);
    }
}

// What the window shows at the start, drawn once into pixmaps.
void RawFloor::drawPictures() {
    wellBlank_ = pixmap(kWell.w, kWell.h);
    fill(wellBlank_, {0, 0, kWell.w, kWell.h}, kDarkGrey);
    fill(wellBlank_, {1, 1, kWell.w - 1, kWell.h - 1}, kWhite);
    fill(wellBlank_, {1, 1, kWell.w - 2, kWell.h - 2}, kLightGrey);
    fill(wellBlank_, {kInner.x - kWell.x, kInner.y - kWell.y, kInner.w, kInner.h}, kBlack);
    const int ox = kInner.x - kWell.x, oy = kInner.y - kWell.y;
    for (int column = 0; column <= kColumns; ++column) {
        const int x = static_cast<int>(std::floor(column * 250.0 * kInner.w / kScaleX));
        if (x < kInner.w)
            fill(wellBlank_, {ox + x, oy, 1, static_cast<int>(kRows * 250.0 * kInner.h / kScaleY)},
                 kGrid);
    }
    for (int row = 0; row <= kRows; ++row) {
        const int y = static_cast<int>(std::floor(row * 250.0 * kInner.h / kScaleY));
        if (y < kInner.h)
            fill(wellBlank_,
                 {ox, oy + y, static_cast<int>(kColumns * 250.0 * kInner.w / kScaleX), 1}, kGrid);
    }
    well_ = pixmap(kWell.w, kWell.h);
    copy(wellBlank_, 0, 0, well_, {0, 0, kWell.w, kWell.h});

    black_ = pixmap(kScore.w, kNext.h);
    fill(black_, {0, 0, kScore.w, kNext.h}, kBlack);
    const Rect cell = cellRect(0, 0);
    const Rect largest = {0, 0, cell.w + 1, cell.h + 1};  // a cell's size varies by a pixel
    figureCell_ = pixmap(largest.w, largest.h);
    drawCell(figureCell_, largest, kCyan, kPaleCyan);
    fixedCell_ = pixmap(largest.w, largest.h);
    drawCell(fixedCell_, largest, kYellow, kYellow);
    const Rect next = nextCellRect(0, 0);
    nextCell_ = pixmap(next.w + 1, next.h + 1);
    drawCell(nextCell_, {0, 0, next.w + 1, next.h + 1}, kCyan, kCyan);

    smallDigits_ = pixmap(10 * kSmall.w, kSmall.h);
    drawDigits(smallDigits_, kSmall, kDarkGreen);
    largeDigits_ = pixmap(10 * kLarge.w, kLarge.h);
    drawDigits(largeDigits_, kLarge, kYellow);
    buttons_ = pixmap(3 * kLeftButton.w, kLeftButton.h);
    const std::array<uint32_t, 3> faces = {kButton, kGreen, kYellow};
    for (size_t i = 0; i < faces.size(); ++i) {
        const int x = static_cast<int>(i) * kLeftButton.w;
        fill(buttons_, {x, 0, kLeftButton.w, kLeftButton.h}, kBlack);
        fill(buttons_, {x + 1, 1, kLeftButton.w - 2, kLeftButton.h - 2}, faces[i]);
    }

    background_ = pixmap(kWidth, kHeight);
    fill(background_, {0, 0, kWidth, kHeight}, kBlack);  // the game shows a black window
    copy(wellBlank_, 0, 0, background_, kWell);
    for (const Rect& label : {kTimeBonus, kTotalScore, kScore, kNext})
        copy(black_, 0, 0, background_, label);
    for (const Rect& button : {kRotateButton, kLeftButton, kRightButton, kDownButton})
        copy(buttons_, 0, 0, background_, button);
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

void RawFloor::copy(xcb_drawable_t from, int sx, int sy, xcb_drawable_t to, const Rect& r) {
    xcb_copy_area(c_, from, to, gc_, static_cast<int16_t>(sx), static_cast<int16_t>(sy),
                  static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<uint16_t>(r.w),
                  static_cast<uint16_t>(r.h));
}

// The figure's cells at box position (x, y), on the window or on the well's pixmap.
void RawFloor::putCells(const Box& box, int x, int y, xcb_pixmap_t from, xcb_drawable_t to) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (!box[static_cast<size_t>(i)][static_cast<size_t>(j)]) continue;
            Rect r = cellRect(x + i, y + j);
            if (to == well_) r = {r.x - kWell.x, r.y - kWell.y, r.w, r.h};
            copy(from, 0, 0, to, r);
        }
}

// The figure from where it stands to the box and place given: the cells it leaves go black,
// then the new ones are put.
void RawFloor::moveFigure(const Box& box, int x, int y) {
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) {
            if (!figure_[static_cast<size_t>(i)][static_cast<size_t>(j)]) continue;
            const int ni = figureX_ + i - x, nj = figureY_ + j - y;
            const bool stays = ni >= 0 && ni < 4 && nj >= 0 && nj < 4 &&
                               box[static_cast<size_t>(ni)][static_cast<size_t>(nj)];
            if (!stays) copy(black_, 0, 0, window_, cellRect(figureX_ + i, figureY_ + j));
        }
    figure_ = box;
    figureX_ = x;
    figureY_ = y;
    putCells(figure_, figureX_, figureY_, figureCell_, window_);
}

// A number centred at the top of a black label.
void RawFloor::putNumber(const Rect& label, long value, xcb_pixmap_t strip, Face face) {
    copy(black_, 0, 0, window_, label);
    const std::string digits = std::to_string(value);
    int x = label.x + (label.w - static_cast<int>(digits.size()) * face.w) / 2;
    for (const char d : digits) {
        copy(strip, (d - '0') * face.w, 0, window_, {x, label.y + 2, face.w, face.h});
        x += face.w;
    }
}

void RawFloor::putButton(const Rect& button, int state) {
    copy(buttons_, state * button.w, 0, window_, button);
}

void RawFloor::exposeAll() {
    copy(background_, 0, 0, window_, {0, 0, kWidth, kHeight});
    copy(well_, 0, 0, window_, kWell);
    putCells(figure_, figureX_, figureY_, figureCell_, window_);
    if (bonusShown_ >= 0) putNumber(kTimeBonus, bonusShown_, smallDigits_, kSmall);
    if (score_ > 0) {
        putNumber(kScore, score_ / 10, largeDigits_, kLarge);
        putNumber(kTotalScore, totalTime_, smallDigits_, kSmall);
    }
}

// The figure becomes part of the well; the well is shown again with the next figure at the top,
// the next one after it in the circle, the score and both time bonus captions.
void RawFloor::land() {
    putCells(figure_, figureX_, figureY_, fixedCell_, well_);
    score_ += (201 - sinceLanding_) * 10 + 16;
    totalTime_ += 201 - sinceLanding_;
    if (++landing_ == kLevel10Landings.size()) {
        landing_ = 0;
        copy(wellBlank_, 0, 0, well_, {0, 0, kWell.w, kWell.h});
    }
    sinceLanding_ = 0;
    figureX_ = 5;
    figureY_ = 0;
    copy(well_, 0, 0, window_, kWell);
    putCells(figure_, figureX_, figureY_, figureCell_, window_);
    copy(black_, 0, 0, window_, kNext);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            if (kFirstFigure[static_cast<size_t>(i)][static_cast<size_t>(j)])
                copy(nextCell_, 0, 0, window_, nextCellRect(i, j));
    putNumber(kScore, score_ / 10, largeDigits_, kLarge);
    putNumber(kTotalScore, totalTime_, smallDigits_, kSmall);
    bonusShown_ = kTimeBonusTicks;
    putNumber(kTimeBonus, bonusShown_, smallDigits_, kSmall);
}

void RawFloor::tick() {
    ++ticks_;
    switch (case_) {
        case Case::Untouched:
        case Case::Keys:
        case Case::Bonus:
            if (ticks_ <= kTimeBonusTicks + 1 || case_ == Case::Bonus) {
                bonusShown_ = kTimeBonusTicks - (ticks_ - 1) % (kTimeBonusTicks + 1);
                putNumber(kTimeBonus, bonusShown_, smallDigits_, kSmall);
            }
            if (ticks_ % kFallTicksLevel0 == 0 && figureY_ + 3 < kRows)
                moveFigure(figure_, figureX_, figureY_ + 1);
            break;
        case Case::Level10:
            ++sinceLanding_;
            if (sinceLanding_ >= kLevel10Landings[landing_]) {
                land();
                break;
            }
            bonusShown_ = kTimeBonusTicks - sinceLanding_;
            putNumber(kTimeBonus, bonusShown_, smallDigits_, kSmall);
            moveFigure(figure_, figureX_, figureY_ + 1);
            break;
        case Case::Landing:
            ++sinceLanding_;
            if (sinceLanding_ >= kLandingEvery) {
                figureY_ = kLevel10Landings[landing_] - 1;
                land();
                break;
            }
            bonusShown_ = kTimeBonusTicks - sinceLanding_;
            putNumber(kTimeBonus, bonusShown_, smallDigits_, kSmall);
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
        putButton(*button, 0);
        return;
    }
    putButton(*button, code == up_ ? 2 : 1);
    if (code == up_) {
        Box turned{};
        for (size_t x = 0; x < 4; ++x)
            for (size_t y = 0; y < 4; ++y) turned[3 - y][x] = figure_[x][y];
        moveFigure(turned, figureX_, figureY_);
        return;
    }
    const int x = figureX_ + (code == left_ ? -1 : 1);
    if (x >= 0 && x + 3 < kColumns) moveFigure(figure_, x, figureY_);
}

int RawFloor::run() {
    if (!connect()) return 2;
    createWindow();
    drawPictures();
    if (case_ == Case::Keys) findArrowKeys();
    xcb_map_window(c_, window_);
    xcb_flush(c_);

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
            if (type == XCB_EXPOSE && reinterpret_cast<xcb_expose_event_t*>(event)->count == 0)
                exposeAll();
            if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE)
                key(reinterpret_cast<xcb_key_press_event_t*>(event)->detail, type == XCB_KEY_PRESS);
            std::free(event);
        }
        if (xcb_connection_has_error(c_)) break;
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
