#include "ui/windows/MainWindowControls.h"

#include <QPalette>

#include "ui/widgets/CaptionFrame.h"
#include "ui/widgets/CaptionLabel.h"
#include "ui/widgets/Twips.h"

namespace zelmora {

namespace {

constexpr Color kPaleCyan = 0x00FFFFC0;
constexpr Color kDarkRed = 0x000000C0;
constexpr Color kButtonShadow = 0x00808080;

const FontStyle kBold{true};

QFont tahoma(double points) {
    return designFont(FontFace::Tahoma, points, kBold);
}

// Labels are drawn straight on their container, under every control that is a window of its own;
// they wrap their caption at word boundaries and keep it at their top, as the design expects.
QLabel* label(QWidget* in, const QString& caption, Color back, Color fore, QRect place,
              const QFont& font, Qt::Alignment horizontal) {
    auto* l = new CaptionLabel(caption, in);
    setPlace(l, place);
    l->setFont(font);
    l->setAlignment(horizontal | Qt::AlignTop);
    l->setAutoFillBackground(true);
    setBackColor(l, back);
    setForeColor(l, fore);
    l->lower();
    return l;
}

QGroupBox* frame(QWidget* in, const QString& caption, Color fore, QRect place, const QFont& font) {
    auto* f = new CaptionFrame(caption, in);
    setPlace(f, place);
    f->setFont(font);
    f->setAutoFillBackground(true);
    setBackColor(f, kBlack);
    setForeColor(f, fore);
    return f;
}

QCheckBox* checkBox(QWidget* in, const QString& caption, QRect place) {
    auto* c = new QCheckBox(caption, in);
    setPlace(c, place);
    c->setFont(tahoma(8.25));
    c->setAutoFillBackground(true);
    setBackColor(c, kBlack);
    setForeColor(c, kCyan);
    return c;
}

QPushButton* pushCheckBox(QWidget* in, const QString& caption, QRect place) {
    auto* c = new QPushButton(caption, in);
    c->setCheckable(true);
    setPlace(c, place);
    c->setFont(tahoma(9.75));
    setBackColor(c, kDarkRed);
    setForeColor(c, kPaleCyan);
    return c;
}

QPushButton* button(QWidget* in, const QString& caption, QRect place) {
    auto* b = new QPushButton(caption, in);
    setPlace(b, place);
    b->setFont(designFont(FontFace::TimesNewRoman, 9.75, kBold));
    b->setAutoDefault(false);
    setBackColor(b, kButtonShadow);
    setForeColor(b, kBlack);
    return b;
}

constexpr ControlKind kLabel = ControlKind::Label;
constexpr ControlKind kFrame = ControlKind::Frame;
constexpr ControlKind kCheckBox = ControlKind::CheckBox;
constexpr ControlKind kButton = ControlKind::CommandButton;
constexpr ControlKind kTimer = ControlKind::Timer;

}  // namespace

void MainWindowControls::setup(QWidget* w, ControlTable& t) {
    const auto tw = [](int l, int top, int width, int h) { return QRect(l, top, width, h); };
    const Qt::Alignment left = Qt::AlignLeft, centre = Qt::AlignHCenter;

    chkMusic = checkBox(w, QStringLiteral("Music"), tw(0, 6720, 855, 255));
    t.add(
        chkMusic, QStringLiteral("chkMusic"), -1, kCheckBox,
        QString::fromUtf16(
            u"Включить/выключить музыкальное сопровождение. Музыкальное сопровождение находится в "
            u"файлах, которые в папке Sound. Вы можете заменить эти файлы своими.      N.B. Имена "
            u"файлов должны быть как у первоначальных и их размер не должен превышать 30 Кб."));
    chkFuture = checkBox(w, QStringLiteral("Future"), tw(0, 7200, 855, 255));
    t.add(chkFuture, QStringLiteral("chkFuture"), -1, kCheckBox,
          QString::fromUtf16(u"Показать/скрыть расширенную подсказку ( окно Future )."));
    chkAuto = checkBox(w, QStringLiteral("Auto"), tw(0, 6960, 855, 255));
    t.add(chkAuto, QStringLiteral("chkAuto"), -1, kCheckBox,
          QString::fromUtf16(
              u"Автоматическая пристыковка окон The Best Of The Zelmora, Future  и Statistic."));
    chkStat = checkBox(w, QStringLiteral("Stat"), tw(0, 7680, 855, 255));
    t.add(chkStat, QStringLiteral("chkStat"), -1, kCheckBox,
          QString::fromUtf16(u"Показать/скрыть статистику ( окно Statistic )."));
    chkRec = checkBox(w, QStringLiteral("Best"), tw(0, 7440, 855, 255));
    t.add(
        chkRec, QStringLiteral("chkRec"), -1, kCheckBox,
        QString::fromUtf16(u"Показать/скрыть таблицу рекордов ( окно The Best Of The Zelmora )."));

    tmrMigMenuControls = new GameTimer(100, w);
    t.add(tmrMigMenuControls, QStringLiteral("tmrMigMenuControls"), -1, kTimer, {});

    frmMenu = frame(w, QStringLiteral("Menu"), kYellow, tw(3000, 7200, 2892, 612), tahoma(9));
    t.add(
        frmMenu, QStringLiteral("frmMenu"), -1, kFrame,
        QString::fromUtf16(u"Это меню. При продвижении по таблице кнопки в Меню начинают мигать."));
    chkPause = pushCheckBox(frmMenu, QStringLiteral("Pause"), tw(0, 240, 732, 312));
    t.add(chkPause, QStringLiteral("chkPause"), -1, kCheckBox,
          QString::fromUtf16(u"Пауза - Клавиша ESC. При нажатии ESC все окна свернутся."));
    chkHelp = pushCheckBox(frmMenu, QStringLiteral("Help"), tw(720, 240, 732, 312));
    t.add(chkHelp, QStringLiteral("chkHelp"), -1, kCheckBox, QString::fromUtf16(u"Вызов справки."));
    chkDemo = pushCheckBox(frmMenu, QStringLiteral("Demo"), tw(1440, 240, 732, 312));
    t.add(chkDemo, QStringLiteral("chkDemo"), -1, kCheckBox,
          QString::fromUtf16(u"Обучающий видеоролик ( пример ужасной игры )."));
    chkExit = pushCheckBox(frmMenu, QStringLiteral("Exit"), tw(2160, 240, 732, 312));
    t.add(chkExit, QStringLiteral("chkExit"), -1, kCheckBox,
          QString::fromUtf16(
              u"Выход из игры. При выходе из игры запоминается расположение видимых окон и "
              u"состояния CheckBox'ов ( флажков )  в левом нижнем углу. При следующем запуске игры "
              u"окна и флажки принимают ранее сохраненные значения."));

    tmrDemo = new GameTimer(500, w);
    t.add(tmrDemo, QStringLiteral("tmrDemo"), -1, kTimer, {});
    tmrLevel = new GameTimer(150, w);
    t.add(tmrLevel, QStringLiteral("tmrLevel"), -1, kTimer, {});

    fraLines =
        frame(w, QStringLiteral("Lines Bonus"), 0x00FF8080, tw(3720, 4680, 2175, 1335), tahoma(9));
    t.add(fraLines, QStringLiteral("fraLines"), -1, kFrame,
          QString::fromUtf16(u"Чем больше линий одновременно удалено, тем больше бонус."));
    const QString countLinesTags[5] = {
        {},
        QString::fromUtf16(u"За одну удаленную линию бонус - 275."),
        QString::fromUtf16(u"За две одновременно удаленные линии бонус - 800."),
        QString::fromUtf16(u"За три одновременно удаленные линии бонус - 2225."),
        QString::fromUtf16(u"За четыре одновременно удаленные линии бонус - 5000.")};
    for (int n = 4; n >= 1; --n) {
        lblCountLines[n] =
            label(fraLines, {}, kBlack, kYellow, tw(120, 240 * n, 1935, 255), tahoma(8.25), left);
        t.add(lblCountLines[n], QStringLiteral("lblCountLines"), n, kLabel, countLinesTags[n]);
    }

    tmrMigCountLines = new GameTimer(250, w);
    t.add(tmrMigCountLines, QStringLiteral("tmrMigCountLines"), -1, kTimer, {});

    picZelmora = new WellCanvas(w);
    setPlace(picZelmora, tw(120, 120, 3495, 6495));
    picZelmora->setAutoFillBackground(false);
    setBackColor(picZelmora, kBlack);
    t.add(picZelmora, QStringLiteral("picZelmora"), -1, ControlKind::PictureBox,
          QString::fromUtf16(u"Удаляются только полностью заполненные горизонтальные линии. Одной "
                             u"фигуркой можно удалить от 1 до 4 линий."));

    fraScore = frame(w, QStringLiteral("Score"), kYellow, tw(3840, 1200, 1932, 735), tahoma(9));
    t.add(fraScore, QStringLiteral("fraScore"), -1, kFrame, QString::fromUtf16(u"Текущий счет."));
    lblScore = label(fraScore, QStringLiteral("---"), kBlack, kYellow, tw(120, 240, 1695, 375),
                     tahoma(14.25), centre);
    t.add(
        lblScore, QStringLiteral("lblScore"), -1, kLabel,
        QString::fromUtf16(
            u"Текущий счет. В окне Statistic приведена полная информация о получении этой цифры."));

    fraControl = frame(w, QStringLiteral("Control"), kRed, tw(960, 6840, 1935, 975), tahoma(9));
    t.add(fraControl, QStringLiteral("fraControl"), -1, kFrame,
          QString::fromUtf16(
              u"Управление - стрелочными клавишами ( мышкой их тоже можно нажимать )."));
    cmdRotate0 = button(fraControl, QStringLiteral("^"), tw(720, 240, 492, 255));
    t.add(cmdRotate0, QStringLiteral("cmdRotate"), 0, kButton,
          QString::fromUtf16(u"Вращение фигурки - Стрелка Вверх."));
    cmdLeftRight0 = button(fraControl, QStringLiteral("<"), tw(120, 600, 495, 255));
    t.add(cmdLeftRight0, QStringLiteral("cmdLeftRight"), 0, kButton,
          QString::fromUtf16(u"Перемещение фигурки влево - Стрелка Влево."));
    cmdLeftRight2 = button(fraControl, QStringLiteral(">"), tw(1320, 600, 495, 255));
    t.add(cmdLeftRight2, QStringLiteral("cmdLeftRight"), 2, kButton,
          QString::fromUtf16(u"Перемещение фигурки вправо - Стрелка Вправо."));
    cmdDown = button(fraControl, QStringLiteral("V"), tw(720, 600, 492, 255));
    t.add(cmdDown, QStringLiteral("cmdDown"), -1, kButton,
          QString::fromUtf16(u"Бросить фигурку - Стрелка Вниз."));

    tmrDown = new GravityTimer(w);
    t.add(tmrDown, QStringLiteral("tmrDown"), -1, kTimer, {});

    const Color green = 0x0000C000;
    lblTotalScore = label(w, {}, kBlack, green, tw(5160, 6840, 735, 255), tahoma(8.25), centre);
    t.add(lblTotalScore, QStringLiteral("lblTotalScore"), -1, kLabel,
          QString::fromUtf16(u"Суммарный бонус за время."));
    lblTotal = label(w, QStringLiteral("Total :"), kBlack, green, tw(4560, 6840, 615, 255),
                     tahoma(8.25), centre);
    t.add(lblTotal, QStringLiteral("lblTotal"), -1, kLabel,
          QString::fromUtf16(u"Суммарный бонус за время."));
    lblTimeBonus = label(w, {}, kBlack, green, tw(4080, 6840, 495, 255), tahoma(8.25), centre);
    t.add(lblTimeBonus, QStringLiteral("lblTimeBonus"), -1, kLabel,
          QString::fromUtf16(
              u"Бонус за время. Чем быстрее Вы бросите фигурку, тем больше будет бонус."));
    lblPause = label(w, QStringLiteral("Pause"), kBlack, kRed, tw(240, 6720, 1695, 615),
                     tahoma(20.25), centre);
    t.add(lblPause, QStringLiteral("lblPause"), -1, kLabel,
          QString::fromUtf16(u"Когда эта надпись видна, игра находится в режиме паузы."));

    shpTwo = new ShapeCircle(w);
    setPlace(shpTwo, tw(4080, 2520, 1452, 1452));
    setBackColor(shpTwo, kBlack);
    t.add(
        shpTwo, QStringLiteral("shpTwo"), -1, ControlKind::Shape,
        QString::fromUtf16(u"Кружок ( для украшения ). Внутри него изображена следующая фигурка."));

    lblAutors = label(w, {}, kBlack, kDarkRed, tw(2760, 7320, 3255, 495),
                      designFont(FontFace::MsSansSerif, 8.25, kBold), left);
    lblAutors->hide();
    t.add(lblAutors, QStringLiteral("lblAutors"), -1, kLabel,
          QStringLiteral("Zelmora XII VELK - the game, its pictures and its sounds in C++20."));
    const Color teal = 0x00C0C000;
    lblNextPlace = label(w, {}, kBlack, teal, tw(3600, 6480, 2295, 255), tahoma(9.75), centre);
    t.add(lblNextPlace, QStringLiteral("lblNextPlace"), -1, kLabel,
          QString::fromUtf16(u"Сколько очков ( у.е. ) до следующего места в таблице."));
    lblRemain = label(w, {}, kBlack, 0x008080FF, tw(3720, 720, 2172, 372), tahoma(14.25), centre);
    t.add(lblRemain, QStringLiteral("lblRemain"), -1, kLabel,
          QString::fromUtf16(
              u"Число линий, которые надо удалить чтобы  перейти на следующий уровень."));
    lblPosition = label(w, {}, kBlack, teal, tw(3600, 6120, 2295, 255), tahoma(11.25), centre);
    t.add(lblPosition, QStringLiteral("lblPosition"), -1, kLabel,
          QString::fromUtf16(u"Ваше текущее место в таблице."));
    lblLevel = label(w, QStringLiteral("Level # 0"), kBlack, 0x00FFFFFF, tw(3840, 120, 1932, 492),
                     tahoma(18), centre);
    t.add(lblLevel, QStringLiteral("lblLevel"), -1, kLabel,
          QString::fromUtf16(u"Уровень сложности ( Скорость игры ). Инкрементирует ( увеличивается "
                             u") после каждых девяти удаленных линий."));
    lblHeightBonus = label(w, QStringLiteral("Time Bonus :"), kBlack, 0x0000C0C0,
                           tw(2880, 6840, 1215, 255), tahoma(8.25), Qt::AlignRight);
    t.add(lblHeightBonus, QStringLiteral("lblHeightBonus"), -1, kLabel,
          QString::fromUtf16(u"Этот бонус зависит от времени."));
    lblSumBonus = label(w, {}, kBlack, 0x00808000, tw(3720, 2160, 2172, 252), tahoma(8.25), centre);
    t.add(lblSumBonus, QStringLiteral("lblSumBonus"), -1, kLabel,
          QString::fromUtf16(u"Суммарный бонус за Zelmora-фигурки."));
    lblFirma = label(w, {}, kBlack, kCyan, tw(3960, 4200, 1692, 372), tahoma(8.25), centre);
    lblFirma->hide();
    t.add(lblFirma, QStringLiteral("lblFirma"), -1, kLabel,
          QString::fromUtf16(u"Бонус ( до 5000 ) за показанную Zelmora-фигурку. Есть супер-фигурка "
                             u":  Zelmora - выпадает очень редко, а бонус за нее - 25000."));
}

}  // namespace zelmora
