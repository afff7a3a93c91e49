#include "FieldTestSupport.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include "TestKit.h"
#include "engine/ClipLib.h"
#include "engine/LEngine.h"
#include "game/GameField.h"
#include "game/objects/BallPool.h"
#include "game/objects/Tips.h"

namespace fieldtest {

LEngine* Window()
{
    // Never destroyed: the ball pool shows its balls in it until the process ends.
    static LEngine* window = nullptr;
    if (window == nullptr) {
        window = new LEngine(testkit::OpenScreen(), 0, 0, 800, 600, false);
        // Every picture row cached, as after the loading screen.
        testkit::LoadWholeClipTable();
    }
    return window;
}

BallPool* Balls()
{
    static BallPool* balls = new BallPool(Window(), BallPool::kBalls);
    return balls;
}

namespace {

class BallsOnlyGame final : public RunningGame {
public:
    Tips* GetTips() override { return nullptr; }
    bool IsDemo() const override { return false; }
    BallPool* HaloBalls() override { return Balls(); }
};

}  // namespace

RunningGame* BallsOnly()
{
    static BallsOnlyGame game;
    return &game;
}

FakeGame::FakeGame() : tips(new Tips(Window())) {}

FakeGame::~FakeGame()
{
    delete tips;
}

void Step(GameField& field, int ms)
{
    field.Engine()->OnTimer(ms, 20);
    field.Tick(ms);
}

}  // namespace fieldtest
