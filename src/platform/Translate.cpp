#include "platform/Translate.h"

#include <utility>

namespace {

// The one catalog the game's texts come from; empty while the game is in English.
Catalog& Current()
{
    static Catalog catalog;
    return catalog;
}

}  // namespace

const char* Tr(const char* text)
{
    const char* translated = Current().Find(text);
    return translated != nullptr ? translated : text;
}

const char* TrPlural(const char* one, const char* many, unsigned long n)
{
    const char* translated = Current().FindPlural(one, n);
    if (translated != nullptr)
        return translated;
    return n == 1 ? one : many;
}

void SetCurrentCatalog(Catalog catalog)
{
    Current() = std::move(catalog);
}

const Catalog& CurrentCatalog()
{
    return Current();
}
