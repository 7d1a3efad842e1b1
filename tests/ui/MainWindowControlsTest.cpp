/*
 * Holds the main window to its design: the order, kind, parent, place, colours, fonts and texts of
 * its controls, then the state Form_Load() brings about. kDesign is the reference for the control
 * table, and smaller tables in the tests cover fonts, alignments, timers and labels. Controls are
 * looked up by name and index, with -1 for those outside an array. Tests that do not call
 * Form_Load() see the window as built, and those that do see it laid out for a game.
 */
#include <QAbstractButton>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <iterator>
#include <string>

#include "MainWindowFixture.h"
#include "ui/widgets/GameTimer.h"
#include "ui/widgets/GravityTimer.h"
#include "ui/widgets/Twips.h"
#include "ui/windows/FutureWindow.h"

namespace zelmora {
// Kinds by name in failure messages.
inline void PrintTo(ControlKind kind, std::ostream* os) {
    *os << controlKindName(kind).toStdString();
}
}  // namespace zelmora

namespace zelmora::testing {
namespace {

using Kind = ControlKind;

// One control as designed. Timers have neither place nor caption, and the main test stops early on
// them.
struct Row {
    const char* name;
    int index;
    Kind kind;
    // Null marks a timer, which is no widget and has no parent widget to compare.
    const char* container;  // object name of the parent
    // Null means the caption is not compared, as for the picture box and the shape. An empty
    // string is a real expectation: the control must start without text.
    const char* caption;
    // Relative to the container, not to the window: chkPause at 0, 240 lies inside frmMenu.
    QRect twips;  // left, top, width, height
    Color back;
};

constexpr Color kDarkRed = 0x000000C0;
constexpr Color kShadow = 0x00808080;

// The window's design, row by row in the window's order.
const std::vector<Row> kDesign = {
    {"chkMusic", -1, Kind::CheckBox, "frmMain", "Music", {0, 6720, 855, 255}, kBlack},
    {"chkFuture", -1, Kind::CheckBox, "frmMain", "Future", {0, 7200, 855, 255}, kBlack},
    {"chkAuto", -1, Kind::CheckBox, "frmMain", "Auto", {0, 6960, 855, 255}, kBlack},
    {"chkStat", -1, Kind::CheckBox, "frmMain", "Stat", {0, 7680, 855, 255}, kBlack},
    {"chkRec", -1, Kind::CheckBox, "frmMain", "Best", {0, 7440, 855, 255}, kBlack},
    {"tmrMigMenuControls", -1, Kind::Timer, nullptr, nullptr, {}, kBlack},
    {"frmMenu", -1, Kind::Frame, "frmMain", "Menu", {3000, 7200, 2892, 612}, kBlack},
    {"chkPause", -1, Kind::CheckBox, "frmMenu", "Pause", {0, 240, 732, 312}, kDarkRed},
    {"chkHelp", -1, Kind::CheckBox, "frmMenu", "Help", {720, 240, 732, 312}, kDarkRed},
    {"chkDemo", -1, Kind::CheckBox, "frmMenu", "Demo", {1440, 240, 732, 312}, kDarkRed},
    {"chkExit", -1, Kind::CheckBox, "frmMenu", "Exit", {2160, 240, 732, 312}, kDarkRed},
    {"tmrDemo", -1, Kind::Timer, nullptr, nullptr, {}, kBlack},
    {"tmrLevel", -1, Kind::Timer, nullptr, nullptr, {}, kBlack},
    {"fraLines", -1, Kind::Frame, "frmMain", "Lines Bonus", {3720, 4680, 2175, 1335}, kBlack},
    {"lblCountLines", 4, Kind::Label, "fraLines", "", {120, 960, 1935, 255}, kBlack},
    {"lblCountLines", 3, Kind::Label, "fraLines", "", {120, 720, 1935, 255}, kBlack},
    {"lblCountLines", 2, Kind::Label, "fraLines", "", {120, 480, 1935, 255}, kBlack},
    {"lblCountLines", 1, Kind::Label, "fraLines", "", {120, 240, 1935, 255}, kBlack},
    {"tmrMigCountLines", -1, Kind::Timer, nullptr, nullptr, {}, kBlack},
    {"picZelmora", -1, Kind::PictureBox, "frmMain", nullptr, {120, 120, 3495, 6495}, kBlack},
    {"fraScore", -1, Kind::Frame, "frmMain", "Score", {3840, 1200, 1932, 735}, kBlack},
    {"lblScore", -1, Kind::Label, "fraScore", "---", {120, 240, 1695, 375}, kBlack},
    {"fraControl", -1, Kind::Frame, "frmMain", "Control", {960, 6840, 1935, 975}, kBlack},
    {"cmdRotate", 0, Kind::CommandButton, "fraControl", "^", {720, 240, 492, 255}, kShadow},
    {"cmdLeftRight", 0, Kind::CommandButton, "fraControl", "<", {120, 600, 495, 255}, kShadow},
    {"cmdLeftRight", 2, Kind::CommandButton, "fraControl", ">", {1320, 600, 495, 255}, kShadow},
    {"cmdDown", -1, Kind::CommandButton, "fraControl", "V", {720, 600, 492, 255}, kShadow},
    {"tmrDown", -1, Kind::Timer, nullptr, nullptr, {}, kBlack},
    {"lblTotalScore", -1, Kind::Label, "frmMain", "", {5160, 6840, 735, 255}, kBlack},
    {"lblTotal", -1, Kind::Label, "frmMain", "Total :", {4560, 6840, 615, 255}, kBlack},
    {"lblTimeBonus", -1, Kind::Label, "frmMain", "", {4080, 6840, 495, 255}, kBlack},
    {"lblPause", -1, Kind::Label, "frmMain", "Pause", {240, 6720, 1695, 615}, kBlack},
    {"shpTwo", -1, Kind::Shape, "frmMain", nullptr, {4080, 2520, 1452, 1452}, kBlack},
    {"lblAutors", -1, Kind::Label, "frmMain", "", {2760, 7320, 3255, 495}, kBlack},
    {"lblNextPlace", -1, Kind::Label, "frmMain", "", {3600, 6480, 2295, 255}, kBlack},
    {"lblRemain", -1, Kind::Label, "frmMain", "", {3720, 720, 2172, 372}, kBlack},
    {"lblPosition", -1, Kind::Label, "frmMain", "", {3600, 6120, 2295, 255}, kBlack},
    {"lblLevel", -1, Kind::Label, "frmMain", "Level # 0", {3840, 120, 1932, 492}, kBlack},
    {"lblHeightBonus", -1, Kind::Label, "frmMain", "Time Bonus :", {2880, 6840, 1215, 255}, kBlack},
    {"lblSumBonus", -1, Kind::Label, "frmMain", "", {3720, 2160, 2172, 252}, kBlack},
    {"lblFirma", -1, Kind::Label, "frmMain", "", {3960, 4200, 1692, 372}, kBlack},
};

// Each kind of widget keeps its caption under another name, so the types are tried in turn. A null
// object or a type not listed gives an empty string, which looks the same as an empty caption.
QString captionOf(QObject* object) {
    if (auto* label = qobject_cast<QLabel*>(object)) return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(object)) return button->text();
    if (auto* frame = qobject_cast<QGroupBox*>(object)) return frame->title();
    return {};
}

using MainWindowControlsTest = MainWindowFixture;

// The order is checked as well as the content, because the help tour visits the controls in the
// order of this table.
TEST_F(MainWindowControlsTest, ControlsEnumerateInTheWindowsOrderWithTheirDesignLook) {
    const auto& entries = window->controls().entries();
    // Fatal on purpose: the loop reads `entries` at each index of kDesign and would run past the
    // end of a shorter table.
    ASSERT_EQ(entries.size(), kDesign.size());
    for (size_t i = 0; i < kDesign.size(); ++i) {
        const Row& row = kDesign[i];
        const ControlTable::Entry& e = entries[static_cast<qsizetype>(i)];
        SCOPED_TRACE(::testing::Message() << "row " << i + 1 << " " << row.name);
        EXPECT_EQ(e.name, QString::fromLatin1(row.name));
        EXPECT_EQ(e.index, row.index);
        EXPECT_EQ(e.kind, row.kind);
        // Also fatal, since the next lines read through the pointer.
        ASSERT_NE(e.object, nullptr);
        EXPECT_EQ(e.object->objectName(), e.name);
        // The lookup by name and index must lead to the very object listed here, so a second entry
        // under the same pair would show.
        EXPECT_EQ(window->controls().find(e.name, e.index), e.object);
        EXPECT_EQ(ControlTable::backColor(e), row.back);
        auto* widget = qobject_cast<QWidget*>(e.object.data());
        // A timer's row ends here: it must not be a widget and carries no help text, so the checks
        // on geometry and text below do not apply.
        if (row.container == nullptr) {
            EXPECT_EQ(widget, nullptr) << "a timer is no widget";
            EXPECT_TRUE(e.tag.isEmpty());
            continue;
        }
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->parentWidget()->objectName(), QString::fromLatin1(row.container));
        if (row.caption != nullptr) {
            EXPECT_EQ(captionOf(widget), QString::fromUtf8(row.caption));
        }
        // The place is compared in twips and then as pixels on the screen. At 96 dpi a pixel is 15
        // twips, so chkMusic with top 6720 and width 855 lies at pixel 448 and is 57 wide.
        EXPECT_EQ(placeOf(widget), row.twips);
        EXPECT_EQ(widget->geometry(),
                  twipsRect(row.twips.x(), row.twips.y(), row.twips.width(), row.twips.height()));
        EXPECT_FALSE(e.tag.isEmpty());
        // The help text serves a second purpose as the description offered to assistive tools, so
        // the two must not drift apart.
        EXPECT_EQ(widget->accessibleDescription(), e.tag);
    }
}

