#pragma once

#include <QString>

#include "settings/SettingsView.h"

namespace zelmora {

// The settings file "ZelmoraVelk.ini": the main window's place, each side window's visibility
// and place, and the music switch; 6 to 12 lines in Windows-1251 with CR LF.
class SettingsFile {
  public:
    static inline const QString kFileName = QStringLiteral("ZelmoraVelk.ini");

    enum class LoadStatus {
        Loaded,     // read and applied
        Recovered,  // missing or damaged: every value that could be read was applied, then the
                    // current settings were written and read back
        Failed,     // the file cannot be read (it is left alone), or not even the settings just
                    // written could be read; the program goes on
    };

    // `folder` is the program's folder.
    SettingsFile(const QString& folder, SettingsView& view);

    QString filePath() const;

    // Writes the current state. False when the file could not be written; nothing else happens.
    bool Save_Settings();
    // Reads the file and applies each value as soon as it is read.
    LoadStatus Load_Settings();

  private:
    enum class ReadResult { Whole, Damaged, Missing, Unreadable };
    // One pass over the file, applying every value it can read. Damaged when a line was missing,
    // malformed or refused.
    ReadResult readAndApply(SettingsView& view) const;

    QString folder_;
    SettingsView& view_;
};

}  // namespace zelmora
