// The generated tips font against the tips' texts in every language: the
// bubbles set every line left-aligned, so each line starts at the text
// area's left edge, keeps plain one-blank gaps between its words and ends
// within the area; every character of every tip must have a glyph.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/BitmapFont.h"
#include "engine/SurfaceUtils.h"
#include "engine/Utf8.h"
#include "game/objects/Tips.h"
#include "platform/Catalog.h"

namespace {

constexpr int kSpacing = -2;     // the tips' letter spacing
constexpr int kTextInsets = 30;  // the text area is the bubble less 15 px on either side
constexpr int kLineGap = -5;     // the tips' line gap

SDL_Surface* DecodeTga(const char* path)
{
    SDL_RWops* rw = SDL_RWFromFile(path, "rb");
    if (rw == nullptr) {
        return nullptr;
    }
    SDL_Surface* s = IMG_LoadTGA_RW(rw);
    SDL_RWclose(rw);
    return s;
}

std::vector<std::string> Lines(const std::string& wrapped)
{
    std::vector<std::string> lines(1);
    for (char c : wrapped) {
        if (c == '\0') {
            lines.emplace_back();
        } else {
            lines.back() += c;
        }
    }
    return lines;
}

// Reads the compiled catalog at path as the game does; false when the file is
// missing or damaged.
bool ReadCatalog(const std::string& path, Catalog& catalog)
{
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return false;
    }
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return catalog.Read(reinterpret_cast<const unsigned char*>(data.data()), data.size());
}

// The languages the build ships: the codes in po/LINGUAS of the source tree.
// False when the tree has no such file.
bool ShippedLanguages(std::vector<std::string>& codes)
{
    const char* source = std::getenv("RAINTREE_SOURCE_DIR");
    std::ifstream in(std::string(source != nullptr ? source : "..") + "/po/LINGUAS");
    if (!in) {
        return false;
    }
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string code;
        if (words >> code && code[0] != '#') {
            codes.push_back(code);
        }
    }
    return true;
}

// A twin of the tips strip for measuring gaps: the same glyph table, each
// glyph but the blank one solid row of ink. Words drawn with it are unbroken
// runs of ink, so the empty columns between them are the gaps.
SDL_Surface* SolidTwin(SDL_Surface* strip, const BitmapFont& font)
{
    SDL_Surface* twin = SDL_ConvertSurface(strip, strip->format, 0);
    if (twin == nullptr) {
        return nullptr;
    }
    SDL_Rect body = {0, 1, static_cast<Uint16>(twin->w), static_cast<Uint16>(twin->h - 1)};
    SDL_FillRect(twin, &body, SDL_MapRGBA(twin->format, 0, 0, 0, 0));
    const char* const end = kFontCharsetTips + std::strlen(kFontCharsetTips);
    for (const char* p = kFontCharsetTips; p != end;) {
        SDL_Rect r = {0, 0, 0, 0};
        const char32_t c = DecodeUtf8(p, end);
        font.GlyphRect(c, r);
        if (c != ' ' && r.w > 0) {
            r.h = 1;
            SDL_FillRect(twin, &r, SDL_MapRGBA(twin->format, 255, 255, 255, 255));
        }
    }
    return twin;
}

// The tips font as the game reads it and the width of the bubbles' text area.
class TipsFont : public ::testing::Test {
protected:
    void SetUp() override
    {
        strip = DecodeTga("../_800/Game/TipsFont.tga");
        ASSERT_NE(strip, nullptr) << IMG_GetError();
        SDL_Surface* bubble = IMG_Load("../_800/Game/TipsBackground.jpg");
        ASSERT_NE(bubble, nullptr) << IMG_GetError();
        width = bubble->w - kTextInsets;
        SDL_FreeSurface(bubble);
        font = std::make_unique<BitmapFont>(strip, kFontCharsetTips);
        ASSERT_TRUE(font->IsReady());
        blank = font->GlyphWidth(' ') + kSpacing;
        ASSERT_GT(blank, 0);
        twinStrip = SolidTwin(strip, *font);
        ASSERT_NE(twinStrip, nullptr) << SDL_GetError();
        twin = std::make_unique<BitmapFont>(twinStrip, kFontCharsetTips);
    }
    void TearDown() override
    {
        twin.reset();
        font.reset();
        SDL_FreeSurface(twinStrip);
        SDL_FreeSurface(strip);
    }

