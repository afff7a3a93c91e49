/*
 * Moves a keyboard focus between the field's filled columns and the cloud. OnKey first lets Follow
 * repair a focus whose column emptied or whose cloud went away, then applies the key; both search
 * columns through Next.
 */
#include "game/KeyFocus.h"

#include <SDL.h>

bool KeyFocus::IsFocusKey(int key)
{
    return key == SDLK_LEFT || key == SDLK_RIGHT || key == SDLK_UP || key == SDLK_DOWN || key == SDLK_HOME ||
           key == SDLK_END;
}

// Tries n places from the one after from, wrapping at both ends, and from itself last. With three
// columns, stepping left from 0 gives -1, which the added n turns into 2. Returns -1 when no
// column is filled.
int KeyFocus::Next(const std::vector<bool>& filled, int from, int step)
{
    const int n = static_cast<int>(filled.size());
    for (int i = 1; i <= n; ++i) {
        const int c = ((from + step * i) % n + n) % n;
        if (filled[c])
            return c;
    }
    return -1;
}

void KeyFocus::Follow(const std::vector<bool>& filled, bool cloudThere)
{
    if (place_ == Place::kCloud && !cloudThere)
        place_ = Place::kField;
    const int n = static_cast<int>(filled.size());
    if (column_ >= 0 && column_ < n && filled[column_])
        return;
    // From the column on its left, so that the search starts at the column itself.
    column_ = Next(filled, column_ < 0 || column_ >= n ? -1 : column_ - 1, 1);
}

bool KeyFocus::OnKey(int key, const std::vector<bool>& filled, bool cloudThere)
{
    if (!IsFocusKey(key))
        return false;
    Follow(filled, cloudThere);
    const bool wasShown = shown_;
    // Read after Follow, so a focus that just fell back from a vanished cloud counts as on the
    // field.
    const bool wasOnField = place_ == Place::kField;
    shown_ = true;
    const int n = static_cast<int>(filled.size());
    switch (key) {
    case SDLK_UP:
        if (cloudThere)
            place_ = Place::kCloud;
        break;
    case SDLK_DOWN:
        place_ = Place::kField;
        break;
    case SDLK_HOME:
        place_ = Place::kField;
        column_ = Next(filled, -1, 1);
        break;
    case SDLK_END:
        place_ = Place::kField;
        // Starting at n and stepping left tests the last column first.
        column_ = Next(filled, n, -1);
        break;
    default:  // Left, Right: the first press only shows where the focus is
        place_ = Place::kField;
        if (wasShown && wasOnField && column_ >= 0)
            column_ = Next(filled, column_, key == SDLK_RIGHT ? 1 : -1);
        break;
    }
    return true;
}
