#include "ui/widgets/AccessibleCaption.h"

#include <QAccessible>
#include <QLabel>
#include <QPointer>
#include <utility>
#include <vector>

namespace zelmora {

namespace {

// Whether assistive technology listens, as the platform says when it changes, and the labels named
// while it did not.
class Listening final : public QAccessible::ActivationObserver {
  public:
    static Listening& instance() {
        static Listening* listening = new Listening;  // observes as long as the program runs
        return *listening;
    }

    void accessibilityActiveChanged(bool active) override {
        active_ = active;
        if (!active) return;
        for (const QPointer<QLabel>& label : std::exchange(named_, {}))
            if (!label.isNull()) label->setAccessibleName(QString());
    }

    bool active() const { return active_; }
    void named(QLabel& label) { named_.emplace_back(&label); }

  private:
    Listening() : active_(QAccessible::isActive()) { QAccessible::installActivationObserver(this); }

    bool active_;
    std::vector<QPointer<QLabel>> named_;
};

}  // namespace

void AccessibleCaption::listen() {
    Listening::instance();
}

void AccessibleCaption::setText(QLabel& label, const QString& text) {
    Listening& listening = Listening::instance();
    if (!listening.active() && label.accessibleName().isEmpty()) {
        label.setAccessibleName(text);
        listening.named(label);
    }
    label.setText(text);
}

}  // namespace zelmora