    // Checks one text as a bubble shows it: a glyph for every character, and
    // every line as the paragraph is drawn starting at the left edge, no gap
    // wider than a blank, no ink past the text area.
    void Check(const std::string& where, const std::string& text)
    {
        const char* const end = text.data() + text.size();
        for (const char* p = text.data(); p != end;) {
            const char32_t c = DecodeUtf8(p, end);
            EXPECT_NE(c, kUtf8Replacement) << where << ": broken UTF-8 in \"" << text << "\"";
            EXPECT_GT(font->GlyphWidth(c), 0)
                << where << ": no glyph for U+" << std::hex << unsigned(c) << " in \"" << text << "\"";
        }
        const std::string wrapped = twin->WrapText(text, width, kSpacing);
        const std::vector<std::string> lines = Lines(wrapped);
        const int step = twin->Height() + kLineGap;
        // Twice the text area across: a line that runs long shows its ink past it.
        SDL_Surface* target = SDL_CreateRGBSurface(0, 2 * width,
                                                   step * static_cast<int>(lines.size()) + twin->Height(), 32,
                                                   0xFF0000, 0x00FF00, 0x0000FF, 0xFF000000u);
        ASSERT_NE(target, nullptr) << SDL_GetError();
        SDL_FillRect(target, nullptr, 0);
        const SDL_Rect box = {0, 0, static_cast<Uint16>(width), static_cast<Uint16>(target->h)};
        twin->DrawParagraph(target, wrapped, &box, kSpacing, kLineGap);
        wrappedTexts += lines.size() > 1 ? 1 : 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const int y = static_cast<int>(i) * step;
            const std::string& line = lines[i];
            if (line.find_first_not_of(' ') == std::string::npos)
                continue;
            EXPECT_LE(WidestGap(target, y), blank) << where << ", line \"" << line << "\": a stretched gap";
            // Leading blanks (the key tips keep eight) move the first word
            // right by their width, nothing else does.
            const size_t lead = line.find_first_not_of(' ');
            EXPECT_EQ(FirstInk(target, y), static_cast<int>(lead) * blank)
                << where << ", line \"" << line << "\": not at the left edge";
            // The wrap counts each glyph's advance, which the negative
            // spacing makes shorter than its ink: the last glyph may overhang
            // by that much into the bubble's margin.
            EXPECT_LT(LastInk(target, y), width - kSpacing)
                << where << ", line \"" << line << "\": past the text area";
        }
        SDL_FreeSurface(target);
    }

    static const Uint32* Row(SDL_Surface* s, int y)
    {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    }
    static int FirstInk(SDL_Surface* s, int y)
    {
        for (int x = 0; x < s->w; ++x)
            if (Row(s, y)[x] != 0)
                return x;
        return -1;
    }
    static int LastInk(SDL_Surface* s, int y)
    {
        for (int x = s->w - 1; x >= 0; --x)
            if (Row(s, y)[x] != 0)
                return x;
        return -1;
    }

    // The widest run of empty columns between two inked ones in row y, as a
    // gap between words: the glyphs overlap by the spacing, so a gap of a
    // blank leaves blank + spacing empty columns.
    static int WidestGap(SDL_Surface* s, int y)
    {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) +
                                                          y * s->pitch);
        int widestRun = 0;
        int lastInk = -1;
        for (int x = 0; x < s->w; ++x) {
            if (row[x] == 0) {
                continue;
            }
            if (lastInk >= 0) {
                widestRun = std::max(widestRun, x - lastInk - 1);
            }
            lastInk = x;
        }
        return widestRun > 0 ? widestRun - kSpacing : 0;
    }

    SDL_Surface* strip = nullptr;
    SDL_Surface* twinStrip = nullptr;
    std::unique_ptr<BitmapFont> font;
    std::unique_ptr<BitmapFont> twin;  // measures the gaps
    int width = 0;
    int blank = 0;
    int wrappedTexts = 0;  // texts of more than one line seen
};

}  // namespace

TEST_F(TipsFont, TipLinesAreLeftAlignedWithPlainGaps)
{
    Tips tips(nullptr);
    int tipsWithText = 0;
    for (int id = 0; id < Tips::kTipCount; ++id) {
        const char* text = tips.Tip(id)->text;
        if (text == nullptr) {
            continue;
        }
        ++tipsWithText;
        Check("tip " + std::to_string(id), text);
    }
    EXPECT_EQ(tipsWithText, 17);
    EXPECT_GT(wrappedTexts, 0) << "no tip wraps at all: the check would prove nothing";
}

