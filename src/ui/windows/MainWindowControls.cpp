/*
 * Builds the main window's controls from one constant table of rows and stores each in its own
 * pointer. For each row the code creates the control with the function for its kind, hides it or
 * gives it a spoken name if the row asks, enters it in the control table and then sets the
 * struct's pointer. The rows are worked in their written order, and a framed control finds its
 * container through the control table, so a frame has to be entered before what stands in it.
 */
#include "ui/windows/MainWindowControls.h"

#include <type_traits>

#include "ui/widgets/CaptionFrame.h"
#include "ui/widgets/CaptionLabel.h"
#include "ui/widgets/Twips.h"

namespace zelmora {

namespace {

// The design's colours beyond the standard ones.
constexpr Color kPaleCyan = 0x00FFFFC0;
// These values keep red in the lowest byte, green in the next and blue in the third: C0 in the
// lowest byte alone is a dark red. Written in the web's red-first order, the same digits would
// swap red and blue.
constexpr Color kDarkRed = 0x000000C0;
constexpr Color kButtonShadow = 0x00808080;
constexpr Color kLightBlue = 0x00FF8080;
// The mirror of kLightBlue: FF sits in the lowest byte instead of the third, with 80 in the other
// two.
constexpr Color kLightRed = 0x008080FF;
constexpr Color kDarkGreen = 0x0000C000;
constexpr Color kTeal = 0x00C0C000;
constexpr Color kDarkTeal = 0x00808000;
// Green and red at C0 with no blue; kTeal above has its two C0 bytes one place higher, in blue and
// green.
constexpr Color kOlive = 0x0000C0C0;
constexpr Color kWhite = 0x00FFFFFF;

// Where a kind comes in more than one form, the one a control takes.
enum class Form {
    // The default. Only checkBox() and timer() look at the form, so setting it on a row of another
    // kind changes nothing.
    Plain,
    PushButton,  // a check box drawn as a button that stays down while ticked
    Gravity,     // the drift-free 64 Hz timer in place of one of whole milliseconds
};

// Every caption of the window is bold.
struct DesignFace {
    FontFace face = FontFace::Tahoma;
    // Zero stands for a row that gives no font. The picture, the shape and the timers leave it so,
    // and their functions never ask for a font; a new label, frame, check box or button has to
    // name a size.
    double points = 0;
};

// Sets the window's pointer to a created control: a member of its own, or the element of an array
// member at the control's index.
using Bind = void (*)(MainWindowControls& ui, QObject* control, int index);

// Each member named in the table gets a function of its own, with the member fixed at compile
// time. All of them share the Bind signature, so a row can hold a plain function pointer and the
// table can stay constexpr.
template <auto member>
void bindTo(MainWindowControls& ui, QObject* control, int index) {
    // A reference, so that the assignments below write into the window's struct and not into a
    // copy. Slot then drops the reference again, because is_pointer_v is false for a reference to
    // a pointer.
    auto& slot = ui.*member;
    using Slot = std::remove_reference_t<decltype(slot)>;
    if constexpr (std::is_pointer_v<Slot>) {
        // The index is ignored here: the row of cmdLeftRight with index 2 names the member
        // cmdLeftRight2 itself, and its 2 goes only to the control table. The cast gives null when
        // the created class does not fit the member's type, so a row whose kind or form disagrees
        // with its member leaves a null pointer without any message.
        slot = qobject_cast<Slot>(control);
    } else {
        // The index has to lie within the array. The lblCountLines rows carry 4 down to 1, so the
        // array needs at least five elements and element 0 is not set here. The default index of
        // -1 would turn into a huge size_t and write far outside the array.
        slot[static_cast<size_t>(index)] = qobject_cast<typename Slot::value_type>(control);
    }
}

using Ui = MainWindowControls;

// One control as the design draws it. Places are twips in the container; a control whose
// container is named stands in that frame, which comes before it, the others in the window. The
// name, pointer and kind have no default, so a row without one draws a warning.
struct Design {
    // The rows name their fields, and C++ wants those names in the order of declaration, so moving
    // a field here means reordering the rows that use it. The name need not be unique: the four
    // lblCountLines rows share one and differ by index.
    const char* name;
    // -1 marks a control that is not one of a numbered group. It reaches the control table as it
    // is.
    int index = -1;
    Bind bind;
    ControlKind kind;
    Form form = Form::Plain;
    // The name of a frame from an earlier row. Null puts the control straight into the window; a
    // timer goes to the window in either case.
    const char* in = nullptr;
    const char* caption = nullptr;
    // Left, top, width and height, with 1440 twips to the inch. At 96 dots per inch 15 twips make
    // a pixel, so the 855 by 255 of chkMusic is 57 by 17 pixels. Inside a frame the corner counts
    // from the frame's own: chkHelp at 720, 240 in frmMenu at 3000, 7200 stands at 3720, 7440 in
    // the window.
    QRect place = {};
    Color back = kBlack;
    // Black is also the default back colour, so a row that sets neither would show black on black.
    // The pad's buttons leave this one alone because their back is grey.
    Color fore = kBlack;  // a shape's border
    DesignFace font = {};
    Qt::Alignment align = Qt::AlignLeft;  // a label's caption across; it always keeps to the top
    bool hidden = false;
    // Read only for the plain form of a timer; the Gravity row, tmrDown, leaves it at 0 and its
    // timer is created without an interval.
    int interval = 0;  // a timer's milliseconds
    // The explanatory text handed to the control table along with the control. The timers' rows
    // have none and are entered with an empty text.
    const char16_t* tag = nullptr;
    // What a screen reader calls the control, where its caption does not say what it does.
    const char16_t* spoken = nullptr;
};

// The window's controls in the window's order, which is their order of creation and of the help
// tour's pages; a frame's controls follow the frame.
constexpr Design kDesign[] = {
    {.name = "chkMusic",
     .bind = bindTo<&Ui::chkMusic>,
     .kind = ControlKind::CheckBox,
     .caption = "Music",
     .place = {0, 6720, 855, 255},
     .fore = kCyan,
     .font = {FontFace::Tahoma, 8.25},
     .tag = u"Включить/выключить музыкальное сопровождение. Музыкальное сопровождение находится в "
            u"файлах, которые в папке Sound. Вы можете заменить эти файлы своими.      N.B. Имена "
            u"файлов должны быть как у первоначальных и их размер не должен превышать 30 Кб."},
    {.name = "chkFuture",
     .bind = bindTo<&Ui::chkFuture>,
     .kind = ControlKind::CheckBox,
     .caption = "Future",
     .place = {0, 7200, 855, 255},
     .fore = kCyan,
     .font = {FontFace::Tahoma, 8.25},
     .tag = u"Показать/скрыть расширенную подсказку ( окно Future )."},
    {.name = "chkAuto",
     .bind = bindTo<&Ui::chkAuto>,
     .kind = ControlKind::CheckBox,
     .caption = "Auto",
     .place = {0, 6960, 855, 255},
     .fore = kCyan,
     .font = {FontFace::Tahoma, 8.25},
     .tag = u"Автоматическая пристыковка окон The Best Of The Zelmora, Future  и Statistic."},
    {.name = "chkStat",
     .bind = bindTo<&Ui::chkStat>,
     .kind = ControlKind::CheckBox,
     .caption = "Stat",
     .place = {0, 7680, 855, 255},
     .fore = kCyan,
     .font = {FontFace::Tahoma, 8.25},
     .tag = u"Показать/скрыть статистику ( окно Statistic )."},
    {.name = "chkRec",
     .bind = bindTo<&Ui::chkRec>,
     .kind = ControlKind::CheckBox,
     .caption = "Best",
     .place = {0, 7440, 855, 255},
     .fore = kCyan,
     .font = {FontFace::Tahoma, 8.25},
     .tag = u"Показать/скрыть таблицу рекордов ( окно The Best Of The Zelmora )."},
    {.name = "tmrMigMenuControls",
     .bind = bindTo<&Ui::tmrMigMenuControls>,
     .kind = ControlKind::Timer,
     .interval = 100},
    {.name = "frmMenu",
     .bind = bindTo<&Ui::frmMenu>,
     .kind = ControlKind::Frame,
     .caption = "Menu",
     .place = {3000, 7200, 2892, 612},
     .fore = kYellow,
     .font = {FontFace::Tahoma, 9},
     .tag = u"Это меню. При продвижении по таблице кнопки в Меню начинают мигать."},
    {.name = "chkPause",
     .bind = bindTo<&Ui::chkPause>,
     .kind = ControlKind::CheckBox,
     .form = Form::PushButton,
     .in = "frmMenu",
     .caption = "Pause",
     .place = {0, 240, 732, 312},
     .back = kDarkRed,
     .fore = kPaleCyan,
     .font = {FontFace::Tahoma, 9.75},
     .tag = u"Пауза - Клавиша ESC. При нажатии ESC все окна свернутся."},
    {.name = "chkHelp",
     .bind = bindTo<&Ui::chkHelp>,
     .kind = ControlKind::CheckBox,
     .form = Form::PushButton,
     .in = "frmMenu",
     .caption = "Help",
     .place = {720, 240, 732, 312},
     .back = kDarkRed,
     .fore = kPaleCyan,
     .font = {FontFace::Tahoma, 9.75},
     .tag = u"Вызов справки."},
    {.name = "chkDemo",
     .bind = bindTo<&Ui::chkDemo>,
     .kind = ControlKind::CheckBox,
     .form = Form::PushButton,
     .in = "frmMenu",
     .caption = "Demo",
     .place = {1440, 240, 732, 312},
     .back = kDarkRed,
     .fore = kPaleCyan,
     .font = {FontFace::Tahoma, 9.75},
     .tag = u"Обучающий видеоролик ( пример ужасной игры )."},
    {.name = "chkExit",
     .bind = bindTo<&Ui::chkExit>,
     .kind = ControlKind::CheckBox,
     .form = Form::PushButton,
     .in = "frmMenu",
     .caption = "Exit",
     .place = {2160, 240, 732, 312},
     .back = kDarkRed,
     .fore = kPaleCyan,
     .font = {FontFace::Tahoma, 9.75},
     .tag = u"Выход из игры. При выходе из игры запоминается расположение видимых окон и "
            u"состояния CheckBox'ов ( флажков )  в левом нижнем углу. При следующем запуске игры "
            u"окна и флажки принимают ранее сохраненные значения."},
    {.name = "tmrDemo", .bind = bindTo<&Ui::tmrDemo>, .kind = ControlKind::Timer, .interval = 500},
    {.name = "tmrLevel",
     .bind = bindTo<&Ui::tmrLevel>,
     .kind = ControlKind::Timer,
     .interval = 150},
    {.name = "fraLines",
     .bind = bindTo<&Ui::fraLines>,
     .kind = ControlKind::Frame,
     .caption = "Lines Bonus",
     .place = {3720, 4680, 2175, 1335},
     .fore = kLightBlue,
     .font = {FontFace::Tahoma, 9},
     .tag = u"Чем больше линий одновременно удалено, тем больше бонус."},
    {.name = "lblCountLines",
     .index = 4,
     .bind = bindTo<&Ui::lblCountLines>,
     .kind = ControlKind::Label,
     .in = "fraLines",
     .place = {120, 960, 1935, 255},
     .fore = kYellow,
     .font = {FontFace::Tahoma, 8.25},
     .tag = u"За четыре одновременно удаленные линии бонус - 5000."},
    {.name = "lblCountLines",
     .index = 3,
     .bind = bindTo<&Ui::lblCountLines>,
     .kind = ControlKind::Label,
     .in = "fraLines",
     .place = {120, 720, 1935, 255},
     .fore = kYellow,
     .font = {FontFace::Tahoma, 8.25},
     .tag = u"За три одновременно удаленные линии бонус - 2225."},
    {.name = "lblCountLines",
     .index = 2,
     .bind = bindTo<&Ui::lblCountLines>,
     .kind = ControlKind::Label,
     .in = "fraLines",
     .place = {120, 480, 1935, 255},
     .fore = kYellow,
     .font = {FontFace::Tahoma, 8.25},
     .tag = u"За две одновременно удаленные линии бонус - 800."},
    {.name = "lblCountLines",
     .index = 1,
     .bind = bindTo<&Ui::lblCountLines>,
     .kind = ControlKind::Label,
     .in = "fraLines",
     .place = {120, 240, 1935, 255},
     .fore = kYellow,
     .font = {FontFace::Tahoma, 8.25},
     .tag = u"За одну удаленную линию бонус - 275."},
    {.name = "tmrMigCountLines",
     .bind = bindTo<&Ui::tmrMigCountLines>,
     .kind = ControlKind::Timer,
     .interval = 250},
    {.name = "picZelmora",
     .bind = bindTo<&Ui::picZelmora>,
     .kind = ControlKind::PictureBox,
     .place = {120, 120, 3495, 6495},
     .tag = u"Удаляются только полностью заполненные горизонтальные линии. Одной фигуркой можно "
            u"удалить от 1 до 4 линий.",
     .spoken = u"Игровое поле"},
    {.name = "fraScore",
     .bind = bindTo<&Ui::fraScore>,
     .kind = ControlKind::Frame,
     .caption = "Score",
     .place = {3840, 1200, 1932, 735},
     .fore = kYellow,
     .font = {FontFace::Tahoma, 9},
     .tag = u"Текущий счет."},
    {.name = "lblScore",
     .bind = bindTo<&Ui::lblScore>,
     .kind = ControlKind::Label,
     .in = "fraScore",
     .caption = "---",
     .place = {120, 240, 1695, 375},
     .fore = kYellow,
     .font = {FontFace::Tahoma, 14.25},
     .align = Qt::AlignHCenter,
     .tag = u"Текущий счет. В окне Statistic приведена полная информация о получении этой "
            u"цифры."},
    {.name = "fraControl",
     .bind = bindTo<&Ui::fraControl>,
     .kind = ControlKind::Frame,
     .caption = "Control",
     .place = {960, 6840, 1935, 975},
     .fore = kRed,
     .font = {FontFace::Tahoma, 9},
     .tag = u"Управление - стрелочными клавишами ( мышкой их тоже можно нажимать )."},
    {.name = "cmdRotate",
     .index = 0,
     .bind = bindTo<&Ui::cmdRotate0>,
     .kind = ControlKind::CommandButton,
     .in = "fraControl",
     .caption = "^",
     .place = {720, 240, 492, 255},
     .back = kButtonShadow,
     .font = {FontFace::TimesNewRoman, 9.75},
     .tag = u"Вращение фигурки - Стрелка Вверх.",
     .spoken = u"Повернуть"},
    {.name = "cmdLeftRight",
     .index = 0,
     .bind = bindTo<&Ui::cmdLeftRight0>,
     .kind = ControlKind::CommandButton,
     .in = "fraControl",
     .caption = "<",
     .place = {120, 600, 495, 255},
     .back = kButtonShadow,
     .font = {FontFace::TimesNewRoman, 9.75},
     .tag = u"Перемещение фигурки влево - Стрелка Влево.",
     .spoken = u"Влево"},
    {.name = "cmdLeftRight",
     .index = 2,
     .bind = bindTo<&Ui::cmdLeftRight2>,
     .kind = ControlKind::CommandButton,
     .in = "fraControl",
     .caption = ">",
     .place = {1320, 600, 495, 255},
     .back = kButtonShadow,
     .font = {FontFace::TimesNewRoman, 9.75},
     .tag = u"Перемещение фигурки вправо - Стрелка Вправо.",
     .spoken = u"Вправо"},
    {.name = "cmdDown",
     .bind = bindTo<&Ui::cmdDown>,
     .kind = ControlKind::CommandButton,
     .in = "fraControl",
     .caption = "V",
     .place = {720, 600, 492, 255},
     .back = kButtonShadow,
     .font = {FontFace::TimesNewRoman, 9.75},
     .tag = u"Бросить фигурку - Стрелка Вниз.",
     .spoken = u"Бросить"},
    {.name = "tmrDown",
     .bind = bindTo<&Ui::tmrDown>,
     .kind = ControlKind::Timer,
     .form = Form::Gravity},
    {.name = "lblTotalScore",
     .bind = bindTo<&Ui::lblTotalScore>,
     .kind = ControlKind::Label,
     .place = {5160, 6840, 735, 255},
     .fore = kDarkGreen,
     .font = {FontFace::Tahoma, 8.25},
     .align = Qt::AlignHCenter,
     .tag = u"Суммарный бонус за время."},
    {.name = "lblTotal",
     .bind = bindTo<&Ui::lblTotal>,
     .kind = ControlKind::Label,
     .caption = "Total :",
     .place = {4560, 6840, 615, 255},
     .fore = kDarkGreen,
     .font = {FontFace::Tahoma, 8.25},
     .align = Qt::AlignHCenter,
     .tag = u"Суммарный бонус за время."},
    {.name = "lblTimeBonus",
     .bind = bindTo<&Ui::lblTimeBonus>,
     .kind = ControlKind::Label,
     .place = {4080, 6840, 495, 255},
     .fore = kDarkGreen,
     .font = {FontFace::Tahoma, 8.25},
     .align = Qt::AlignHCenter,
     .tag = u"Бонус за время. Чем быстрее Вы бросите фигурку, тем больше будет бонус."},
    {.name = "lblPause",
     .bind = bindTo<&Ui::lblPause>,
     .kind = ControlKind::Label,
     .caption = "Pause",
     .place = {240, 6720, 1695, 615},
     .fore = kRed,
     .font = {FontFace::Tahoma, 20.25},
     .align = Qt::AlignHCenter,
     .tag = u"Когда эта надпись видна, игра находится в режиме паузы."},
    {.name = "shpTwo",
     .bind = bindTo<&Ui::shpTwo>,
     .kind = ControlKind::Shape,
     .place = {4080, 2520, 1452, 1452},
     .fore = kRed,
     .tag = u"Кружок ( для украшения ). Внутри него изображена следующая фигурка."},
    {.name = "lblAutors",
     .bind = bindTo<&Ui::lblAutors>,
     .kind = ControlKind::Label,
     .place = {2760, 7320, 3255, 495},
     .fore = kDarkRed,
     .font = {FontFace::MsSansSerif, 8.25},
     .hidden = true,
     .tag = u"Zelmora XII VELK - the game, its pictures and its sounds in C++20."},
    {.name = "lblNextPlace",
     .bind = bindTo<&Ui::lblNextPlace>,
     .kind = ControlKind::Label,
     .place = {3600, 6480, 2295, 255},
     .fore = kTeal,
     .font = {FontFace::Tahoma, 9.75},
     .align = Qt::AlignHCenter,
     .tag = u"Сколько очков ( у.е. ) до следующего места в таблице."},
    {.name = "lblRemain",
     .bind = bindTo<&Ui::lblRemain>,
     .kind = ControlKind::Label,
     .place = {3720, 720, 2172, 372},
     .fore = kLightRed,
     .font = {FontFace::Tahoma, 14.25},
     .align = Qt::AlignHCenter,
     .tag = u"Число линий, которые надо удалить чтобы  перейти на следующий уровень."},
    {.name = "lblPosition",
     .bind = bindTo<&Ui::lblPosition>,
     .kind = ControlKind::Label,
     .place = {3600, 6120, 2295, 255},
     .fore = kTeal,
     .font = {FontFace::Tahoma, 11.25},
     .align = Qt::AlignHCenter,
     .tag = u"Ваше текущее место в таблице."},
    {.name = "lblLevel",
     .bind = bindTo<&Ui::lblLevel>,
     .kind = ControlKind::Label,
     .caption = "Level # 0",
     .place = {3840, 120, 1932, 492},
     .fore = kWhite,
     .font = {FontFace::Tahoma, 18},
     .align = Qt::AlignHCenter,
     .tag = u"Уровень сложности ( Скорость игры ). Инкрементирует ( увеличивается ) после каждых "
            u"девяти удаленных линий."},
    {.name = "lblHeightBonus",
     .bind = bindTo<&Ui::lblHeightBonus>,
     .kind = ControlKind::Label,
     .caption = "Time Bonus :",
     .place = {2880, 6840, 1215, 255},
     .fore = kOlive,
     .font = {FontFace::Tahoma, 8.25},
     .align = Qt::AlignRight,
     .tag = u"Этот бонус зависит от времени."},
    {.name = "lblSumBonus",
     .bind = bindTo<&Ui::lblSumBonus>,
     .kind = ControlKind::Label,
     .place = {3720, 2160, 2172, 252},
     .fore = kDarkTeal,
     .font = {FontFace::Tahoma, 8.25},
     .align = Qt::AlignHCenter,
     .tag = u"Суммарный бонус за Zelmora-фигурки."},
    {.name = "lblFirma",
     .bind = bindTo<&Ui::lblFirma>,
     .kind = ControlKind::Label,
     .place = {3960, 4200, 1692, 372},
     .fore = kCyan,
     .font = {FontFace::Tahoma, 8.25},
     .align = Qt::AlignHCenter,
     .hidden = true,
     .tag = u"Бонус ( до 5000 ) за показанную Zelmora-фигурку. Есть супер-фигурка :  Zelmora - "
            u"выпадает очень редко, а бонус за нее - 25000."},
};

// Captions are read as Latin-1, one byte to a character, so a caption in Cyrillic would come out
// garbled; such texts belong in the UTF-16 fields. A row without a caption gives an empty string,
// as for the labels whose text is only set during play.
QString captionOf(const Design& d) {
    return d.caption != nullptr ? QString::fromLatin1(d.caption) : QString();
}

// Bold is set here for every control, so a row chooses only the face and the size.
QFont fontOf(const Design& d) {
    return designFont(d.font.face, d.font.points, FontStyle{true});
}

// Labels are drawn straight on their container, under every control that is a window of its own;
// they wrap their caption at word boundaries and keep it at their top, as the design expects.
QWidget* label(const Design& d, QWidget* in) {
    // Created with its container as parent, which places it in that container's coordinates and
    // lets Qt delete it along with the container. The same holds for the other widgets below.
    auto* l = new CaptionLabel(captionOf(d), in);
    setPlace(l, d.place);
    l->setFont(fontOf(d));
    // setAlignment replaces the horizontal and the vertical part together, so the top has to be
    // joined to the row's value each time: a centred label gets AlignHCenter | AlignTop.
    l->setAlignment(d.align | Qt::AlignTop);
    // A Qt child widget lets its parent show through unless told to fill itself; without this the
    // back colour would not appear behind the text.
    l->setAutoFillBackground(true);
    setBackColor(l, d.back);
    setForeColor(l, d.fore);
    // A new child starts on top of its siblings, so this has to be done for each label. Where
    // lblPause overlaps fraControl, the frame covers it as long as the frame is visible. Among
    // labels the order is reversed: one created later lies beneath the earlier ones.
    l->lower();
    return l;
}

// The frame becomes the parent of the rows that name it, so hiding or moving it takes its controls
// along.
QWidget* frame(const Design& d, QWidget* in) {
    auto* f = new CaptionFrame(captionOf(d), in);
    setPlace(f, d.place);
    f->setFont(fontOf(d));
    f->setAutoFillBackground(true);
    setBackColor(f, d.back);
    setForeColor(f, d.fore);
    return f;
}

// Both forms keep a ticked state, but they are different Qt classes: a QPushButton for the four
// menu switches and a QCheckBox for the rest. The row's form therefore has to suit the type of the
// member it is bound to.
QWidget* checkBox(const Design& d, QWidget* in) {
    if (d.form == Form::PushButton) {
        auto* c = new QPushButton(captionOf(d), in);
        // A push button normally springs back after a click; checkable makes it hold its state and
        // report changes through toggled, as a check box does.
        c->setCheckable(true);
        setPlace(c, d.place);
        c->setFont(fontOf(d));
        setBackColor(c, d.back);
        setForeColor(c, d.fore);
        return c;
    }
    auto* c = new QCheckBox(captionOf(d), in);
    setPlace(c, d.place);
    c->setFont(fontOf(d));
    // A QCheckBox draws only its box and its text, so the area around them needs this fill to take
    // the back colour.
    c->setAutoFillBackground(true);
    setBackColor(c, d.back);
    setForeColor(c, d.fore);
    return c;
}

QWidget* button(const Design& d, QWidget* in) {
    auto* b = new PadButton(captionOf(d), in);
    setPlace(b, d.place);
    b->setFont(fontOf(d));
    // Keeps the button from being picked as the one that Enter presses in a dialog.
    b->setAutoDefault(false);
    setBackColor(b, d.back);
    setForeColor(b, d.fore);
    return b;
}

// The well paints its own background.
QWidget* picture(const Design& d, QWidget* in) {
    auto* p = new WellCanvas(in);
    setPlace(p, d.place);
    // A fill before each paint would be wasted work, since the well covers its whole area itself.
    p->setAutoFillBackground(false);
    setBackColor(p, d.back);
    return p;
}

// The row's fore colour goes to the border, so kRed in the shpTwo row gives the circle a red
// outline at the start. There is no font or caption to set.
QWidget* shape(const Design& d, QWidget* in) {
    auto* s = new ShapeCircle(in);
    setPlace(s, d.place);
    setBackColor(s, d.back);
    s->setBorderColor(d.fore);
    return s;
}

// Timers belong to the window.
QObject* timer(const Design& d, QWidget* window) {
    // The interval is not passed on in this form, so an interval written in such a row would have
    // no effect.
    if (d.form == Form::Gravity) return new GravityTimer(window);
    return new GameTimer(d.interval, window);
}

// Returns a QObject because timers are not widgets. Widgets get the container as their parent,
// timers the window, whatever container the row names. A new kind needs a case here as well as its
// own function.
QObject* create(const Design& d, QWidget* window, QWidget* in) {
    switch (d.kind) {
        case ControlKind::Label:
            return label(d, in);
        case ControlKind::Frame:
            return frame(d, in);
        case ControlKind::CheckBox:
            return checkBox(d, in);
        case ControlKind::CommandButton:
            return button(d, in);
        case ControlKind::PictureBox:
            return picture(d, in);
        case ControlKind::Shape:
            return shape(d, in);
        case ControlKind::Timer:
            return timer(d, window);
    }
    // Reached by a kind that has no case above. The caller does not stop at null: it would enter
    // the null in the control table and bind it to the member.
    return nullptr;
}

}  // namespace

// Meant to run once for a window, before it is shown: Qt shows the existing children together with
// their window, but one added to a visible window stays unseen until shown itself. A second run
// would create a second set of controls and turn the pointers to it, with the first set still in
// place.
void MainWindowControls::setup(QWidget* window, ControlTable& table) {
    for (const Design& d : kDesign) {
        // The frame is looked up by name among the rows already entered, which is why its row has
        // to come first. Were the result null, the control would be created without a parent and
        // become a separate top-level window.
        QWidget* in = d.in != nullptr
                          ? qobject_cast<QWidget*>(table.find(QString::fromLatin1(d.in)))
                          : window;
        QObject* control = create(d, window, in);
        // Null for a timer, which can be neither hidden nor spoken, so both settings are skipped
        // for it.
        if (auto* widget = qobject_cast<QWidget*>(control)) {
            // An explicit hide outlasts the showing of the window; lblAutors and lblFirma stay
            // away until something shows them.
            if (d.hidden) widget->hide();
            if (d.spoken != nullptr) widget->setAccessibleName(QString::fromUtf16(d.spoken));
        }
        // Entered at the end of its own turn, so the next row can already name this control as its
        // container. The order of these calls is the order the control table receives.
        table.add(control, QString::fromLatin1(d.name), d.index, d.kind,
                  d.tag != nullptr ? QString::fromUtf16(d.tag) : QString());
        // Only now does the struct's pointer become usable; code that runs while the loop is still
        // going must not rely on the members of later rows.
        d.bind(*this, control, d.index);
    }
}

}  // namespace zelmora
