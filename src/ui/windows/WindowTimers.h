#pragma once

namespace zelmora {

// The main window's timers, which the game's controller switches and whose ticks it routes:
// tmrDown (the gravity), tmrLevel, tmrMigCountLines, tmrMigMenuControls, tmrDemo.
enum class Timer { Down, Level, MigCountLines, MigMenuControls, Demo };

}  // namespace zelmora
