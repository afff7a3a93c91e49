#include "engine/FontCharsets.h"

// clang-format off
const char kFontCharsetAscii[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
const char kFontCharsetDigits[] = "0123456789";

const char kFontCharsetTips[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    // The no-break blank (French puts it before : ; ! ?), Spanish and
    // Portuguese marks and ordinals, guillemets.
    "\u00A0¡ª«°º»¿"
    // German, French, Spanish, Italian and Portuguese letters.
    "ÀÁÂÃÄÆÇÈÉÊËÌÍÎÏÑÒÓÔÕÖÙÚÛÜß"
    "àáâãäæçèéêëìíîïñòóôõöùúûüÿ"
    // Polish letters, the French ligature and Ÿ.
    "ĄąĆćĘęŁłŃńŒœŚśŸŹźŻż"
    // Cyrillic.
    "ЁАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюяё"
    // Dashes, quotation marks and the ellipsis.
    "–—‘’‚“”„…";
// clang-format on
