/*
 * Ends an owned clip exactly once: through the engine's RemoveClip when that succeeds, through the
 * unique_ptr otherwise.
 */
#include "game/OwnedClip.h"

#include "engine/LClip.h"
#include "engine/LEngine.h"

void DestroyClip(LEngine* engine, std::unique_ptr<LClip>& clip)
{
    if (clip == nullptr)
        return;
    if (engine != nullptr && engine->RemoveClip(clip.get(), true))
        static_cast<void>(clip.release());  // the engine has destroyed it
    else
        clip.reset();
}
