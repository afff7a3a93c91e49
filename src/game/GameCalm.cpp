// The calm effects of Game, for players who are bothered by flashes and
// blinking (chosen in the settings, or asked for by the desktop): the two
// lightning pictures are drawn at a fraction of their opacity, a level gets
// fewer sparkles, and "Click to continue" stays instead of blinking
// (Game::Blink). The rules and the random draws stay the same.
#include "game/Game.h"

#include "engine/LClip.h"

namespace {

constexpr uint8_t kCalmFlashAlpha = 90;  // of 255: the lightning's opacity when calm
constexpr int kCalmSparkCount = 60;      // sparkles in the pool when calm (else kSparkCount)

void Soften(LClip* flash)
{
    if (flash == nullptr)
        return;
    // A copy of its own, so the clip library's picture keeps its full strength.
    flash->MakeImagePrivate();
    if (flash->BuildAlphaMaskFromImage())
        flash->SetAlpha(kCalmFlashAlpha, nullptr, true);
}

}  // namespace

void Game::SoftenFlashes()
{
    if (!calm_)
        return;
    Soften(lightV_.get());
    Soften(lightH_.get());
}

int Game::SparkCount() const
{
    return calm_ ? kCalmSparkCount : kSparkCount;
}
