#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/GameReports.h"

namespace zelmora {

// Records what the rules report for the player to see, each kind with its data in order, and
// every report's name in one list for the order between kinds. The paints keep their own list.
class FakeGameReports : public GameReports {
  public:
    struct Rows {
        int16_t n;
        int32_t count, bonus;
        bool operator==(const Rows&) const = default;
    };
    struct Level {
        int16_t level;
        int32_t score;
        bool operator==(const Level&) const = default;
    };
    struct Next {
        bool super;
        int32_t bonus;
        bool operator==(const Next&) const = default;
    };
    struct Landing {
        int16_t figure;
        int32_t points;
        int16_t rows;
        bool operator==(const Landing&) const = default;
    };
    struct Blink {
        int16_t n;
        bool dark;
        bool operator==(const Blink&) const = default;
    };

    std::vector<std::string> order;  // every report but the paints, by name
    std::vector<std::string> calls;  // the paints, in order
    std::vector<Color> padColors;    // padColorDrawn
    std::vector<bool> pauses;
    std::vector<Move> began;
    std::vector<std::pair<Move, Color>> done;
    std::vector<std::pair<int16_t, int32_t>> timeBonuses;  // (bonus, total)
    std::vector<Color> fixed;                              // figureFixed's resting colour
    std::vector<Rows> rows;
    std::vector<int> remaining;
    std::vector<Level> levels;
    std::vector<int32_t> sums;
    std::vector<Next> next;
    std::vector<int32_t> scores;
    std::vector<Landing> landings;
    std::vector<int> flashes;
    std::vector<int16_t> settled;
    std::vector<Blink> blinks;
    // Whether a move is held as the reports left it: from its start until it is done, a drop
    // until its figure is fixed.
    std::map<Move, bool> held;

    int count(const std::string& report) const {
        int n = 0;
        for (const auto& c : calls) n += c == report;
        for (const auto& c : order) n += c == report;
        return n;
    }
    // Whether a drop may be asked for, as the reports left it: a drop's press takes it away, the
    // landing and the start give it back.
    bool dropAllowed() const {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            if (*it == "drop") return false;
            if (*it == "figureFixed" || *it == "gameStarted") return true;
        }
        return true;
    }

    void gameCleared() override { order.emplace_back("gameCleared"); }
    void padColorDrawn(Color rest) override {
        order.emplace_back("padColorDrawn");
        padColors.push_back(rest);
    }
    void scoreReset() override { order.emplace_back("scoreReset"); }
    void firstFiguresDealt() override { order.emplace_back("firstFiguresDealt"); }
    void gameStarted() override { order.emplace_back("gameStarted"); }
    void gamePaused(bool paused) override {
        order.emplace_back("gamePaused");
        pauses.push_back(paused);
    }
    void moveBegan(Move move) override {
        order.emplace_back(move == Move::Drop ? "drop" : "moveBegan");
        began.push_back(move);
        held[move] = true;
    }
    void moveDone(Move move, Color rest) override {
        order.emplace_back("moveDone");
        done.emplace_back(move, rest);
        held[move] = false;
    }
    void timeBonusChanged(int16_t bonus, int32_t total) override {
        order.emplace_back("timeBonusChanged");
        timeBonuses.emplace_back(bonus, total);
    }
    void figureFixed(Color rest) override {
        order.emplace_back("figureFixed");
        fixed.push_back(rest);
        held[Move::Drop] = false;
    }
    void rowsScored(int16_t n, int32_t count, int32_t bonus) override {
        order.emplace_back("rowsScored");
        rows.push_back({n, count, bonus});
    }
    void rowsRemainingChanged(int r) override {
        order.emplace_back("rowsRemainingChanged");
        remaining.push_back(r);
    }
    void levelRose(int16_t level, int32_t score) override {
        order.emplace_back("levelRose");
        levels.push_back({level, score});
    }
    void zelmoraBonusSummed(int32_t sum) override {
        order.emplace_back("zelmoraBonusSummed");
        sums.push_back(sum);
    }
    void zelmoraComesNext(bool super, int32_t bonus) override {
        order.emplace_back("zelmoraComesNext");
        next.push_back({super, bonus});
    }
    void scoreChanged(int32_t score) override {
        order.emplace_back("scoreChanged");
        scores.push_back(score);
    }
    void landingScored(int16_t figure, int32_t points, int16_t r) override {
        order.emplace_back("landingScored");
        landings.push_back({figure, points, r});
    }
    void levelFlashed(int index) override {
        order.emplace_back("levelFlashed");
        flashes.push_back(index);
    }
    void levelFlashSettled(int16_t level) override {
        order.emplace_back("levelFlashSettled");
        settled.push_back(level);
    }
    void lineBonusBlinked(int16_t n, bool dark) override {
        order.emplace_back("lineBonusBlinked");
        blinks.push_back({n, dark});
    }
    void drawWell() override { calls.emplace_back("drawWell"); }
    void drawGrid() override { calls.emplace_back("drawGrid"); }
    void drawFigure() override { calls.emplace_back("drawFigure"); }
    void drawNextFigure() override { calls.emplace_back("drawNextFigure"); }
    void drawFuture() override { calls.emplace_back("drawFuture"); }
};

}  // namespace zelmora
