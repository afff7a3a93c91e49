// The small keyboard a pad types names with: the letters of the player's
// language (a translated alphabet, upper and lower case), the digits, and a
// row of Aa (the other case), Space, "-", Delete and OK. The directions
// move a highlight over the keys (round at the edges) and A presses the
// highlighted one; it knows nothing of windows and draws into a surface.
#ifndef WINDOWS_ONSCREENKEYBOARD_H
#define WINDOWS_ONSCREENKEYBOARD_H

#include <SDL.h>

#include <string>
#include <vector>

class BitmapFont;

class OnScreenKeyboard final {
public:
    static constexpr int kColumns = 10;
    static constexpr int kKeyW = 48, kKeyH = 30;  // a letter key, pixels

    enum Action { kNone, kText, kBackspace, kDone };

    // The keys for the alphabets (UTF-8; one key per character) of the
    // current language.
    OnScreenKeyboard(const std::string& upper, const std::string& lower);

    // Moves the highlight by dx keys along a row or dy rows (round at the
    // edges; a move into a shorter row lands on its last key).
    void Move(int dx, int dy);
    // Presses the highlighted key: kText with its text in text, kBackspace,
    // kDone; the case key changes the case and gives kNone.
    Action Press(std::string* text);

    // Draws the keys with their top-left at (x, y), the highlighted one on a
    // band.
    void Draw(SDL_Surface* target, BitmapFont& font, int x, int y) const;
    // Height of the drawn keyboard, pixels.
    int Height() const { return static_cast<int>(Rows().size()) * kKeyH; }

    int Row() const { return row_; }
    int Column() const { return column_; }
    bool Upper() const { return upper_; }

private:
    struct Key {
        std::string label;  // as drawn (already translated)
        std::string text;   // what it types; empty for the special keys
        Action action;
        int width;  // in letter keys
    };
    const std::vector<std::vector<Key>>& Rows() const { return upper_ ? upperRows_ : lowerRows_; }
    static std::vector<std::vector<Key>> Layout(const std::string& letters);

    std::vector<std::vector<Key>> upperRows_;
    std::vector<std::vector<Key>> lowerRows_;
    int row_ = 0;
    int column_ = 0;
    bool upper_ = true;
};

#endif  // WINDOWS_ONSCREENKEYBOARD_H
