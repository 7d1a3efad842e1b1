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

// Shortest single-precision text, a space in front (a minus sign takes its place) and one after.
std::string numberLine(double value) {
    std::string text;
    const float single = static_cast<float>(value);
    if (std::isfinite(single) && single == std::trunc(single) && std::fabs(single) < 1e15f) {
        text = numberText(static_cast<int64_t>(single));
    } else {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, single);
        text.assign(buffer, result.ptr);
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

bool SettingsFile::readAndApply() {
    TextFileRead read = readTextLines(filePath().toStdString());
    if (read.status != TextFileRead::Status::Ok) return false;
    size_t nextLine = 0;
    const auto next = [&]() -> std::optional<std::string> {
        if (nextLine >= read.lines.size()) return std::nullopt;
        return read.lines[nextLine++];
    };

    // Lenient lines never fail to parse; a line that is not there does.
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

    const auto left = toTwips(lenient());
    if (!left || !view_.setMainWindowLeft(*left)) return false;
    const auto top = toTwips(lenient());
    if (!top || !view_.setMainWindowTop(*top)) return false;

    for (const SideWindow window : kSideWindows) {
        const auto line = next();
        const auto visible = line ? strictBoolean(*line) : std::nullopt;
        if (!visible || !view_.setSideWindowVisible(window, *visible)) return false;
        if (!view_.sideWindowVisible(window)) continue;
        const bool isRecords = window == SideWindow::Records;
        const auto windowLeft = toTwips(isRecords ? lenient() : strict());
        if (!windowLeft || !view_.setSideWindowLeft(window, *windowLeft)) return false;
        const auto windowTop = toTwips(isRecords ? lenient() : strict());
        if (!windowTop || !view_.setSideWindowTop(window, *windowTop)) return false;
    }

    const auto line = next();
    const auto music = line ? strictInteger(*line) : std::nullopt;
    if (!music || *music < 0 || *music > 2) return false;
    return view_.setMusicState(*music);
}

SettingsFile::LoadStatus SettingsFile::Load_Settings() {
    if (readAndApply()) return LoadStatus::Loaded;
    // Missing, unreadable or malformed: the state as it now stands is written and read back,
    // once. If even that fails (a folder without write permission), the game goes on as it is.
    Save_Settings();
    return readAndApply() ? LoadStatus::Recovered : LoadStatus::Failed;
}

}  // namespace zelmora
