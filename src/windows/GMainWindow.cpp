#include "windows/GMainWindow.h"

#include <algorithm>

#include "content/ClipId.h"
#include "engine/ClipLib.h"
#include "engine/EngineConstants.h"
#include "engine/EngineServices.h"
#include "game/Game.h"
#include "game/WindowPicture.h"
#include "platform/Translate.h"
#include "game/objects/Tips.h"
#include "platform/DeveloperMode.h"
#include "resources/SaveReader.h"
#include "windows/Globals.h"
#include "windows/GWndHelp.h"
#include "windows/GWndMap.h"
#include "windows/GWndMessage.h"
#include "windows/GWndOptions.h"
#include "windows/GWndPlayers.h"
#include "windows/WindowClips.h"
#include "windows/WindowConstants.h"
#include "windows/WindowServices.h"

namespace {

// Number of windows below w (0 for the root).
int AttachDepth(const LEngine* w)
{
    int depth = 0;
    for (const LEngine* p = w->Parent(); p != nullptr; p = p->Parent()) {
        ++depth;
    }
    return depth;
}

}  // namespace

const int GMainWindow::kButtonClip[kButtonCount] = {
    kClipButtonLogo, kClipButtonSiteLink, kClipButtonNewGame, kClipButtonOptions,
    kClipButtonDemo, kClipButtonHelp,     kClipButtonQuit,    kClipButtonPlayers};

GMainWindow::GMainWindow(SDL_Surface* screen, int px, int py, int pw, int ph)
    : LEngine(screen, px, py, pw, ph, false)
{
    // The frame takes its positions and depths from the clip table.
    for (int i = 0; i < kFrameCount; ++i) {
        frame[i] = AdoptClip(ClipLib::CreateClip(kClipFrameFirst + i, false));
    }
    pauseText = AdoptClip(ClipLib::CreateClip(kClipPauseText, false));
    if (pauseText != nullptr) {
        pauseText->SetVisible(false);
    }
    for (int i = 0; i < kButtonCount; ++i) {
        buttons[i] = AdoptControl(CreateControlFromClip<LClipButton>(kButtonClip[i], kWindowClickSound));
    }
    // The logo opens the web site for a click, but Tab passes it by: the
    // site button, whose label says where it leads, is the keyboard's way.
    if (buttons[kLogo] != nullptr) {
        buttons[kLogo]->tabStop = false;
    }

    windowFont = std::make_unique<BitmapFont>(kClipWindowFont, kFontCharsetTips);

    // The children draw into their window clips once attached, so they get no screen.
    auto ownOptions = std::make_unique<GWndOptions>(nullptr, windowFont.get(), 0, 0, kOptionsW, kOptionsH,
                                                    kClipOptionsOk, kClipOptionsCancel);
    options = ownOptions.get();
    CentreWindow(options, true);
    auto ownHelp = std::make_unique<GWndHelp>(nullptr, 0, 0, kWindowWidth, kWindowHeight);
    help = ownHelp.get();
    CentreWindow(help, false);
    auto ownMap = std::make_unique<GWndMap>(nullptr, 0, 0, kWindowWidth, kWindowHeight);
    map = ownMap.get();
    CentreWindow(map, false);
    auto ownMessage = std::make_unique<GWndMessage>(nullptr, windowFont.get(), kMessageW, kMessageH);
    message = ownMessage.get();
    CentreWindow(message, false);
    children_[0] = std::move(ownOptions);
    children_[1] = std::move(ownHelp);
    children_[2] = std::move(ownMap);
    auto ownPlayers = std::make_unique<GWndPlayers>(nullptr, windowFont.get(), kWindowWidth, kWindowHeight,
                                                    kPlayersFolder);
    players = ownPlayers.get();
    CentreWindow(players, false);
    children_[3] = std::move(ownMessage);
    children_[4] = std::move(ownPlayers);
    ShowPlayerName();
}

GMainWindow::~GMainWindow()
{
    for (LClipButton*& b : buttons) {
        if (b != nullptr) {
            RemoveControl(b);
            b = nullptr;
        }
    }
    // A child still open over another child names it as its parent, so the
    // topmost goes first.
    std::stable_sort(std::begin(children_), std::end(children_),
                     [](const std::unique_ptr<LEngine>& a, const std::unique_ptr<LEngine>& b) {
                         return AttachDepth(a.get()) > AttachDepth(b.get());
                     });
    for (std::unique_ptr<LEngine>& c : children_) {
        c.reset();
    }
    options = nullptr;
    help = nullptr;
    map = nullptr;
    message = nullptr;
    players = nullptr;

    DropGame();
    windowFont.reset();
}