// PrintTo() uses these names too, so they are what a failed comparison of kinds prints.
TEST(ControlKindTest, EveryKindIsNamedAsTheDesignWritesIt) {
    const struct {
        Kind kind;
        const char* name;
    } cases[] = {
        {Kind::Label, "Label"},           {Kind::Frame, "Frame"},
        {Kind::CheckBox, "CheckBox"},     {Kind::CommandButton, "CommandButton"},
        {Kind::PictureBox, "PictureBox"}, {Kind::Shape, "Shape"},
        {Kind::Timer, "Timer"},
    };
    for (const auto& c : cases) EXPECT_EQ(controlKindName(c.kind), QString::fromLatin1(c.name));
}

TEST_F(MainWindowControlsTest, ControlsDrawTheirCaptionsInTheDesignFontAndColour) {
    // Fonts as drawn: the family that supplies the glyphs, the design's points at 96 dpi.
    const struct {
        const char* name;
        int index;
        const char* family;
        int pixels;
        // The expected colour of the caption, as the background is already covered by kDesign.
        Color text;
    } cases[] = {
        {"chkMusic", -1, "Tahoma", 11, kCyan},
        {"chkFuture", -1, "Tahoma", 11, kCyan},
        {"chkAuto", -1, "Tahoma", 11, kCyan},
        {"chkStat", -1, "Tahoma", 11, kCyan},
        {"chkRec", -1, "Tahoma", 11, kCyan},
        {"frmMenu", -1, "Tahoma", 12, kYellow},
        {"chkPause", -1, "Tahoma", 13, 0x00FFFFC0},
        {"chkHelp", -1, "Tahoma", 13, 0x00FFFFC0},
        {"chkDemo", -1, "Tahoma", 13, 0x00FFFFC0},
        {"chkExit", -1, "Tahoma", 13, 0x00FFFFC0},
        {"fraLines", -1, "Tahoma", 12, 0x00FF8080},
        {"lblCountLines", 4, "Tahoma", 11, kYellow},
        {"lblCountLines", 3, "Tahoma", 11, kYellow},
        {"lblCountLines", 2, "Tahoma", 11, kYellow},
        {"lblCountLines", 1, "Tahoma", 11, kYellow},
        {"fraScore", -1, "Tahoma", 12, kYellow},
        {"lblScore", -1, "Tahoma", 19, kYellow},
        {"fraControl", -1, "Tahoma", 12, kRed},
        {"cmdRotate", 0, "Liberation Serif", 13, kBlack},
        {"cmdLeftRight", 0, "Liberation Serif", 13, kBlack},
        {"cmdLeftRight", 2, "Liberation Serif", 13, kBlack},
        {"cmdDown", -1, "Liberation Serif", 13, kBlack},
        {"lblTotalScore", -1, "Tahoma", 11, 0x0000C000},
        {"lblTotal", -1, "Tahoma", 11, 0x0000C000},
        {"lblTimeBonus", -1, "Tahoma", 11, 0x0000C000},
        {"lblPause", -1, "Tahoma", 27, kRed},
        {"lblAutors", -1, "Liberation Sans", 11, kDarkRed},
        {"lblNextPlace", -1, "Tahoma", 13, 0x00C0C000},
        {"lblRemain", -1, "Tahoma", 19, 0x008080FF},
        {"lblPosition", -1, "Tahoma", 15, 0x00C0C000},
        {"lblLevel", -1, "Tahoma", 24, 0x00FFFFFF},
        {"lblHeightBonus", -1, "Tahoma", 11, 0x0000C0C0},
        {"lblSumBonus", -1, "Tahoma", 11, 0x00808000},
        {"lblFirma", -1, "Tahoma", 11, kCyan},
    };
    // Looks at what is really used for drawing, so the fonts named above must be available where
    // the test runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.index);
        auto* widget =
            qobject_cast<QWidget*>(window->controls().find(QString::fromLatin1(c.name), c.index));
        ASSERT_NE(widget, nullptr);
        // QFontInfo reports the font that was found, while widget->font() only repeats what was
        // asked for; a missing family would go unnoticed there. As for sizes, 8.25 points at 96
        // dpi are 8.25 * 96 / 72 = 11 pixels.
        const QFontInfo drawn(widget->font());
        EXPECT_EQ(drawn.family(), QString::fromLatin1(c.family));
        EXPECT_EQ(drawn.pixelSize(), c.pixels);
        EXPECT_TRUE(widget->font().bold());
        EXPECT_FALSE(widget->font().italic());
        // foregroundRole() names the palette entry the widget draws its text with, so labels,
        // boxes and buttons can be checked by the same line.
        EXPECT_EQ(fromQColor(widget->palette().color(widget->foregroundRole())), c.text);
    }
    // Every control with a caption is among the cases.
    qsizetype captioned = 0;
    // The 41 entries less 5 timers, the picture box and the shape leave 34. A captioned control
    // added to the window without a row above makes the counts differ.
    for (const ControlTable::Entry& e : window->controls().entries())
        if (e.kind != Kind::Timer && e.kind != Kind::PictureBox && e.kind != Kind::Shape)
            ++captioned;
    EXPECT_EQ(captioned, static_cast<qsizetype>(std::size(cases)));
}

