/*
 * Checks how key presses and field changes move a focus that is hidden, on a column or on the
 * cloud. Field turns a string into the filled flags that OnKey and Follow take, and Where folds
 * the state of the focus back into one word, so a whole case fits in a table row. The table tests
 * start a fresh focus for each row, press the keys in order and compare only the final word. The
 * remaining tests cover keys the focus refuses and the place it remembers while hidden.
 */
#include "game/KeyFocus.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A field written as a string, one character per column: '#' holds drops,
// '.' is empty.
std::vector<bool> Field(const std::string& columns)
{
    // The index in the result is the column number: "..##.#" gives six entries with 2, 3 and 5
    // true.
    std::vector<bool> filled;
    for (char c : columns)
        filled.push_back(c == '#');
    return filled;
}

// Where the focus stands, in one word: "hidden", "cloud" or the column.
std::string Where(const KeyFocus& f)
{
    // Hidden has to be asked first, since a hidden focus still remembers a place that would
    // otherwise be reported.
    if (!f.Shown())
        return "hidden";
    if (f.Where() == KeyFocus::Place::kCloud)
        return "cloud";
    // A shown focus that found no filled column reads "-1" here.
    return std::to_string(f.Column());
}

struct KeyCase {
    const char* name;
    const char* field;
    bool cloud;
    std::vector<int> keys;
    const char* expected;
};

}  // namespace

// Each row presses its keys on a fresh focus over its field.
TEST(KeyFocusTest, KeysMoveTheFocusOverFilledColumnsAndTheCloud)
{
    const int L = SDLK_LEFT, R = SDLK_RIGHT, U = SDLK_UP, D = SDLK_DOWN, H = SDLK_HOME, E = SDLK_END;
    // Traced for "..##.#": the first Right only shows column 2, the second moves to 3, the third
    // passes the empty 4 and lands on 5, and the fourth wraps to 2.
    const KeyCase cases[] = {
        {"first arrow only shows the first filled column", "..##.#", true, {R}, "2"},
        {"first Left does not move either", "..##.#", true, {L}, "2"},
        {"Right steps to the next column", "..##.#", true, {R, R}, "3"},
        {"Right skips an empty column", "..##.#", true, {R, R, R}, "5"},
        {"Right wraps from the last to the first", "..##.#", true, {R, R, R, R}, "2"},
        {"Left wraps from the first to the last", "..##.#", true, {R, L}, "5"},
        {"Left skips empty columns", "#...##", true, {E, L, L}, "0"},
        {"Home goes to the first filled column", "..##.#", true, {E, H}, "2"},
        {"End goes to the last filled column", "#..##.", true, {H, E}, "4"},
        {"Home shows a hidden focus at once", ".#.#", true, {H}, "1"},
        {"Up goes to the cloud", "..##.#", true, {R, R, U}, "cloud"},
        {"Up without a cloud stays on the field", "..##.#", false, {R, R, U}, "3"},
        {"Down comes back to the column left", "..##.#", true, {R, R, U, D}, "3"},
        {"Right from the cloud comes back without moving", "..##.#", true, {R, R, U, R}, "3"},
        {"Left and Right on the cloud's return move again", "..##.#", true, {R, U, D, R}, "3"},
        {"End from the cloud", "##..", true, {U, E}, "1"},
        {"a single filled column keeps the focus", "...#..", true, {R, R, L, L}, "3"},
        {"an empty field has no column", "....", true, {R, R}, "-1"},
        {"an empty field still reaches the cloud", "....", true, {R, U}, "cloud"},
    };
    for (const KeyCase& c : cases) {
        KeyFocus focus;
        // OnKey has to accept a focus key even when it cannot move, as with Up without a cloud or
        // Right on an empty field.
        for (int key : c.keys)
            EXPECT_TRUE(focus.OnKey(key, Field(c.field), c.cloud)) << c.name;
        EXPECT_EQ(Where(focus), c.expected) << c.name;
    }
}

TEST(KeyFocusTest, OtherKeysAreNotFocusKeysAndLeaveTheFocusHidden)
{
    KeyFocus focus;
    for (int key :
         {int(SDLK_RETURN), int(SDLK_TAB), int(SDLK_SPACE), int(SDLK_F1), int(SDLK_e), int(SDLK_PAGEUP)}) {
        EXPECT_FALSE(KeyFocus::IsFocusKey(key)) << key;
        // The field is full and the cloud is there, so a refusal can only come from the key
        // itself.
        EXPECT_FALSE(focus.OnKey(key, Field("###"), true)) << key;
    }
    EXPECT_EQ(Where(focus), "hidden");
}

// The field changes under the focus: a drop went to the tree and emptied
// the column, a lightning struck it, the cloud went away at 100 percent.
TEST(KeyFocusTest, FollowPassesAnEmptiedColumnOnToTheRight)
{
    // The keys are pressed on the field before, with the cloud present; expected is the place
    // after a single Follow with the field after.
    struct FollowCase {
        const char* name;
        const char* before;
        std::vector<int> keys;
        const char* after;
        bool cloudAfter;
        const char* expected;
    };
    const int R = SDLK_RIGHT, U = SDLK_UP, E = SDLK_END;
    const FollowCase cases[] = {
        {"column still filled: stays", "###", {R, R}, "###", true, "1"},
        {"emptied: the next one on the right", "####", {R, R}, "#.##", true, "2"},
        {"emptied last column: wraps to the first", "#.##", {E}, "##..", true, "0"},
        {"nothing left: no column", "..#", {R}, "...", true, "-1"},
        {"a column filled again is found", "...", {R}, ".#.", true, "1"},
        {"the cloud gone: back to the field", ".#.", {R, U}, ".#.", false, "1"},
    };
    for (const FollowCase& c : cases) {
        KeyFocus focus;
        for (int key : c.keys)
            focus.OnKey(key, Field(c.before), true);
        // With "####" two Rights stand on column 1; "#.##" empties it, so the focus passes to 2.
        // From column 3 of "#.##" the search in "##.." runs off the end and wraps to 0.
        focus.Follow(Field(c.after), c.cloudAfter);
        EXPECT_EQ(Where(focus), c.expected) << c.name;
    }
}

TEST(KeyFocusTest, HideKeepsThePlaceForTheNextKey)
{
    KeyFocus focus;
    const std::vector<bool> field = Field("####");
    focus.OnKey(SDLK_RIGHT, field, true);
    focus.OnKey(SDLK_RIGHT, field, true);
    focus.Hide();
    EXPECT_EQ(Where(focus), "hidden");
    // The focus stood on column 1 after two presses. This third one only shows it, so the result
    // is 1 and not 2.
    focus.OnKey(SDLK_RIGHT, field, true);  // shows it again where it was
    EXPECT_EQ(Where(focus), "1");
}