void GMainWindow::DropGame()
{
    // Makes the call harmless without a game, as on the first Attach or in the destructor after a
    // quit.
    if (game == nullptr) {
        return;
    }
    SettleGame();
    game->Save();
    // Fetched after saving and before the game goes, so the outcome outlives it.
    saveFailure_ = game->SaveFailure();
    game.reset();
}

void GMainWindow::SettleGame()
{
    // Nothing of a demonstration is saved; a game not yet started (or asked
    // to start over) is saved as finished and begins anew at the next start.
    if (game->IsDemo() || game->NeedNewGame() || game->State() == GameState::NEW_GAME) {
        return;
    }
    if (!game->IsExiting()) {
        game->BeginClosing();
    }
    for (int i = 0; i < kSettleFrames && !game->IsReadyToClose(); ++i) {
        LEngine::OnTimer(kSettleFrameMs, kSettleFrameMs);
        game->Tick(kSettleFrameMs);
    }
}

void GMainWindow::CentreWindow(LEngine* child, bool inPlayArea) const
{
    int ax = 0;
    int ay = 0;
    int aw = Target() != nullptr ? Target()->w : Width();
    int ah = Target() != nullptr ? Target()->h : Height();
    if (inPlayArea) {
        ax = kPlayAreaX;
        ay = kPlayAreaY;
        aw = kPlayAreaW;
        ah = kPlayAreaH;
    }
    const int cx = std::max(0, ax + (aw - child->Width()) / 2);
    const int cy = std::max(0, ay + (ah - child->Height()) / 2);
    child->SetPosition(cx, cy);
}

// ---------------------------------------------------------------- ticks

void GMainWindow::OnTimer(int elapsedMs, int frameMs)
{
    if (siteNoteMs > 0) {
        siteNoteMs -= elapsedMs;
        if (siteNoteMs <= 0 && siteNote != nullptr) {
            siteNote->SetVisible(false);
        }
    }
    if (!paused) {
        LEngine::OnTimer(elapsedMs, frameMs);
    }
    // A demonstration does not run to a stable state by itself: quitting
    // ends it at once.
    if (quitRequested && game != nullptr && game->IsDemo()) {
        DropGame();
        Close(kResultOk, 0);
    }
    if ((demoRequested || quitRequested) && game != nullptr && game->IsReadyToClose()) {
        if (demoRequested) {
            game->Save();
            game->StartDemo();
            demoRequested = false;
        } else {
            DropGame();
            Close(kResultOk, 0);
        }
    }
    if (!paused && game != nullptr) {
        game->Tick(elapsedMs);
        // Saved while played, as at close: the game, and the settings with
        // it, written on the save queue's thread.
        if (game->TakeSaveRequest()) {
            game->SaveWhilePlaying();
            SaveGlobalsWhilePlaying();
        }
    }
}

int GMainWindow::MsUntilDue() const
{
    if (demoRequested || quitRequested) {
        return 0;
    }
    if (paused) {
        return kNotDueMs;
    }
    const int drawn = ClipsMsUntilDue();
    return game != nullptr ? std::min(drawn, game->MsUntilDue()) : drawn;
}

// ---------------------------------------------------------------- input

LClipControl* GMainWindow::OnMouseMove(int mx, int my)
{
    if (game != nullptr) {
        game->OnMouseMove(mx, my);
    }
    return LEngine::OnMouseMove(mx, my);
}

int GMainWindow::OnRightDown(int, int)
{
    if (paused) {
        SetPaused(false);
    }
    return 0;
}

LClipControl* GMainWindow::OnLeftDown(int mx, int my)
{
    // The controls come first, even while paused, so one press can both hit a button and end the
    // pause.
    LClipControl* taken = LEngine::OnLeftDown(mx, my);
    if (paused) {
        SetPaused(false);
        return taken;
    }
    if (taken == nullptr && game != nullptr) {
        game->OnLeftDown(mx, my);
    }
    return taken;
}

int GMainWindow::OnKeyDown(int key, int modifiers)
{
    if (paused) {
        SetPaused(false);
        return 0;
    }
    if (OnFocusKey(key, modifiers)) {
        // Tab, or Enter on a focused button: the buttons have the keyboard.
        if (game != nullptr)
            game->HideKeyFocus();
        return 0;
    }
    LEngine::OnKeyDown(key, modifiers);
    if (key == SDLK_SPACE) {
        SetPaused(true);
    } else if (key == SDLK_F1 && game != nullptr) {
        game->OpenHelp();
    } else if (key == SDLK_F2) {
        ShowPlayers();
        return 0;
    }
    if (game != nullptr && game->OnKeyDown(key, modifiers) != 0) {
        Focus().Hide();  // the field has the keyboard
    }
    return 0;
}

void GMainWindow::OnActivate(bool gained)
{
    // Regaining the focus does not resume; the player does that with a key or a mouse press.
    if (!gained) {
        SetPaused(true);
    }
}