TEST_F(MainWindowControlsTest, LabelsKeepTheirCaptionsAtTheTopAlignedAcrossAsDesigned) {
    // Only the horizontal part is listed per label, as the vertical part is the same for all of
    // them.
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter, right = Qt::AlignRight;
    const struct {
        const char* name;
        int index;
        Qt::Alignment across;
    } cases[] = {
        {"lblCountLines", 4, left},  {"lblCountLines", 3, left},   {"lblCountLines", 2, left},
        {"lblCountLines", 1, left},  {"lblScore", -1, centre},     {"lblTotalScore", -1, centre},
        {"lblTotal", -1, centre},    {"lblTimeBonus", -1, centre}, {"lblPause", -1, centre},
        {"lblAutors", -1, left},     {"lblNextPlace", -1, centre}, {"lblRemain", -1, centre},
        {"lblPosition", -1, centre}, {"lblLevel", -1, centre},     {"lblHeightBonus", -1, right},
        {"lblSumBonus", -1, centre}, {"lblFirma", -1, centre},
    };
    // Counting first makes sure no label of the window is left out of the 17 cases.
    qsizetype labels = 0;
    for (const ControlTable::Entry& e : window->controls().entries())
        if (e.kind == Kind::Label) ++labels;
    EXPECT_EQ(labels, static_cast<qsizetype>(std::size(cases)));
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.index);
        auto* label =
            qobject_cast<QLabel*>(window->controls().find(QString::fromLatin1(c.name), c.index));
        ASSERT_NE(label, nullptr);
        // Compared as a whole and not by a single flag. A QLabel left as Qt creates it is centred
        // vertically and would fail here.
        EXPECT_EQ(label->alignment(), c.across | Qt::AlignTop);
        EXPECT_TRUE(label->wordWrap());
    }
}

