#pragma once

#include <QDialog>
#include <QPointer>
#include <QSize>
#include <QString>

class QPushButton;
class QTextEdit;

namespace zelmora {

class GameTimer;

// One page of the help tour: a text over a blue window with "Далее" and "Закрыть". The window
// is opened anew, modally, for every page and opens as a thin strip against the main window's
// right edge, bottoms level, then widens in steps of 100 twips every 15 ms until it is just
// over 3570 twips wide. The instance and its two fields outlive its pages.
class HelpWindow : public QDialog {
    Q_OBJECT
  public:
    explicit HelpWindow(QWidget* mainWindow);

    // Opens a page showing strText and returns when it has ended.
    void showPage();

    QString strText;        // the page's text, read when the page opens
    bool blnClose = false;  // the player asked to end the tour; never set back

    // The window's outer width in twips, as the page opening and the widening set it.
    double outerWidth() const { return outerWidth_; }

    QTextEdit* txtText() const { return txtText_; }
    QPushButton* cmdNext() const { return cmdNext_; }
    QPushButton* cmdClose() const { return cmdClose_; }
    GameTimer* tmrResize() const { return tmrResize_; }

  signals:
    // The page has been laid out and is about to be shown.
    void pageLoaded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void Form_Load();
    void tmrResize_Timer();
    void cmdNext_Click();
    void cmdClose_Click();
    void setOuterWidth(double twips);
    void fitText();
    QSize frameExtent() const;
    void rememberFrame();
    void placeFrame();
    QPoint framePlace() const;
    bool frameOutOfPlace() const;

    QPointer<QWidget> main_;
    QTextEdit* txtText_;
    QPushButton* cmdNext_;
    QPushButton* cmdClose_;
    GameTimer* tmrResize_;
    double outerWidth_ = 0;
    QPoint bottomLeft_;        // the outer bottom left corner the page opening chose
    QSize framePlaced_;        // the frame that place was computed with
    QSize frame_;              // outer minus client size, as last seen on the screen
    bool frameKnown_ = false;  // false until a page has been shown
};

}  // namespace zelmora
