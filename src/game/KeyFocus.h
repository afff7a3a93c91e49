// Where the keyboard points in the player's turn: the top drop of a column
// of the field, or the cloud. Left and Right move over the columns that
// hold drops (empty columns are skipped, the ends wrap), Home and End go to
// the first and the last of them, Up goes to the cloud and Down back to the
// field. The focus is hidden until the first of these keys and hidden again
// when the pointer moves; the game then treats the focused drop (or the
// cloud) exactly as if the pointer rested on it.
#ifndef GAME_KEYFOCUS_H
#define GAME_KEYFOCUS_H

#include <vector>

class KeyFocus {
public:
    enum class Place { kField, kCloud };

    // Whether key is one of the focus keys (arrows, Home, End).
    static bool IsFocusKey(int key);
    // Applies a focus key. filled holds, per column, whether it has a drop;
    // cloudThere whether the cloud can be pointed at. A hidden focus is
    // shown by any focus key: Left, Right and Down show it where it was (on
    // the first filled column at first) without moving it. False for any
    // other key.
    bool OnKey(int key, const std::vector<bool>& filled, bool cloudThere);
    // Keeps the focus on a filled column after the field changed: an emptied
    // column passes it to the next filled one on the right (wrapping); with
    // no drop at all there is no column. On the cloud, a cloud that is gone
    // passes it back to the field.
    void Follow(const std::vector<bool>& filled, bool cloudThere);
    void Hide() { shown_ = false; }

    bool Shown() const { return shown_; }
    Place Where() const { return place_; }
    // The focused column, −1 when no column holds a drop.
    int Column() const { return column_; }

private:
    // The next filled column from `from` in direction step (±1), wrapping;
    // −1 when none is filled.
    static int Next(const std::vector<bool>& filled, int from, int step);

    bool shown_ = false;
    Place place_ = Place::kField;
    int column_ = -1;
};

#endif  // GAME_KEYFOCUS_H