// The window is built but Form_Load() has not run, so a timer that is already enabled would tick
// before there is a game.
TEST_F(MainWindowControlsTest, TimersHaveTheirDesignIntervalsAndWaitForTheStart) {
    const struct {
        const char* name;
        int interval;
    } cases[] = {
        {"tmrMigMenuControls", 100},
        {"tmrDemo", 500},
        {"tmrLevel", 150},
        {"tmrMigCountLines", 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* timer =
            qobject_cast<GameTimer*>(window->controls().find(QString::fromLatin1(c.name)));
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), c.interval);
        EXPECT_FALSE(timer->isEnabled());
    }
    // The figure falls on the drift-free timer, which the start switches on.
    auto* gravity = qobject_cast<GravityTimer*>(window->controls().find(QStringLiteral("tmrDown")));
    ASSERT_NE(gravity, nullptr);
    EXPECT_FALSE(gravity->isEnabled());
}

TEST_F(MainWindowControlsTest, TheWindowsControlsAreTheOnesOfItsTable) {
    const MainWindowControls& u = ui();
    const struct {
        const QObject* control;
        const char* name;
        int index;
    } cases[] = {
        {u.chkMusic, "chkMusic", -1},
        {u.chkFuture, "chkFuture", -1},
        {u.chkAuto, "chkAuto", -1},
        {u.chkStat, "chkStat", -1},
        {u.chkRec, "chkRec", -1},
        {u.tmrMigMenuControls, "tmrMigMenuControls", -1},
        {u.frmMenu, "frmMenu", -1},
        {u.chkPause, "chkPause", -1},
        {u.chkHelp, "chkHelp", -1},
        {u.chkDemo, "chkDemo", -1},
        {u.chkExit, "chkExit", -1},
        {u.tmrDemo, "tmrDemo", -1},
        {u.tmrLevel, "tmrLevel", -1},
        {u.fraLines, "fraLines", -1},
        {u.lblCountLines[4], "lblCountLines", 4},
        {u.lblCountLines[3], "lblCountLines", 3},
        {u.lblCountLines[2], "lblCountLines", 2},
        {u.lblCountLines[1], "lblCountLines", 1},
        {u.tmrMigCountLines, "tmrMigCountLines", -1},
        {u.picZelmora, "picZelmora", -1},
        {u.fraScore, "fraScore", -1},
        {u.lblScore, "lblScore", -1},
        {u.fraControl, "fraControl", -1},
        {u.cmdRotate0, "cmdRotate", 0},
        {u.cmdLeftRight0, "cmdLeftRight", 0},
        {u.cmdLeftRight2, "cmdLeftRight", 2},
        {u.cmdDown, "cmdDown", -1},
        {u.tmrDown, "tmrDown", -1},
        {u.lblTotalScore, "lblTotalScore", -1},
        {u.lblTotal, "lblTotal", -1},
        {u.lblTimeBonus, "lblTimeBonus", -1},
        {u.lblPause, "lblPause", -1},
        {u.shpTwo, "shpTwo", -1},
        {u.lblAutors, "lblAutors", -1},
        {u.lblNextPlace, "lblNextPlace", -1},
        {u.lblRemain, "lblRemain", -1},
        {u.lblPosition, "lblPosition", -1},
        {u.lblLevel, "lblLevel", -1},
        {u.lblHeightBonus, "lblHeightBonus", -1},
        {u.lblSumBonus, "lblSumBonus", -1},
        {u.lblFirma, "lblFirma", -1},
    };
    EXPECT_EQ(u.lblCountLines[0], nullptr) << "the array counts from 1";
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.name << " " << c.index);
        ASSERT_NE(c.control, nullptr);
        EXPECT_EQ(c.control, window->controls().find(QString::fromLatin1(c.name), c.index));
    }
}

