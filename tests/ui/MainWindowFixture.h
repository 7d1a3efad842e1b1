#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include "fakes/FakeClock.h"
#include "fakes/FakeRandom.h"
#include "support/GamePosition.h"
#include "ui/flow/GameController.h"
#include "ui/windows/MainWindow.h"

// Readable strings in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace zelmora::testing {

// A game with its main window playing in a folder of its own, with scripted answers to the
// end-of-game questions and the end of the process replaced by a counter.
class MainWindowFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(folder.isValid());
        controller = std::make_unique<GameController>(&random, &clock);
        window = &controller->window();
        controller->programFolder = folder.path();
        programsNameQuestion = controller->askPlayerName;
        controller->askPlayerName = [this]() -> std::optional<QString> {
            ++nameQuestions;
            return QStringLiteral("Tester");
        };
        controller->askPlayAgain = [this] {
            ++againQuestions;
            if (duringGameOverQuestion) duringGameOverQuestion();
            return playAgain;
        };
        controller->endProcess = [this] { ++processEnds; };
    }

    MainWindowControls& ui() { return window->ui(); }
    Game& game() { return controller->game(); }
    // The game's position set up for a test; see GamePosition.
    GamePosition position() { return GamePosition(game()); }

    // The first game started in the shown main window, which has the keyboard.
    void startShownAndActive() {
        controller->Form_Load();
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    // A file of the program's folder holding exactly these bytes.
    void writeProgramFile(const QString& name, const QByteArray& bytes) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    // The program's own sounds in the folder's "sound" subfolder.
    void copyGameSounds() {
        const QDir sounds(QStringLiteral(ZELMORA_SOUND_DIR));
        ASSERT_TRUE(QDir(folder.path()).mkpath(QStringLiteral("sound")));
        for (const QString& name : sounds.entryList(QDir::Files))
            ASSERT_TRUE(QFile::copy(sounds.filePath(name), folder.filePath("sound/" + name)));
    }

    QTemporaryDir folder;
    // The same value for every draw and the clock stopped at second 0: a game starts the same way
    // in every run.
    FakeRandom random{0.5f};
    FakeClock clock;
    std::unique_ptr<GameController> controller;
    MainWindow* window = nullptr;
    // The program's own name question, the name dialog, for a test to put back.
    std::function<std::optional<QString>()> programsNameQuestion;
    bool playAgain = true;
    std::function<void()> duringGameOverQuestion;
    int nameQuestions = 0;
    int againQuestions = 0;
    int processEnds = 0;
};

}  // namespace zelmora::testing
