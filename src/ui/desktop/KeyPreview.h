#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace zelmora {

// Gives a window every key of Esc and the arrows before any of its controls sees it, so a focused
// button or check box never takes an arrow. Keys are reported as virtual-key codes (27 Esc, 37 to
// 40 the arrows); auto-repeated presses count as presses, auto-repeated releases are dropped.
class KeyPreview : public QObject {
    Q_OBJECT
  public:
    static constexpr int kEscape = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40;

    KeyPreview(QWidget* window, std::function<void(int)> keyDown, std::function<void(int)> keyUp);

    static int virtualKey(int qtKey);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watch(QWidget* widget);

    QWidget* window_;
    std::function<void(int)> keyDown_;
    std::function<void(int)> keyUp_;
};

}  // namespace zelmora
