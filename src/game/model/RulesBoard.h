#ifndef GAME_MODEL_RULESBOARD_H
#define GAME_MODEL_RULESBOARD_H

// What the rules ask of the field and the tree when they decide where a
// finished state goes. The game answers from its drops and its tree; a test
// answers from a few flags.
class RulesBoard {
public:
    virtual ~RulesBoard() = default;

    // The tree's free ends: both TreeEnd::kEmpty for an empty tree, both
    // TreeEnd::kFull for a full one, -1 for no end on that side.
    virtual void FreeEnds(int& lower, int& upper) const = 0;
    // A top drop fits a free end of the tree. Asked only where the rules
    // need the answer: the field marks the fitting drops as it answers.
    virtual bool TopHasFreeEnd() = 0;
    // Every column of the field is full.
    virtual bool FieldFull() const = 0;
    // The tree has no free end left.
    virtual bool TreeFull() const = 0;
};

#endif  // GAME_MODEL_RULESBOARD_H
