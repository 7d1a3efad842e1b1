// The settings file as libFuzzer makes it: read and applied, recovered when it is malformed. The
// main window's edges, always the first two lines, must be taken as the lenient reader gives
// them whatever else the file holds.
#include <QFile>
#include <QTemporaryDir>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "platform/Numeric.h"
#include "platform/TextFile.h"
#include "settings/SettingsFile.h"

namespace {

// Takes every value a real window would take: finite places, music 0 to 2.
class PlainWindows final : public zelmora::SettingsView {
  public:
    zelmora::WindowPlace mainWindowPlace() const override { return main; }
    bool setMainWindowLeft(float twips) override { return set(main.left, twips); }
    bool setMainWindowTop(float twips) override { return set(main.top, twips); }
    bool sideWindowVisible(zelmora::SideWindow w) const override { return visible[index(w)]; }
    bool setSideWindowVisible(zelmora::SideWindow w, bool shown) override {
        visible[index(w)] = shown;
        return true;
    }
    zelmora::WindowPlace sideWindowPlace(zelmora::SideWindow w) const override {
        return places[index(w)];
    }
    bool setSideWindowLeft(zelmora::SideWindow w, float twips) override {
        return set(places[index(w)].left, twips);
    }
    bool setSideWindowTop(zelmora::SideWindow w, float twips) override {
        return set(places[index(w)].top, twips);
    }
    int musicState() const override { return music; }
    bool setMusicState(int state) override {
        if (state < 0 || state > 2) std::abort();  // the reader lets no other value through
        music = state;
        return true;
    }

  private:
    static size_t index(zelmora::SideWindow w) { return static_cast<size_t>(w); }
    static bool set(float& field, float twips) {
        if (!std::isfinite(twips)) std::abort();
        field = twips;
        return true;
    }

    zelmora::WindowPlace main{2535, 1200};
    std::array<bool, 3> visible{};
    std::array<zelmora::WindowPlace, 3> places{};
    int music = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    {
        QFile file(dir.filePath(zelmora::SettingsFile::kFileName));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    PlainWindows windows;
    zelmora::SettingsFile settings(dir.path(), windows);
    // Whatever the file held, the settings written by a recovery read back.
    if (settings.Load_Settings() == zelmora::SettingsFile::LoadStatus::Failed) std::abort();

    std::string bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
    const auto lines = zelmora::splitLines(bytes);
    const float edges[] = {windows.mainWindowPlace().left, windows.mainWindowPlace().top};
    for (size_t i = 0; i < 2 && i < lines.size(); ++i) {
        const double value = zelmora::lenientNumber(lines[i]);
        if (std::fabs(value) <= std::numeric_limits<float>::max() &&
            edges[i] != static_cast<float>(value))
            std::abort();
    }
    return 0;
}
