/*
 * Runs a modal page on which a player is chosen, added, renamed or deleted, steered by a mode:
 * list, typing or asking. Keys, clicks and typed text are turned into the same few actions, which
 * change the registry, the choice or the typed text and redraw the whole page through Repaint. The
 * choice is an index into registry_.Players(), so code that alters that list must look the player
 * up again or clamp through Select. Globals.PlayerName carries the outcome: playing sets it just
 * before Close, and renaming or deleting the current player updates it at once. Open has to run
 * first, since it makes the buttons and scans the folder.
 */
#include "windows/GWndPlayers.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/Utf8.h"
#include "platform/Translate.h"
#include "windows/Globals.h"
#include "windows/WindowClips.h"
#include "windows/WindowConstants.h"

namespace {

const char kTextTypeName[] = N_("Type a name, then press Enter.");
const char kTextAskDelete[] = N_("Delete this player's game and records?");
const char kTextEmptyName[] = N_("Please type a name.");
const char kTextNameTaken[] = N_("Another player has that name.");
const char kTextNameTooLong[] = N_("That name is too long.");
const char kTextNotSaved[] = N_("The player could not be saved.");

// TRANSLATORS: the keys of the on-screen keyboard a game pad types names
// with: your alphabet in capitals, then in small letters, one character each
// (blanks are left out).
const char kUpperLetters[] = N_("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
const char kLowerLetters[] = N_("abcdefghijklmnopqrstuvwxyz");

// Colours of the list, 0xRRGGBB.
constexpr Uint32 kChosenBand = 0xFFF1C4;   // behind the chosen row
constexpr Uint32 kCurrentMark = 0x5A64B8;  // the dot before the current player
constexpr Uint32 kPanelFace = 0xF4F0FA;    // the on-screen keyboard's panel

// Where the last UTF-8 character of text begins.
size_t LastCharStart(const std::string& text)
{
    // UTF-8 continuation bytes have the form 10xxxxxx, so stepping back past them finds the lead
    // byte. For "aé" (61 C3 A9) it skips A9, stops at C3 and returns 1, so erasing from there
    // removes the whole letter. An empty text gives 0, which is still a valid place to erase from.
    size_t at = text.size();
    while (at > 0) {
        --at;
        if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80)
            break;
    }
    return at;
}

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 rgb)
{
    SDL_Rect r = {x, y, w, h};
    SDL_FillRect(s, &r, SDL_MapRGB(s->format, (rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF));
}

}  // namespace

GWndPlayers::GWndPlayers(SDL_Surface* screen, BitmapFont* windowFont, int pw, int ph, std::string folder)
    : GModalWindow(screen, 0, 0, pw, ph), font(windowFont), registry_(std::move(folder))
{
    // The records page gets no screen of its own because it is shown attached over this window; it
    // is made once and reused for each player.
    records = std::make_unique<GWndRecords>(nullptr, windowFont, pw, ph);
}

void GWndPlayers::Open(WindowStack& stack)
{
    Attach(stack);
    RemoveAll();
    playButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipPlayersPlay, kWindowClickSound));
    addButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipPlayersAdd, kWindowClickSound));
    renameButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipPlayersRename, kWindowClickSound));
    deleteButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipPlayersDelete, kWindowClickSound));
    backButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipPlayersBack, kWindowClickSound));
    recordsButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipPlayersRecords, kWindowClickSound));
    yesButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipPlayersYes, kWindowClickSound));
    noButton = AdoptControl(CreateControlFromClip<LClipButton>(kClipPlayersNo, kWindowClickSound));

    registry_.Scan();
    // The current player is always in the list, even before their first save.
    if (registry_.Find(Globals.PlayerName) == nullptr && IsUsablePlayerName(Globals.PlayerName))
        registry_.Add(Globals.PlayerName);
    // State from the last visit is cleared before Select, because its Repaint draws from mode_,
    // typed_ and message_.
    mode_ = kList;
    typed_.clear();
    message_.clear();
    selected_ = 0;
    firstShown_ = 0;
    const std::vector<PlayerEntry>& players = registry_.Players();
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].name == Globals.PlayerName)
            selected_ = static_cast<int>(i);
    }
    Select(selected_);
}