TEST_F(MainWindowControlsTest, TagTextsKeepTheirRunsOfSpacesAndSharedTexts) {
    const ControlTable& t = window->controls();
    EXPECT_TRUE(t.entry("chkMusic")->tag.contains(QStringLiteral("своими.      N.B. Имена")));
    EXPECT_TRUE(t.entry("chkAuto")->tag.contains(QStringLiteral("Future  и Statistic.")));
    EXPECT_TRUE(t.entry("chkExit")->tag.contains(QStringLiteral("( флажков )  в левом")));
    EXPECT_TRUE(t.entry("lblRemain")->tag.contains(QStringLiteral("чтобы  перейти")));
    EXPECT_TRUE(t.entry("lblFirma")->tag.contains(QStringLiteral("супер-фигурка :  Zelmora")));
    EXPECT_EQ(t.entry("cmdLeftRight", 2)->tag,
              QStringLiteral("Перемещение фигурки вправо - Стрелка Вправо."));
    EXPECT_EQ(t.entry("lblCountLines", 4)->tag,
              QStringLiteral("За четыре одновременно удаленные линии бонус - 5000."));
    EXPECT_EQ(t.entry("lblTotal")->tag, t.entry("lblTotalScore")->tag);
    EXPECT_EQ(t.entry("lblAutors")->tag.size(), 66);
}

