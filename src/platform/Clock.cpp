/*
 * Reads the computer's local clock and system locale afresh at each call, keeping nothing between
 * calls.
 */
#include "platform/Clock.h"

#include <QDate>
#include <QLocale>
#include <QTime>

namespace zelmora {

int SystemClock::seconds() const {
    return QTime::currentTime().second();
}

std::string SystemClock::shortDate() const {
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat).toStdString();
}

}  // namespace zelmora