void GWndPlayers::Select(int index)
{
    const int count = static_cast<int>(registry_.Players().size());
    // The lower bound is applied last, so an empty list gives min(index, -1) and then 0, an index
    // with no player behind it. That is why the actions test the range again before they use
    // selected_.
    selected_ = std::max(0, std::min(index, count - 1));
    if (selected_ < firstShown_)
        firstShown_ = selected_;
    // Scrolls just far enough to show the choice: with 10 visible rows and firstShown_ at 0,
    // choosing 12 sets firstShown_ to 3, so rows 3 to 12 show.
    if (selected_ >= firstShown_ + kVisibleRows)
        firstShown_ = selected_ - kVisibleRows + 1;
    Repaint();
}

void GWndPlayers::PlayChosen()
{
    const std::vector<PlayerEntry>& players = registry_.Players();
    if (selected_ < 0 || selected_ >= static_cast<int>(players.size()))
        return;
    Globals.PlayerName = players[selected_].name;
    Close(kResultOk, 0);
}

void GWndPlayers::StartAdding()
{
    mode_ = kTyping;
    renaming_ = false;
    typed_.clear();
    // Hides a keyboard left over from earlier typing; this has to come before ShowMessage, whose
    // repaint would draw it.
    NewKeyboard();
    ShowMessage(kTextTypeName);
}

void GWndPlayers::StartRenaming()
{
    const std::vector<PlayerEntry>& players = registry_.Players();
    // FinishTyping relies on this test when it indexes the list with selected_; keys and row
    // clicks leave the choice alone while typing.
    if (selected_ < 0 || selected_ >= static_cast<int>(players.size()))
        return;
    mode_ = kTyping;
    renaming_ = true;
    typed_ = players[selected_].name;
    NewKeyboard();
    ShowMessage(kTextTypeName);
}

void GWndPlayers::AskDelete()
{
    if (registry_.Players().empty())
        return;
    mode_ = kAsking;
    ShowMessage(kTextAskDelete);
}

void GWndPlayers::ShowRecords()
{
    const std::vector<PlayerEntry>& players = registry_.Players();
    if (Stack() == nullptr || selected_ < 0 || selected_ >= static_cast<int>(players.size()))
        return;
    records->Open(*Stack(), players[selected_].name, players[selected_].file);
}

void GWndPlayers::FinishTyping()
{
    if (mode_ != kTyping)
        return;
    PlayerRegistry::Result result = PlayerRegistry::Result::kOk;
    std::string oldName;
    if (renaming_) {
        // Copied before the rename, because the entry it comes from changes and the old name is
        // still needed to tell whether the current player was renamed.
        oldName = registry_.Players()[selected_].name;
        result = registry_.Rename(oldName, typed_);
    } else {
        result = registry_.Add(typed_);
    }
    switch (result) {
    case PlayerRegistry::Result::kOk:
        break;
    // A refusal leaves mode_ and typed_ as they are, so the same name can be edited further, and
    // OnControlClick can tell that typing has not ended.
    case PlayerRegistry::Result::kEmpty:
        ShowMessage(kTextEmptyName);
        return;
    case PlayerRegistry::Result::kTaken:
        ShowMessage(kTextNameTaken);
        return;
    case PlayerRegistry::Result::kTooLong:
        ShowMessage(kTextNameTooLong);
        return;
    default:
        ShowMessage(kTextNotSaved);
        return;
    }
    if (renaming_ && Globals.PlayerName == oldName)
        Globals.PlayerName = typed_;
    // The new or renamed player is chosen.
    const std::vector<PlayerEntry>& players = registry_.Players();
    for (size_t i = 0; i < players.size(); ++i) {
        if (players[i].name == typed_)
            selected_ = static_cast<int>(i);
    }
    mode_ = kList;
    typed_.clear();
    message_.clear();
    Select(selected_);
}

void GWndPlayers::ConfirmDelete()
{
    if (mode_ != kAsking)
        return;
    const std::vector<PlayerEntry>& players = registry_.Players();
    if (selected_ < 0 || selected_ >= static_cast<int>(players.size()))
        return;
    // A copy, since Remove takes away the entry a reference would point into, and the name is
    // compared afterwards.
    const std::string name = players[selected_].name;
    if (registry_.Remove(name) != PlayerRegistry::Result::kOk) {
        ShowMessage(kTextNotSaved);
        return;
    }
    if (Globals.PlayerName == name) {
        const std::vector<PlayerEntry>& left = registry_.Players();
        Globals.PlayerName = left.empty() ? std::string(kDefaultPlayerName) : left.front().name;
    }
    mode_ = kList;
    message_.clear();
    // Select clamps the index when the last row went: 4 of five players becomes 3 of four.
    Select(selected_);
}

