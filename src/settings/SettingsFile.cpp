#include "settings/SettingsFile.h"

#include <QDir>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/Numeric.h"
#include "platform/TextFile.h"

namespace zelmora {

namespace {

constexpr std::array<SideWindow, 3> kSideWindows = {SideWindow::Records, SideWindow::Statistics,
                                                    SideWindow::Future};

// Shortest single-precision text in plain digits, a space in front (a minus sign takes its
// place) and one after.
std::string numberLine(double value) {
    const float single = static_cast<float>(value);
    std::string text = "0";
    char buffer[64];
    if (single != 0.0f) {
        const auto result =
            std::to_chars(buffer, buffer + sizeof buffer, single, std::chars_format::fixed);
        if (result.ec == std::errc()) text.assign(buffer, result.ptr);
    }
    if (text.front() != '-') text.insert(text.begin(), ' ');
    return text + ' ';
}

// A place that fits a single-precision value, or nothing.
std::optional<float> toTwips(std::optional<double> value) {
    if (!value || !std::isfinite(*value) || std::fabs(*value) > std::numeric_limits<float>::max())
        return std::nullopt;
    return static_cast<float>(*value);
}

}  // namespace

SettingsFile::SettingsFile(const QString& folder, SettingsView& view)
    : folder_(folder), view_(view) {}

QString SettingsFile::filePath() const {
    return QDir(folder_).filePath(kFileName);
}

bool SettingsFile::Save_Settings() {
    std::vector<std::string> lines;
    const WindowPlace main = view_.mainWindowPlace();
    lines.push_back(numberLine(main.left));
    lines.push_back(numberLine(main.top));
    for (const SideWindow window : kSideWindows) {
        const bool visible = view_.sideWindowVisible(window);
        lines.push_back(visible ? "True" : "False");
        if (!visible) continue;
        const WindowPlace place = view_.sideWindowPlace(window);
        lines.push_back(numberLine(place.left));
        lines.push_back(numberLine(place.top));
    }
    lines.push_back(numberLine(view_.musicState()));
    return writeTextLines(filePath().toStdString(), lines);
}

namespace {

// Whether lines[at..] can be the side windows from `window` on and the music line, exactly to
// the file's end, with edge lines the window can read. A visibility line that is no Boolean may
// be either form. Only the windows after a damaged visibility line are judged here; the records
// window, whose edges are lenient, comes first and never is, so every edge judged is strict.
bool layoutFits(const std::vector<std::string>& lines, size_t at, size_t window) {
    if (window == kSideWindows.size()) return at + 1 == lines.size();
    if (at >= lines.size()) return false;
    const auto edgesFollow = [&] {
        if (at + 2 >= lines.size()) return false;
        return strictNumber(lines[at + 1]).has_value() && strictNumber(lines[at + 2]).has_value();
    };
    if (const auto visible = strictBoolean(lines[at])) {
        if (*visible && !edgesFollow()) return false;
        return layoutFits(lines, at + 1 + (*visible ? 2 : 0), window + 1);
    }
    return layoutFits(lines, at + 1, window + 1) ||
           (edgesFollow() && layoutFits(lines, at + 3, window + 1));
}

}  // namespace

// Takes every value a window could take, to check a file without moving any window.
class CheckingView final : public SettingsView {
  public:
    WindowPlace mainWindowPlace() const override { return {}; }
    bool setMainWindowLeft(float) override { return true; }
    bool setMainWindowTop(float) override { return true; }
    bool sideWindowVisible(SideWindow window) const override {
        return visible_[static_cast<size_t>(window)];
    }
    bool setSideWindowVisible(SideWindow window, bool visible) override {
        visible_[static_cast<size_t>(window)] = visible;
        return true;
    }
    WindowPlace sideWindowPlace(SideWindow) const override { return {}; }
    bool setSideWindowLeft(SideWindow, float) override { return true; }
    bool setSideWindowTop(SideWindow, float) override { return true; }
    int musicState() const override { return 0; }
    bool setMusicState(int) override { return true; }

  private:
    std::array<bool, 3> visible_{};
};

SettingsFile::ReadResult SettingsFile::readAndApply(SettingsView& view) const {
    TextFileRead read = readTextLines(filePath().toStdString());
    if (read.status == FileStatus::Missing) return ReadResult::Missing;
    if (read.status != FileStatus::Ok) return ReadResult::Unreadable;
    const std::vector<std::string>& lines = read.lines;
    size_t nextLine = 0;
    bool whole = true;  // every line was there, well formed and taken
    const auto next = [&]() -> std::optional<std::string> {
        if (nextLine >= lines.size()) return std::nullopt;
        return lines[nextLine++];
    };
    const auto lenient = [&]() -> std::optional<double> {
        const auto line = next();
        if (!line) return std::nullopt;
        return lenientNumber(*line);
    };
    const auto strict = [&]() -> std::optional<double> {
        const auto line = next();
        if (!line) return std::nullopt;
        return strictNumber(*line);
    };
    // A value that cannot be read or is refused leaves that setting as it is; the rest is read.
    const auto take = [&](std::optional<float> value, auto&& apply) {
        if (!value || !apply(*value)) whole = false;
    };

    take(toTwips(lenient()), [&](float v) { return view.setMainWindowLeft(v); });
    take(toTwips(lenient()), [&](float v) { return view.setMainWindowTop(v); });

    for (size_t w = 0; w < kSideWindows.size(); ++w) {
        const SideWindow window = kSideWindows[w];
        const size_t visibilityLine = nextLine;
        const auto line = next();
        const auto visible = line ? strictBoolean(*line) : std::nullopt;
        if (!visible || !view.setSideWindowVisible(window, *visible)) {
            whole = false;
            // The window stays as it is; its edge lines are skipped where the file's length
            // says they are there.
            if (line && !layoutFits(lines, visibilityLine + 1, w + 1) &&
                layoutFits(lines, visibilityLine + 3, w + 1))
                nextLine += 2;
            continue;
        }
        if (!*visible) continue;
        const bool isRecords = window == SideWindow::Records;
        const auto left = toTwips(isRecords ? lenient() : strict());
        const auto top = toTwips(isRecords ? lenient() : strict());
        // Half a place would put the window where the player never had it (at an edge of the
        // screen): a place not read whole is not taken, and the window is shown where it is.
        if (!left || !top) {
            whole = false;
            continue;
        }
        if (!view.setSideWindowLeft(window, *left)) whole = false;
        if (!view.setSideWindowTop(window, *top)) whole = false;
    }

    const auto line = next();
    const auto music = line ? strictInteger(*line) : std::nullopt;
    if (!music || *music < 0 || *music > 2 || !view.setMusicState(*music)) whole = false;
    return whole ? ReadResult::Whole : ReadResult::Damaged;
}

SettingsFile::LoadStatus SettingsFile::Load_Settings() {
    const ReadResult first = readAndApply(view_);
    if (first == ReadResult::Whole) return LoadStatus::Loaded;
    // A file that exists but cannot be read is not written over; the game goes on as it is.
    if (first == ReadResult::Unreadable) return LoadStatus::Failed;
    // Missing or damaged: every value that could be read is applied by now. The state as it now
    // stands is written and read back once, as a check only: applying it again would move a
    // window whose place was not read to wherever it stood before it was shown. If even that
    // fails (a folder without write permission), the game goes on as it is.
    Save_Settings();
    CheckingView check;
    return readAndApply(check) == ReadResult::Whole ? LoadStatus::Recovered : LoadStatus::Failed;
}

}  // namespace zelmora