void GMainWindow::OnControlClick(LClipControl* c)
{
    if (c == nullptr) {
        return;
    }
    if (c == buttons[kLogo] || c == buttons[kSiteLink]) {
        SiteLink().OpenSite();
        ShowSiteNote();
    } else if (c == buttons[kNewGame]) {
        AskNewGame();
    } else if (c == buttons[kOptions]) {
        ShowOptions();
    } else if (c == buttons[kDemo]) {
        RequestDemo();
    } else if (c == buttons[kHelp]) {
        if (game != nullptr) {
            game->OpenHelp();
        }
    } else if (c == buttons[kQuit]) {
        Quit(kResultOk);
    } else if (c == buttons[kPlayers]) {
        ShowPlayers();
    }
}

// ---------------------------------------------------------------- the game

void GMainWindow::Attach(WindowStack& stack)
{
    LEngine::Attach(stack);
    DropGame();
    paused = false;
    if (pauseText != nullptr) {
        pauseText->SetVisible(false);
    }
    StartPlayerGame();
    game->OpenHelp();
    // A window that comes up behind another application starts paused.
    if (startPaused) {
        SetPaused(true);
    }
}

void GMainWindow::StartPlayerGame()
{
    GameSettings settings;
    settings.dontShowBeginHelp = Globals.DontShowBeginHelp;
    settings.saveFile = PlayerSaveFile();
    settings.showTips = Globals.ShowTips;
    settings.autoSave = Globals.AutoSave;
    settings.developerKeys = DeveloperMode();
    stats = PlayerStats();
    SaveReader reader;
    if (SaveReader::Inspect(settings.saveFile) == SaveFileState::kGood && reader.Open(settings.saveFile)) {
        stats.Get(reader);
        // A file of before players keeps the settings' values as its own.
        int level = 0;
        if (reader.Get("Player.", "MaxLevelPuzzle", level, true))
            Globals.MaxLevelPuzzle = level;
        if (reader.Get("Player.", "MaxLevelStrateg", level, true))
            Globals.MaxLevelStrateg = level;
    }
    stats.identity.name = Globals.PlayerName;
    stats.identity.maxLevelPuzzle = Globals.MaxLevelPuzzle;
    stats.identity.maxLevelStrateg = Globals.MaxLevelStrateg;
    settings.stats = &stats;
    settings.calmEffects = CalmEffectsOn();
    game = std::make_unique<Game>(this, this, settings);
    game->EndDemo();
}

void GMainWindow::Quit(int value)
{
    if (game == nullptr) {
        Close(value, 0);
        return;
    }
    // The window stays open until OnTimer finds the game ready; a demonstration is ended on the
    // next tick.
    game->BeginClosing();
    quitRequested = true;
}

void GMainWindow::SetPaused(bool p)
{
    if (p == paused || game == nullptr || game->IsExiting()) {
        return;
    }
    paused = p;
    if (pauseText != nullptr) {
        pauseText->SetVisible(p);
    }
}

void GMainWindow::ShowHelp()
{
    SetPaused(true);
    help->SyncDontShow(Globals.DontShowBeginHelp, true);
    if (Stack() != nullptr)
        help->Attach(*Stack());
}

void GMainWindow::ShowLevelMap(int level)
{
    SetPaused(true);
    if (Stack() != nullptr)
        map->Open(*Stack(), level);
}

void GMainWindow::ShowSiteNote()
{
    if (siteNote == nullptr) {
        // In front of everything in the window, as the pause text.
        siteNote = NewBlankPicture(this, kSiteNoteW, kSiteNoteH, kSiteNoteX, kSiteNoteY, -5000);
    }
    SDL_Surface* s = siteNote != nullptr ? siteNote->Surface() : nullptr;
    if (s == nullptr) {
        return;
    }
    // Drawn each time, in the language of the moment, on a light plate.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 215));
    if (windowFont != nullptr && windowFont->IsReady()) {
        // TRANSLATORS: shown for a moment while the browser opens the game's web site.
        windowFont->DrawCentered(s, (kSiteNoteH - windowFont->Height()) / 2, Tr(N_("Opening the web site…")),
                                 -2);
    }
    siteNote->SetVisible(false);
    siteNote->SetVisible(true);
    siteNoteMs = kSiteNoteMs;
}

void GMainWindow::ShowOptions()
{
    SetPaused(true);
    // The window only reads the settings here; they change after OK.
    Globals.FullScreen = VideoDisplay().FullScreen();  // F4 may have switched since
    options->Exchange(Globals.SoundVolume, Globals.MusicVolume, Globals.FullScreen, Globals.ShowTips,
                      Globals.SoundOn, Globals.MusicOn, Globals.Language, true);
    options->ExchangeSharpPixels(Globals.SharpPixels, true);
    if (Stack() != nullptr)
        options->Attach(*Stack());
}