void GWndPlayers::BackToList()
{
    mode_ = kList;
    typed_.clear();
    message_.clear();
    Repaint();
}

void GWndPlayers::ShowMessage(const char* english)
{
    message_ = Tr(english);
    Repaint();
}

void GWndPlayers::NewKeyboard()
{
    keyboard_ = std::make_unique<OnScreenKeyboard>(Tr(kUpperLetters), Tr(kLowerLetters));
    keyboardShown_ = false;
}

void GWndPlayers::PressKeyboard()
{
    std::string text;
    // keyboard_ exists here: typing mode is entered only through StartAdding and StartRenaming,
    // and both call NewKeyboard.
    switch (keyboard_->Press(&text)) {
    case OnScreenKeyboard::kText:
        OnTextInput(text.c_str());
        break;
    case OnScreenKeyboard::kBackspace:
        typed_.erase(LastCharStart(typed_));
        Repaint();
        break;
    case OnScreenKeyboard::kDone:
        FinishTyping();
        break;
    default:
        Repaint();
        break;
    }
}

// ---------------------------------------------------------------- input

int GWndPlayers::OnTextInput(const char* text)
{
    if (mode_ != kTyping || text == nullptr)
        return 0;
    const std::string more = text;
    // Counted in characters, not bytes, and before anything is added: a piece of several
    // characters that would pass the limit is refused whole, leaving typed_ unchanged. A result of
    // 1 means the text was dealt with, even when refused; 0 means it was not wanted.
    if (PlayerRegistry::CharCount(typed_ + more) > PlayerRegistry::kMaxNameChars) {
        ShowMessage(kTextNameTooLong);
        return 1;
    }
    typed_ += more;
    Repaint();
    return 1;
}

int GWndPlayers::OnKeyDown(int key, int modifiers)
{
    const bool enter = key == SDLK_RETURN || key == SDLK_KP_ENTER;
    if (mode_ == kTyping) {
        // Typed keys are text: neither Tab nor Enter reach the buttons here.
        // A direction brings up the on-screen keyboard and moves over it;
        // Enter then presses its key, else Enter keeps the name.
        const int dx = key == SDLK_LEFT ? -1 : key == SDLK_RIGHT ? 1 : 0;
        const int dy = key == SDLK_UP ? -1 : key == SDLK_DOWN ? 1 : 0;
        if (dx != 0 || dy != 0) {
            if (keyboardShown_)
                keyboard_->Move(dx, dy);
            keyboardShown_ = true;
            Repaint();
        } else if (enter) {
            if (keyboardShown_)
                PressKeyboard();
            else
                FinishTyping();
        } else if (key == SDLK_ESCAPE) {
            BackToList();
        } else if (key == SDLK_BACKSPACE) {
            typed_.erase(LastCharStart(typed_));
            Repaint();
        }
        return 0;
    }
    if (OnFocusKey(key, modifiers))
        return 0;  // Tab, or Enter on a ringed button
    // While the question stands, Delete, F2 and the arrows do nothing here, so the player asked
    // about stays the chosen one.
    if (mode_ == kAsking) {
        if (enter)
            ConfirmDelete();
        else if (key == SDLK_ESCAPE)
            BackToList();
        return 0;
    }
    if (enter) {
        PlayChosen();
    } else if (key == SDLK_ESCAPE) {
        Close(kResultCancel, 0);
    } else if (key == SDLK_UP) {
        Select(selected_ - 1);
    } else if (key == SDLK_DOWN) {
        Select(selected_ + 1);
    } else if (key == SDLK_HOME) {
        Select(0);
    } else if (key == SDLK_END) {
        Select(static_cast<int>(registry_.Players().size()) - 1);
    } else if (key == SDLK_DELETE) {
        AskDelete();
    } else if (key == SDLK_F2) {
        StartRenaming();
    } else if (key == SDLK_INSERT) {
        StartAdding();
    } else if (key == SDLK_F3) {
        ShowRecords();
    }
    return 0;
}

