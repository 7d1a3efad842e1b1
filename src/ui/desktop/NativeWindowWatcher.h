#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace zelmora {

// Watches a top-level widget and each native window Qt creates for it, and calls the hooks: each
// time a native window has been created (before it is mapped), at the widget's show event, and at
// the native window's own show event, which comes just before its map.
class NativeWindowWatcher : public QObject {
  public:
    explicit NativeWindowWatcher(QWidget* window);

    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    virtual void nativeWindowCreated() {}
    virtual void widgetShown() {}
    virtual void nativeWindowShown() {}

    QWidget* window() const { return window_; }
    QWindow* nativeWindow() const { return watchedHandle_; }

  private:
    QPointer<QWidget> window_;
    QPointer<QWindow> watchedHandle_;
};

}  // namespace zelmora
