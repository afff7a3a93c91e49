#ifndef PLATFORM_FORMATCHECK_H
#define PLATFORM_FORMATCHECK_H

#include <string>
#include <vector>

// What a printf format reads from its argument list. A translation that is
// handed to printf in place of its English text (a message box's text) must
// read the same arguments as the English, or printf reads past them.

// Lists, in the order of the argument list, the arguments that text reads as
// a printf format: each as its length modifier and conversion letter ("d",
// "ld", "s", "c"), and "*" for a width or a precision taken from the list.
// Flags, a written-out width and a precision read nothing and are left out;
// "%%" reads nothing. Positional conversions ("%2$s", "%*1$d") are listed by
// their argument's number, so "%2$s %1$d" gives "d", "s".
// Returns false, with arguments empty, when printf could not be trusted with
// text: a '%' that begins no conversion known here, "%n" (it writes through
// its argument), positional and plain conversions mixed, a positional
// argument left out before a later one or read as two types, or a width or
// precision past 999 (printf would pad for a long time to no use).
bool ListFormatArguments(const std::string& text, std::vector<std::string>* arguments);

#endif
