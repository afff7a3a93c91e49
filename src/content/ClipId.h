#ifndef CONTENT_CLIPID_H
#define CONTENT_CLIPID_H

// The rows of the clip table (content/ClipTable.cpp) by name: what the game
// creates and what the art tool draws. Rows that come in runs (landscapes,
// frame parts, clouds, drop colours, tree markers) are named by their first
// and last rows; the code adds the index. The reserved rows have no name.
enum ClipId : int {
    kClipSmallFont = 0,
    kClipIntroBackground = 1,
    kClipIntroTitle = 2,  // a title screen; no window shows it
    kClipIntroLogo = 3,
    kClipIntroText = 4,
    kClipIntroTextFull = 6,  // the intro's text in one piece; no window shows it
    kClipIntroDrop = 7,
    kClipLandscapeFirst = 8,  // one per level of the map
    kClipLandscapeLast = 59,
    kClipSmallEmblem = 60,  // the emblem at the bottom left; no window shows it
    kClipFrameFirst = 61,
    kClipFrameLast = 66,
    kClipButtonNewGame = 67,
    kClipButtonDemo = 69,
    kClipButtonMoreGames = 70,  // no window shows it
    kClipButtonOptions = 71,
    kClipButtonQuit = 72,
    kClipButtonHelp = 73,
    kClipButtonLogo = 74,
    kClipButtonSiteLink = 75,
    kClipSpareOkFirst = 76,  // two OK buttons no window shows
    kClipSpareOkLast = 77,
    kClipGameLogo = 78,       // the logo at full size; no window shows it
    kClipSpareCheckBox = 80,  // a check box no window shows
    kClipOptionsBackground = 92,
    kClipOptionsMusicBand = 93,
    kClipOptionsSoundBand = 94,
    kClipOptionsOk = 95,
    kClipOptionsCancel = 96,
    kClipOptionsFullScreenBox = 97,
    kClipOptionsTipsBox = 98,
    kClipOptionsMusicBar = 99,
    kClipOptionsMusicHandle = 100,
    kClipOptionsMusicFill = 101,  // the slider's fill; no window shows it
    kClipOptionsSoundBar = 102,
    kClipOptionsSoundHandle = 103,
    kClipOptionsSoundFill = 104,   // the slider's fill; no window shows it
    kClipMessageHeaderQuit = 105,  // a quit question no window asks
    kClipMessageYesQuit = 106,
    kClipMessageNoQuit = 107,
    kClipMessageHeaderNewGame = 108,
    kClipMessageYesNewGame = 109,
    kClipMessageNoNewGame = 110,
    kClipHelpDontShow = 113,
    kClipHelpBackground = 114,
    kClipHelpOk = 115,
    kClipMapBackground = 116,
    kClipMapSun = 117,
    kClipMapSunActive = 118,
    kClipMapRain1 = 119,
    kClipMapRain4 = 122,
    kClipMapOk = 123,
    kClipWindowFont = 124,
    kClipMessageBackground = 125,
    kClipDemoCursor = 126,
    kClipDemoText = 127,
    kClipMist = 128,
    kClipMistBorn = 129,
    kClipMistVanish = 130,
    kClipLightVertical = 131,
    kClipLightHorizontal = 132,
    kClipCloudPrompt = 133,
    kClipSaving = 134,
    kClipScoreFont = 135,
    kClipPanelBox = 136,
    kClipClickContinue = 137,
    kClipDropsLabel = 138,
    kClipGameOver = 139,
    kClipSlash = 140,
    kClipSmallBalls = 141,
    kClipBonusLight = 142,
    kClipBonusLightHorizontal = 143,
    kClipBonusDrop = 144,
    kClipIndicator = 145,
    kClipRain = 146,
    kClipCloudFirst = 147,  // the cloud as the field fills: six pictures
    kClipCloudLast = 152,
    kClipDropBorn = 153,
    kClipDropLanding = 160,
    kClipDropGround = 167,
    kClipDropResting = 174,
    kClipDropCovered = 181,
    kClipDropActiveOk = 188,
    kClipDropActiveBad = 195,
    kClipDropLast = 201,           // the last colour of the last drop run
    kClipTargetMarkerFirst = 202,  // one per slot of the tree
    kClipTargetMarkerLast = 208,
    kClipTipsArrowLeft = 209,
    kClipTipsArrowRight = 210,
    kClipTipsArrowUp = 211,
    kClipTipsArrowDown = 212,
    kClipTipsFont = 213,
    kClipTipsBackground = 214,
    kClipPauseText = 215,
    kClipFocusRing = 216,        // the keyboard focus ring (nine-slice source)
    kClipOptionsLanguage = 217,  // the language button: three looks per choice
    kClipOptionsScaling = 218,   // the scaling button: fill the screen or sharp pixels
    kClipMapStationTip = 219,    // what a clicked map station is: cleared, now, ahead
    kClipColumnWarning = 220,    // over the top cells of a column near the field's top
    // The players (windows/GWndPlayers.h) and who plays, in the main window.
    kClipPlayersBackground = 221,
    kClipPlayersPlay = 222,
    kClipPlayersAdd = 223,
    kClipPlayersRename = 224,
    kClipPlayersDelete = 225,
    kClipPlayersBack = 226,
    kClipPlayersYes = 227,
    kClipPlayersNo = 228,
    kClipButtonPlayers = 229,
    kClipPlayerNamePlate = 230,  // three looks of a plate without words; the game writes on the first
    kClipPlayersRecords = 231,
    kClipRecordsBackground = 232,  // the Records page (windows/GWndRecords.h)
    kClipNewBest = 233,            // "New best!" over the end card's corner
};

#endif  // CONTENT_CLIPID_H
