#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/Colors.h"
#include "support/GamePosition.h"
#include "ui/flow/GameController.h"
#include "ui/windows/MainWindow.h"

// The game as the level bookkeeping leaves it after the level's last rise: its level and
// speed, and the level's caption in its colour.
inline void putAtLevel(zelmora::GameController& controller, int level) {
    zelmora::GamePosition(controller.game())
        .intLevel(static_cast<int16_t>(level))
        .intSpeed(static_cast<int16_t>(15 * level));
    controller.window().setCaption(zelmora::Label::Level, "Level # " + std::to_string(level));
    controller.window().setForeColor(zelmora::Label::Level,
                                     zelmora::kPalette[static_cast<size_t>(level) + 1]);
}
