/*
 * Stands in for the game's window in tests. A setter overwrites the value kept for its label or
 * button, so a test sees the final state and not the steps to it. Statistics lines and paints are
 * appended instead and keep their order. The lookups use find on const maps, so asking about a
 * label never set gives a default and adds no entry.
 */
#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/GameView.h"

namespace zelmora {

// Records what the game shows; a test reads a label's colour or a button's from it.
class FakeGameView : public GameView {
  public:
    std::map<Label, std::string> captions;
    std::map<Label, Color> foreColors;
    std::map<Label, bool> visible;
    std::map<Button, Color> buttonColors;
    bool dropEnabled = true;
    bool controlPadVisible = true;
    std::vector<std::string> statistics;
    // Index into statistics, -1 until a line is appended with select.
    int selectedStatistic = -1;
    std::vector<std::string> calls;  // the paints, in order

    std::string caption(Label label) const {
        const auto it = captions.find(label);
        return it == captions.end() ? std::string() : it->second;
    }
    Color foreColor(Label label) const {
        const auto it = foreColors.find(label);
        // Black also stands for a label never coloured; look in foreColors to tell the two apart.
        return it == foreColors.end() ? kBlack : it->second;
    }
    int count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }

    void setCaption(Label label, std::string_view text) override { captions[label] = text; }
    void setForeColor(Label label, Color color) override { foreColors[label] = color; }
    void setLabelVisible(Label label, bool v) override { visible[label] = v; }
    void setButtonColor(Button button, Color color) override { buttonColors[button] = color; }
    void setDropEnabled(bool enabled) override { dropEnabled = enabled; }
    void setControlPadVisible(bool v) override { controlPadVisible = v; }
    void appendStatistic(std::string_view line, bool select) override {
        statistics.emplace_back(line);
        // Taken after the append: a third line gives size 3 and index 2. A line without select
        // leaves the earlier selection standing.
        if (select) selectedStatistic = static_cast<int>(statistics.size()) - 1;
    }
    void drawWell() override { calls.push_back("drawWell"); }
    void drawGrid() override { calls.push_back("drawGrid"); }
    void drawFigure() override { calls.push_back("drawFigure"); }
    void drawNextFigure() override { calls.push_back("drawNextFigure"); }
    void drawFuture() override { calls.push_back("drawFuture"); }
};

}  // namespace zelmora
