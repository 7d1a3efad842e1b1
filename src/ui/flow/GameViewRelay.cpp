/*
 * Hands the game's captions, colours and draw requests to the view that bind() last set. A call
 * made while view_ is null is dropped, not queued, so binding later replays nothing.
 */
#include "ui/flow/GameViewRelay.h"

namespace zelmora {

// The text goes on as the same view, uncopied here, so its characters must live until the call
// returns.
void GameViewRelay::setCaption(Label label, std::string_view text) {
    if (view_) view_->setCaption(label, text);
}
void GameViewRelay::setForeColor(Label label, Color color) {
    if (view_) view_->setForeColor(label, color);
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
void GameViewRelay::setControlPadVisible(bool visible) {
    if (view_) view_->setControlPadVisible(visible);
}
void GameViewRelay::appendStatistic(std::string_view line, bool select) {
    if (view_) view_->appendStatistic(line, select);
}
// view_ is not owned: the bound view must outlive the last call made here.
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

}  // namespace zelmora
