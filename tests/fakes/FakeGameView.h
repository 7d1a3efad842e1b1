#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameView.h"
#include "platform/Clock.h"
#include "platform/Random.h"

namespace zelmora {

// Records what the game shows and hears, and answers its questions (a label's colour, a timer's
// state) from what it recorded.
class FakeGameView : public GameView {
  public:
    std::map<Label, std::string> captions;
    std::map<Label, Color> foreColors;
    std::map<Label, bool> visible;
    std::map<Button, Color> buttonColors;
    bool dropEnabled = true;
    Color circleColor = 0;
    std::vector<std::string> statistics;
    int selectedStatistic = -1;
    std::vector<Sound> sounds;
    std::map<Timer, bool> timers;
    std::vector<std::pair<Timer, int>> intervals;  // every interval written, in order
    bool controlPadVisible = true;
    std::vector<int32_t> places;
    std::vector<std::string> calls;  // the paints and the window's layout steps, in order

    std::string caption(Label label) const {
        const auto it = captions.find(label);
        return it == captions.end() ? std::string() : it->second;
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    void setCaption(Label label, std::string_view text) override { captions[label] = text; }
    void setForeColor(Label label, Color color) override { foreColors[label] = color; }
    Color foreColor(Label label) const override {
        const auto it = foreColors.find(label);
        return it == foreColors.end() ? kBlack : it->second;
    }
    void setLabelVisible(Label label, bool v) override { visible[label] = v; }
    void setButtonColor(Button button, Color color) override { buttonColors[button] = color; }
    void setDropEnabled(bool enabled) override { dropEnabled = enabled; }
    void setCircleColor(Color color) override { circleColor = color; }
    void clearStatistics() override {
        statistics.clear();
        selectedStatistic = -1;
    }
    void appendStatistic(std::string_view line, bool select) override {
        statistics.emplace_back(line);
        if (select) selectedStatistic = static_cast<int>(statistics.size()) - 1;
    }
    void playSound(Sound sound) override { sounds.push_back(sound); }
    void drawWell() override { calls.push_back("drawWell"); }
    void drawGrid() override { calls.push_back("drawGrid"); }
    void drawFigure() override { calls.push_back("drawFigure"); }
    void drawNextFigure() override { calls.push_back("drawNextFigure"); }
    void drawFuture() override { calls.push_back("drawFuture"); }
    void setTimer(Timer timer, bool enabled) override { timers[timer] = enabled; }
    bool timerEnabled(Timer timer) const override {
        const auto it = timers.find(timer);
        return it != timers.end() && it->second;
    }
    void setTimerInterval(Timer timer, int ms) override { intervals.emplace_back(timer, ms); }
    void setBackBlack() override { calls.push_back("setBackBlack"); }
    void setControlPadVisible(bool v) override { controlPadVisible = v; }
    void layoutWindow() override { calls.push_back("layoutWindow"); }
    void placePauseLabel() override { calls.push_back("placePauseLabel"); }
    void updatePlace(int32_t points) override { places.push_back(points); }
};

// Plays back the given values, then the real generator's; counts every draw.
class ScriptedRandom : public RandomSource {
  public:
    std::deque<float> script;
    int draws = 0;
    float next() override {
        ++draws;
        if (script.empty()) return fallback_.next();
        const float r = script.front();
        script.pop_front();
        return r;
    }

  private:
    Random fallback_;
};

class FixedClock : public Clock {
  public:
    int second = 0;
    int seconds() const override { return second; }
    std::string shortDate() const override { return "22.12.2026"; }
};

}  // namespace zelmora