LClipControl* GWndPlayers::OnLeftDown(int mx, int my)
{
    LClipControl* taken = GModalWindow::OnLeftDown(mx, my);
    if (taken != nullptr || mode_ != kList)
        return taken;
    // A click on a row chooses it; on the chosen row it plays.
    const int wx = mx - X(), wy = my - Y();
    // The test against the first row must come before the division, which rounds toward zero: wy
    // 130 would give -10 / 38 = 0 and count as the top row.
    if (wx < kListX || wx >= kListRight || wy < kFirstRowY)
        return nullptr;
    // For wy 230 and firstShown_ 3, (230 - 140) / 38 is 2, so row 5 was hit.
    const int row = firstShown_ + (wy - kFirstRowY) / kRowH;
    if ((wy - kFirstRowY) / kRowH >= kVisibleRows || row >= static_cast<int>(registry_.Players().size()))
        return nullptr;
    if (row == selected_)
        PlayChosen();
    else
        Select(row);
    return nullptr;
}

void GWndPlayers::OnControlClick(LClipControl* c)
{
    if (c == nullptr)
        return;
    if (c == yesButton) {
        ConfirmDelete();
        return;
    }
    if (c == noButton) {
        BackToList();
        return;
    }
    if (mode_ == kTyping && c != backButton) {
        // A button while typing keeps the name as Enter would, then acts.
        FinishTyping();
        // Still typing means the name was refused, so the click is dropped and the message stays.
        // Otherwise the new player is already chosen: typing a name and clicking Play plays as
        // that player.
        if (mode_ == kTyping)
            return;
    }
    if (c == playButton)
        PlayChosen();
    else if (c == addButton)
        StartAdding();
    else if (c == renameButton)
        StartRenaming();
    else if (c == deleteButton)
        AskDelete();
    else if (c == recordsButton)
        ShowRecords();
    else if (c == backButton)
        mode_ == kList ? Close(kResultCancel, 0) : BackToList();
}

// ---------------------------------------------------------------- drawing

std::string GWndPlayers::ShownName(const BitmapFont& font, const std::string& name)
{
    std::string shown;
    const char* p = name.c_str();
    const char* end = p + name.size();
    while (p < end) {
        // DecodeUtf8 moves p past the character it reads, which ends the loop. A space is let
        // through without asking for its glyph. The result is for drawing only; names are compared
        // and handed to the registry in their real form.
        const char32_t c = DecodeUtf8(p, end);
        shown += c == U' ' || font.GlyphWidth(c) > 0 ? EncodeUtf8(c) : std::string("?");
    }
    return shown;
}

std::string GWndPlayers::Fitted(const std::string& text, int width) const
{
    if (font == nullptr || font->TextWidth(text.c_str(), -1, kTextSpacing) <= width)
        return text;
    const std::string dots = "...";
    std::string cut = text;
    // The dots are measured with the text, so the result fits with them included. Whole characters
    // go from the end, and "..." alone is returned when nothing else fits.
    while (!cut.empty() && font->TextWidth((cut + dots).c_str(), -1, kTextSpacing) > width)
        cut.erase(LastCharStart(cut));
    return cut + dots;
}

std::string GWndPlayers::TypedTail() const
{
    // The end of a long name shows, where the typing goes on.
    std::string shown = ShownName(*font, typed_) + "_";
    // The room is 544 - 46 - 10 = 488 pixels. One whole character leaves the front per turn, its
    // continuation bytes with it: for "éa_" next becomes 2, so both bytes of é go. The last byte
    // is kept, so the caret is left however small the room.
    while (shown.size() > 1 && font->TextWidth(shown.c_str(), -1, kTextSpacing) > kListRight - kNameX - 10) {
        size_t next = 1;
        while (next < shown.size() && (static_cast<unsigned char>(shown[next]) & 0xC0) == 0x80)
            ++next;
        shown.erase(0, next);
    }
    return shown;
}

