#ifndef PLATFORM_TRANSLATE_H
#define PLATFORM_TRANSLATE_H

#include "platform/Catalog.h"

// The player's language. Texts are written in English in the code; a text a
// player sees is marked so that xgettext finds it (scripts/po-update.sh) and
// looked up in the current catalog where it is shown. With no catalog
// installed every text is the English one.

// Marks a text in a table or a constant for translation; it stays the English
// text. Look it up with Tr() where it is shown.
#define N_(text) text

// The current language's text for an English text, or the text itself when
// there is no catalog or the catalog lacks it. The result lives as long as
// the text passed in and the installed catalog.
const char* Tr(const char* text);

// The current language's form of a text with a number in it: one is the
// English singular, many the English plural, n the number that picks the
// form. Without a catalog, English rules: one for n == 1, many otherwise.
const char* TrPlural(const char* one, const char* many, unsigned long n);

// Installs the catalog that Tr() and TrPlural() use from now on (an empty
// catalog means English). Texts returned before stay valid until the next call.
void SetCurrentCatalog(Catalog catalog);

// The installed catalog (empty for English).
const Catalog& CurrentCatalog();

#endif
