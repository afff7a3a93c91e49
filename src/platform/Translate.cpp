#include "platform/Translate.h"

// English only until the catalogs are read: every text is its own.
const char* Tr(const char* text)
{
    return text;
}

const char* TrPlural(const char* one, const char* many, unsigned long n)
{
    return n == 1 ? one : many;
}