void GWndPlayers::DrawList()
{
    const std::vector<PlayerEntry>& players = registry_.Players();
    const int lineY = (kRowH - font->Height()) / 2;
    const int nameRoom = kLevelRight - 70 - kNameX;
    for (int row = 0; row < kVisibleRows; ++row) {
        const int i = firstShown_ + row;
        if (i >= static_cast<int>(players.size()))
            break;
        const PlayerEntry& p = players[i];
        const int top = kFirstRowY + row * kRowH;
        if (i == selected_)
            Fill(Background(), kListX, top, kListRight - kListX, kRowH, kChosenBand);
        if (p.name == Globals.PlayerName)
            Fill(Background(), kListX + 2, top + kRowH / 2 - 3, 6, 6, kCurrentMark);
        std::string name = p.name;
        // A rename shows in the player's own row, so DrawTyping has nothing to add for it unless
        // the keyboard is up.
        if (i == selected_ && mode_ == kTyping && renaming_)
            name = typed_ + "_";
        font->DrawText(Background(), kNameX, top + lineY, Fitted(ShownName(*font, name), nameRoom).c_str(),
                       kTextSpacing);
        // Levels count from 0 in the entry and from 1 on the page; subtracting the text's width
        // lines the numbers up on their right edge.
        const std::string level = std::to_string(p.level + 1);
        font->DrawText(Background(), kLevelRight - font->TextWidth(level.c_str(), -1, kTextSpacing),
                       top + lineY, level.c_str(), kTextSpacing);
        const std::string best = p.bestScore > 0 ? std::to_string(p.bestScore) : "-";
        font->DrawText(Background(), kBestRight - font->TextWidth(best.c_str(), -1, kTextSpacing),
                       top + lineY, best.c_str(), kTextSpacing);
    }
}

void GWndPlayers::DrawTyping()
{
    const int lineY = (kRowH - font->Height()) / 2;
    if (keyboardShown_) {
        // The keyboard's panel over the list's lower part, the name above the keys.
        Fill(Background(), kListX, kPanelY, kListRight - kListX, kPanelBottom - kPanelY, kPanelFace);
        Fill(Background(), kListX, kPanelY, kListRight - kListX, kRowH, kChosenBand);
        font->DrawText(Background(), kNameX, kPanelY + lineY, TypedTail().c_str(), kTextSpacing);
        keyboard_->Draw(Background(), *font, kKeyboardX, kKeyboardY);
    } else if (!renaming_) {
        // A new name is typed in a row of its own under the list's last shown row.
        const int count = static_cast<int>(registry_.Players().size());
        // With 4 players in view the row starts at 140 + 4 * 38 = 292. With 10 or more, 9 is used,
        // so the new name is painted over the last row at 482 and not below the list.
        const int shown = std::min(kVisibleRows - 1, count - firstShown_);
        const int top = kFirstRowY + std::max(0, shown) * kRowH;
        Fill(Background(), kListX, top, kListRight - kListX, kRowH, kChosenBand);
        font->DrawText(Background(), kNameX, top + lineY, TypedTail().c_str(), kTextSpacing);
    }
}

void GWndPlayers::Repaint()
{
    StampClip(ClipLib::CreateClip(kClipPlayersBackground, false));
    const bool asking = mode_ == kAsking;
    // The buttons are null before the first Open. They are set ahead of the early return below, so
    // they follow the mode even when there is no font to draw with.
    if (yesButton != nullptr)
        yesButton->SetVisible(asking);
    if (noButton != nullptr)
        noButton->SetVisible(asking);
    if (Background() == nullptr || font == nullptr || !font->IsReady()) {
        InvalidateRect(SDL_Rect{0, 0, Width(), Height()});
        return;
    }
    DrawList();
    if (mode_ == kTyping)
        DrawTyping();
    if (!message_.empty()) {
        // Left-aligned lines: WrapText puts a 0 between them.
        const std::string wrapped = font->WrapText(message_, kMessageW, kTextSpacing);
        int lineTop = kMessageY;
        size_t start = 0;
        // For "AB\0CD" the first turn draws "AB" and sets start to 3; the second finds no 0, draws
        // up to 5 and sets start to 6, which ends the loop.
        while (start <= wrapped.size()) {
            size_t end = wrapped.find('\0', start);
            if (end == std::string::npos)
                end = wrapped.size();
            font->DrawText(Background(), kMessageX, lineTop, wrapped.substr(start, end - start).c_str(),
                           kTextSpacing);
            lineTop += font->Height() - 2;
            start = end + 1;
        }
    }
    InvalidateRect(SDL_Rect{0, 0, Width(), Height()});
}
