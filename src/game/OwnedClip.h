#ifndef GAME_OWNEDCLIP_H
#define GAME_OWNEDCLIP_H

#include <memory>

class LClip;
class LEngine;

// Destroys a clip a game object owns and leaves clip null. A clip in the
// engine's draw list is taken out and destroyed by the engine, so that its
// area is repainted; any other is deleted here. engine may be null.
void DestroyClip(LEngine* engine, std::unique_ptr<LClip>& clip);

#endif  // GAME_OWNEDCLIP_H
