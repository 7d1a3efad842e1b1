#pragma once

class QLabel;
class QString;

namespace zelmora {

// A label's new text is announced to assistive technology (a NameChanged event, which looks up
// the label's accessible interface) at every change, and some captions change at every tick. While
// nothing listens, the label is given its caption of that moment as its accessible name instead:
// a label with a name of its own announces no text. Once a screen reader turns accessibility on,
// the names so given are taken away again (each taking announced), so it reads the captions
// themselves and hears of every change, as a plain label tells it.
class AccessibleCaption {
  public:
    // Starts following whether assistive technology listens (every caption label calls it).
    static void listen();
    static void setText(QLabel& label, const QString& text);
};

}  // namespace zelmora
