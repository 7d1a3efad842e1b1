#include "ui/flow/GameViewRelay.h"

namespace zelmora {

void GameViewRelay::setCaption(Label label, std::string_view text) {
    if (view_) view_->setCaption(label, text);
}
void GameViewRelay::setForeColor(Label label, Color color) {
    if (view_) view_->setForeColor(label, color);
}
Color GameViewRelay::foreColor(Label label) const {
    return view_ ? view_->foreColor(label) : kBlack;
}
void GameViewRelay::setLabelVisible(Label label, bool visible) {
    if (view_) view_->setLabelVisible(label, visible);
}
void GameViewRelay::setButtonColor(Button button, Color color) {
    if (view_) view_->setButtonColor(button, color);
}
void GameViewRelay::setDropEnabled(bool enabled) {
    if (view_) view_->setDropEnabled(enabled);
}
void GameViewRelay::setCircleColor(Color color) {
    if (view_) view_->setCircleColor(color);
}
void GameViewRelay::clearStatistics() {
    if (view_) view_->clearStatistics();
}
void GameViewRelay::appendStatistic(std::string_view line, bool select) {
    if (view_) view_->appendStatistic(line, select);
}
void GameViewRelay::playSound(Sound sound) {
    if (view_) view_->playSound(sound);
}
void GameViewRelay::drawWell() {
    if (view_) view_->drawWell();
}
void GameViewRelay::drawGrid() {
    if (view_) view_->drawGrid();
}
void GameViewRelay::drawFigure() {
    if (view_) view_->drawFigure();
}
void GameViewRelay::drawNextFigure() {
    if (view_) view_->drawNextFigure();
}
void GameViewRelay::drawFuture() {
    if (view_) view_->drawFuture();
}
void GameViewRelay::setTimer(Timer timer, bool enabled) {
    if (view_) view_->setTimer(timer, enabled);
}
bool GameViewRelay::timerEnabled(Timer timer) const {
    return view_ && view_->timerEnabled(timer);
}
void GameViewRelay::setTimerInterval(Timer timer, int ms) {
    if (view_) view_->setTimerInterval(timer, ms);
}
void GameViewRelay::setBackBlack() {
    if (view_) view_->setBackBlack();
}
void GameViewRelay::setControlPadVisible(bool visible) {
    if (view_) view_->setControlPadVisible(visible);
}
void GameViewRelay::layoutWindow() {
    if (view_) view_->layoutWindow();
}
void GameViewRelay::placePauseLabel() {
    if (view_) view_->placePauseLabel();
}
void GameViewRelay::updatePlace(int32_t points) {
    if (view_) view_->updatePlace(points);
}

}  // namespace zelmora
