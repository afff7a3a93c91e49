/*
 * Turns two build-time macros into string constants that other code links to.
 */
#include "platform/BuildSettings.h"

const char* const kGameTitle = RAINTREE_GAME_TITLE;
const char* const kDefaultSiteUrl = RAINTREE_SITE_URL;