TEST_F(MainWindowControlsTest, TheWindowStartsWithItsCaptionSizeAndHiddenLabels) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Zelmora XII VELK"));
    EXPECT_EQ(window->objectName(), QStringLiteral("frmMain"));
    EXPECT_EQ(window->size(), QSize(402, 533));
    EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(ui().lblAutors->isHidden());
    EXPECT_TRUE(ui().lblFirma->isHidden());
    for (QAbstractButton* box : {ui().chkPause, ui().chkHelp, ui().chkDemo, ui().chkExit})
        EXPECT_TRUE(box->isCheckable());
}

TEST_F(MainWindowControlsTest, TheStartLaysTheWindowOutForAGame) {
    controller->Form_Load();
    EXPECT_EQ(placeOf(ui().picZelmora).topLeft(), QPoint(120, 100));
    EXPECT_EQ(placeOf(ui().fraControl).topLeft(), QPoint(900, 6840));
    EXPECT_EQ(placeOf(ui().lblPause).topLeft(), QPoint(900, 6840));
    EXPECT_EQ(window->intNextX, 4306);
    EXPECT_EQ(window->intNextY, 2746);
    EXPECT_EQ(fromQColor(window->palette().color(QPalette::Window)), kBlack);
    EXPECT_TRUE(ui().tmrDown->isEnabled());
    EXPECT_TRUE(ui().fraControl->isVisibleTo(window));
    // Below the one entry of a fresh records table.
    EXPECT_EQ(ui().lblPosition->text(), QStringLiteral("Place # 2"));
    // The pause label lies under the control frame, which covers it.
    const QObjectList& children = window->children();
    EXPECT_LT(children.indexOf(ui().lblPause), children.indexOf(ui().fraControl));
}

TEST_F(MainWindowControlsTest, ACheckBoxSetByCodeRunsItsClickAtOnce) {
    controller->Form_Load();
    ui().chkDemo->setChecked(true);
    EXPECT_TRUE(ui().tmrDemo->isEnabled());
    ui().chkDemo->setChecked(false);
    EXPECT_FALSE(ui().tmrDemo->isEnabled());
    ui().chkRec->setChecked(true);
    EXPECT_TRUE(window->sideWindows().records()->isVisible());
    ui().chkRec->setChecked(false);
    EXPECT_FALSE(window->sideWindows().records()->isVisible());
}

TEST_F(MainWindowControlsTest, AnyResizeInTheNormalStateEndsAtTheDesignSize) {
    controller->Form_Load();
    window->show();
    window->resize(600, 700);
    EXPECT_EQ(window->size(), QSize(402, 533));
}

TEST_F(MainWindowControlsTest, TheStartDrawsTheNewGamesFutureFigures) {
    controller->Form_Load();
    auto* future = qobject_cast<FutureWindow*>(window->sideWindows().future());
    ASSERT_NE(future, nullptr);
    FutureWindow expected(nullptr);
    expected.Draw_Future(game().Queue());
    EXPECT_EQ(future->picFuture()->pixmap().toImage(), expected.picFuture()->pixmap().toImage());
}

TEST_F(MainWindowControlsTest, EveryLabelTheGameWritesIsItsOwnControl) {
    struct Case {
        Label label;
        const char* name;
        int index;
    };
    const Case cases[] = {
        {Label::Score, "lblScore", -1},           {Label::TimeBonus, "lblTimeBonus", -1},
        {Label::TotalScore, "lblTotalScore", -1}, {Label::Remain, "lblRemain", -1},
        {Label::Level, "lblLevel", -1},           {Label::SumBonus, "lblSumBonus", -1},
        {Label::Firma, "lblFirma", -1},           {Label::Position, "lblPosition", -1},
        {Label::NextPlace, "lblNextPlace", -1},   {Label::CountLines1, "lblCountLines", 1},
        {Label::CountLines2, "lblCountLines", 2}, {Label::CountLines3, "lblCountLines", 3},
        {Label::CountLines4, "lblCountLines", 4},
    };
    for (const Case& c : cases) window->setCaption(c.label, c.name + std::to_string(c.index));
    for (const Case& c : cases) {
        const ControlTable::Entry* entry = window->controls().entry(QLatin1String(c.name), c.index);
        ASSERT_NE(entry, nullptr) << c.name << ' ' << c.index;
        EXPECT_EQ(captionOf(entry->object),
                  QString::fromStdString(c.name + std::to_string(c.index)));
    }
}

}  // namespace
}  // namespace zelmora::testing
