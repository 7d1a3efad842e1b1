#pragma once

#include <QObject>
#include <QPointer>

#include "ui/windows/HelpWindow.h"

namespace zelmora {

class MainWindow;
class RandomSource;
class SoundSet;

// The guided tour of the main window that "Help" starts: a page on the records table with its
// list lit red, then a page for every control in the window's order with the control lit blue
// and its Tag text shown, each page in the modal help window while the game goes on beneath.
// A random game sound opens the tour and follows every control's page.
class HelpTour : public QObject {
    Q_OBJECT
  public:
    // The sounds are drawn from the game's own generator.
    HelpTour(MainWindow& window, RandomSource& random, SoundSet& sounds);

    // The click of chkHelp: ticked, the tour; in any case the focus back to the well.
    void chkHelp_Click();

    // The process is ending: the page open now is the last.
    void abandon() { abandoned_ = true; }
    // Closes the page open now as its close box does, which ends the tour.
    void closePage();

    // The tour's help window while a tour runs, else null.
    HelpWindow* frmHelp() const { return help_; }

  signals:
    // A page has been laid out and is about to be shown modally.
    void pageOpened(zelmora::HelpWindow* page);

  private:
    void tour();
    // Shows strText in a page; false when the main window went away meanwhile.
    bool showPage();
    bool ending() const;
    void playRandomSound();

    MainWindow& window_;
    RandomSource& random_;
    SoundSet& sounds_;
    QPointer<HelpWindow> help_;
    bool abandoned_ = false;
};

}  // namespace zelmora
