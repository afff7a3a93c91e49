// One parsed step of a clip's frame script.
#ifndef ENGINE_STEP_H
#define ENGINE_STEP_H

#include <cstdint>

// What happens when the animation reaches a step.
enum StepKind : int32_t {
    STEP_SHOW = 0,    // show frame `value`
    STEP_JUMP = 1,    // go to step `value` and show frame `value`
    STEP_STOP = 2,    // show frame `value` and stop the animation
    STEP_HIDE = 3,    // hide the clip; the shown frame is the step's own index
    STEP_MARK_L = 4,  // "l" token: no effect, shows the step's own index
    STEP_MARK_M = 5   // "m" token: no effect, shows the step's own index
};

struct Step {
    int32_t kind = STEP_SHOW;
    int32_t value = 0;
};

#endif  // ENGINE_STEP_H
