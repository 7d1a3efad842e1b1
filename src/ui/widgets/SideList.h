#pragma once

#include <QListWidget>

namespace zelmora {

// A list of a side window, whose current line the game moves while the keys steer the main
// window. Qt's list reports every new current line to assistive technologies as a focus change,
// focus or not, and a screen reader then follows it into the list and cuts off what it was
// saying; here a line the program makes current counts as a focus change only while the list
// has the focus.
class SideList : public QListWidget {
    Q_OBJECT
  public:
    explicit SideList(QWidget* parent);

  protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
};

}  // namespace zelmora