// Accents over capitals (É, Й) reach highest and the ogonek (ą) and the low
// quotes („) lowest: a glyph inked in the first or the last row of its box
// was most likely cut off there.
TEST_F(TipsFont, NoGlyphReachesTheEdgeOfItsBox)
{
    ASSERT_EQ(SDL_LockSurface(strip), 0);
    const char* const end = kFontCharsetTips + std::strlen(kFontCharsetTips);
    for (const char* p = kFontCharsetTips; p != end;) {
        const char32_t c = DecodeUtf8(p, end);
        SDL_Rect r = {0, 0, 0, 0};
        font->GlyphRect(c, r);
        EXPECT_GT(r.w, 0) << "U+" << std::hex << unsigned(c);
        for (const int y : {1, strip->h - 1}) {
            for (int x = r.x; x < r.x + r.w; ++x) {
                Uint8 red, green, blue, alpha;
                SDL_GetRGBA(GetPixel(strip, x, y), strip->format, &red, &green, &blue, &alpha);
                EXPECT_EQ(alpha, 0) << "U+" << std::hex << unsigned(c) << std::dec << " inked in row " << y;
            }
        }
    }
    SDL_UnlockSurface(strip);
}

// Sentences like the translated tips, with each language's long words,
// accents, quotation marks and dashes.
TEST_F(TipsFont, SampleSentencesOfEveryLanguageFitTheRule)
{
    struct Sample {
        const char* language;
        const char* text;
    };
    const Sample samples[] = {
        {"de", "Eine pulsierende Wolke zeigt, dass du den Tropfen der passenden Farbe auf sie legen kannst."},
        {"de", "Bonus – die untere Tropfenreihe wurde vom Boden aufgesogen. Größere Regenbogenbrücken "
               "überspannen den Himmel."},
        {"de", "„Leertaste“ – Spiel anhalten. Die Tipps lassen sich in den Einstellungen ausschalten."},
        {"fr", "Un nuage qui palpite indique que vous pouvez y déposer la goutte de la bonne couleur."},
        {"fr", "Bonus\u00A0: la rangée inférieure de gouttes a été absorbée par la terre. « Œuvre » "
               "et cœur, où l’arc-en-ciel s’élève."},
        {"es", "¿Sabías que puedes desactivar los consejos en las opciones? ¡Construye un arcoíris que "
               "cruce todo el cielo!"},
        {"es", "Esta gota está cubierta desde arriba. No se puede mover al árbol. Añade más gotas."},
        {"it", "Una nuvola pulsante indica che puoi posizionarvi sopra la goccia del colore giusto."},
        {"it", "Questa goccia non può essere spostata sull’albero adesso. Perché? Manca il colore."},
        {"pt_BR", "Uma nuvem pulsante mostra que você pode colocar nela a gota da cor certa."},
        {"pt_BR", "Bônus – a fileira inferior de gotas foi absorvida pela terra. Não é possível mover "
                  "esta gota para a árvore agora."},
        {"pl", "Pulsująca chmura pokazuje, że możesz umieścić na niej kroplę właściwego koloru."},
        {"pl", "Ta kropla jest zasłonięta od góry. Nie można jej przenieść na drzewo. „Źródło” i Żółć."},
        {"ru", "Пульсирующее облако показывает, что на него можно поместить каплю нужного цвета."},
        {"ru", "Бонус — нижний ряд капель впитался в землю. Эта капля закрыта сверху, её нельзя "
               "переместить на дерево."},
        {"ru", "Цель игры — построить радугу через всё небо. «Ёлка», ЩЪЫЭЮЯ… Подсказки отключаются "
               "в настройках."},
    };
    for (const Sample& s : samples) {
        Check(s.language, s.text);
    }
    EXPECT_GT(wrappedTexts, 0);
}

// Every tip as each catalog the build ships translates it.
TEST_F(TipsFont, EveryTipOfEveryShippedCatalogFitsTheRule)
{
    std::vector<std::string> codes;
    ASSERT_TRUE(ShippedLanguages(codes)) << "po/LINGUAS is missing from the source tree";
    ASSERT_FALSE(codes.empty()) << "po/LINGUAS lists no language";
    Tips tips(nullptr);
    for (const std::string& code : codes) {
        const std::string path = "../_800/locale/" + code + ".mo";
        Catalog catalog;
        if (!ReadCatalog(path, catalog)) {
            ADD_FAILURE() << path << " is missing or unreadable, yet po/LINGUAS lists " << code;
            continue;
        }
        int translated = 0;
        for (int id = 0; id < Tips::kTipCount; ++id) {
            const char* english = tips.Tip(id)->text;
            if (english == nullptr) {
                continue;
            }
            const char* text = catalog.Find(english);
            translated += text != nullptr ? 1 : 0;
            Check(code + " tip " + std::to_string(id), text != nullptr ? text : english);
        }
        std::printf("%s: %d tips translated\n", code.c_str(), translated);
    }
}