void GMainWindow::AskNewGame()
{
    SetPaused(true);
    if (Stack() != nullptr)
        message->Open(*Stack(), kClipMessageYesNewGame, kClipMessageNoNewGame, kClipMessageHeaderNewGame,
                      kTextNewGame, nullptr);
}

void GMainWindow::ShowPlayers()
{
    if (Stack() == nullptr || quitRequested)
        return;
    DropGame();
    paused = false;
    if (pauseText != nullptr)
        pauseText->SetVisible(false);
    players->Open(*Stack());
}

void GMainWindow::ShowPlayerName()
{
    if (namePlate != nullptr)
        RemoveClip(namePlate);
    namePlate = AdoptClip(ClipLib::CreateClip(kClipPlayerNamePlate, true));
    SDL_Surface* plate = namePlate != nullptr ? namePlate->Surface() : nullptr;
    if (plate == nullptr || windowFont == nullptr || !windowFont->IsReady())
        return;
    namePlate->SetFrame(0);
    namePlate->Stop();
    // The plate's first look; a long name loses its end.
    const int room = namePlate->PicW() - 16;
    std::string name = GWndPlayers::ShownName(*windowFont, Globals.PlayerName);
    const int spacing = GWndPlayers::kTextSpacing;
    while (!name.empty() && windowFont->TextWidth(name.c_str(), -1, spacing) > room) {
        size_t at = name.size() - 1;
        while (at > 0 && (static_cast<unsigned char>(name[at]) & 0xC0) == 0x80)
            --at;
        name.erase(at);
    }
    const int tx = (namePlate->PicW() - windowFont->TextWidth(name.c_str(), -1, spacing)) / 2;
    const int ty = (namePlate->PicH() - windowFont->Height()) / 2;
    windowFont->DrawText(plate, tx, ty, name.c_str(), spacing);
}

void GMainWindow::RequestDemo()
{
    if (game == nullptr) {
        return;
    }
    // The demonstration itself starts in OnTimer, after the running game has come to a state that
    // can be saved.
    game->BeginClosing();
    demoRequested = true;
}

void GMainWindow::OnChildClosed(LEngine* child, int result, int param)
{
    if (paused) {
        SetPaused(false);
    }
    (void)param;
    if (child == help) {
        // The box goes back into the setting, except when the page was
        // cancelled (Escape), which keeps the setting as it was.
        if (result != kResultCancel) {
            help->SyncDontShow(Globals.DontShowBeginHelp, false);
        }
        if (game != nullptr) {
            game->OnHelpClosed();
        }
    } else if (child == map) {
        if (game != nullptr) {
            game->OnMapClosed();
        }
    } else if (child == options) {
        if (result == kResultOk) {
            ApplyOptions();
        } else {
            // Undo the live preview of the music slider.
            MusicPlayer().SetVolume(Globals.MusicVolume);
            MusicPlayer().SetEnabled(Globals.MusicOn);
        }
    } else if (child == players) {
        // The chosen (or renamed, or remaining) player's game; the choice is kept.
        StartPlayerGame();
        ShowPlayerName();
        SaveGlobalsWhilePlaying();
    } else if (child == message) {
        if (result == kResultOk && message->Asked(kTextNewGame) && game != nullptr) {
            game->StopDemo();
            game->SetState(GameState::NEW_GAME);
        }
    }
}

void GMainWindow::ApplyOptions()
{
    const bool wasFullScreen = Globals.FullScreen;
    const std::string wasLanguage = Globals.Language;
    options->Exchange(Globals.SoundVolume, Globals.MusicVolume, Globals.FullScreen, Globals.ShowTips,
                      Globals.SoundOn, Globals.MusicOn, Globals.Language, false);
    // The shell's scaler follows the setting from the next frame on.
    options->ExchangeSharpPixels(Globals.SharpPixels, false);
    if (game != nullptr && game->GetTips() != nullptr) {
        game->GetTips()->SetShown(Globals.ShowTips);
    }
    if (Globals.FullScreen != wasFullScreen) {
        VideoDisplay().SetFullScreen(Globals.FullScreen);
    }
    if (Globals.Language != wasLanguage && languageChanged) {
        languageChanged();
    }
    // The player ignores volumes while it is off, so switch it first: a sound
    // turned on again gets the chosen volume, not the one from before.
    Sound().SetEnabled(Globals.SoundOn);
    Sound().SetVolume(Globals.SoundVolume);
    // The preview follows the slider only once per tick; OK may come between.
    MusicPlayer().SetVolume(Globals.MusicVolume);
    MusicPlayer().SetEnabled(Globals.MusicOn);
}
