/*
 * Finds the largest font size at which text fits its room, by setting the caller's font at smaller
 * and smaller sizes and measuring with cairo. The Note functions and FitBlock add what was chosen
 * to a per-thread list, while FitSize and FitGroup only probe. TakePending empties that list, so
 * it should run once for each finished picture, on the thread that drew it. Widths come from the
 * context's current font, which makes the order of font changes matter.
 */
#include "TextFit.h"

#include "ArtLanguage.h"

#include <algorithm>
#include <sstream>

namespace {

thread_local TextFit::Pending gPending;

double Width(cairo_t* cr, const std::string& text)
{
    cairo_text_extents_t e;
    cairo_text_extents(cr, text.c_str(), &e);
    return e.x_advance;
}

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// Greedy word wrap at cr's current font; a word wider than the room keeps a
// line of its own (and shows as too wide).
std::vector<std::string> Wrap(cairo_t* cr, const std::string& text, double maxWidth)
{
    std::istringstream in(text);
    std::vector<std::string> lines;
    std::string word, line;
    // Reading by words treats line breaks and repeated spaces alike, as one gap.
    while (in >> word) {
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && Width(cr, longer) > maxWidth) {
            lines.push_back(line);
            line = word;
        } else {
            line = longer;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

double Widest(cairo_t* cr, const std::vector<std::string>& lines)
{
    double widest = 0;
    for (const std::string& line : lines)
        widest = std::max(widest, Width(cr, line));
    return widest;
}

// Three lines at size 20 and step 1.2 need 20 + 2 * 24 + 5 = 73 pixels.
double BlockHeight(size_t lines, double size, double step)
{
    // From the block's top (one size above the first baseline) to the last
    // line's descenders (a quarter size below its baseline).
    return size + (lines > 0 ? double(lines - 1) : 0.0) * size * step + size * 0.25;
}

}  // namespace

double TextFit::FitSize(cairo_t* cr, const std::string& text, double size, double minSize, double maxWidth,
                        const FontAtSize& font)
{
    // From 12 down to 9.3 this tries 12, 11.5 and so on to 9.5, then returns 9.3 without
    // measuring, so the text may still be too wide there.
    for (; size > minSize; size -= 0.5) {
        font(cr, size);
        if (Width(cr, text) <= maxWidth)
            return size;
    }
    font(cr, minSize);
    return minSize;
}

void TextFit::NoteLine(cairo_t* cr, const std::string& text, double size, double minSize, double maxWidth)
{
    FitRecord r;
    r.language = ArtLanguage::Name();
    r.text = text;
    r.size = size;
    r.minSize = minSize;
    r.width = Width(cr, text);
    r.maxWidth = maxWidth;
    r.ownSize = size;
    gPending.records.push_back(r);
    gPending.words = true;
}

double TextFit::FitGroup(cairo_t* cr, const std::vector<Label>& labels, double size, double minSize,
                         const FontAtSize& font)
{
    // Each label starts from the size reached so far, so it only goes down: labels that alone fit
    // at 14, 11 and 13 end at 11.
    for (const Label& label : labels)
        size = std::min(size, FitSize(cr, label.text, size, minSize, label.maxWidth, font));
    font(cr, size);
    return size;
}

void TextFit::NoteGroupLine(cairo_t* cr, const std::string& group, const Label& label, double startSize,
                            double size, double minSize, const FontAtSize& font)
{
    const double own = FitSize(cr, label.text, startSize, minSize, label.maxWidth, font);
    // The probe above left the font at the label's own size; NoteLine must measure at the group's.
    font(cr, size);
    NoteLine(cr, label.text, size, minSize, label.maxWidth);
    gPending.records.back().group = group;
    gPending.records.back().ownSize = own;
}

TextFit::Block TextFit::FitBlock(cairo_t* cr, const std::string& text, double size, double minSize,
                                 double maxWidth, double maxHeight, double step, bool wrap,
                                 const FontAtSize& font)
{
    Block b;
    for (b.size = size;; b.size -= 0.5) {
        // Keeps the last half-pixel step from passing minSize, where the loop stops whether or not
        // the block fits.
        b.size = std::max(b.size, minSize);
        font(cr, b.size);
        b.lines = wrap ? Wrap(cr, text, maxWidth) : SplitLines(text);
        // Without wrap only the width counts; a block that is too high is still recorded with its
        // height.
        const bool fits = Widest(cr, b.lines) <= maxWidth &&
                          (!wrap || BlockHeight(b.lines.size(), b.size, step) <= maxHeight);
        if (fits || b.size <= minSize)
            break;
    }
    FitRecord r;
    r.language = ArtLanguage::Name();
    r.text = text;
    r.size = b.size;
    r.minSize = minSize;
    r.width = Widest(cr, b.lines);
    r.maxWidth = maxWidth;
    r.height = BlockHeight(b.lines.size(), b.size, step);
    r.maxHeight = maxHeight;
    r.lines = int(b.lines.size());
    r.ownSize = b.size;
    gPending.records.push_back(r);
    gPending.words = true;
    return b;
}

void TextFit::MarkWords()
{
    gPending.words = true;
}

TextFit::Pending TextFit::TakePending()
{
    Pending p = std::move(gPending);
    // Moving does not clear the words flag, so a fresh value is needed to keep it from marking the
    // next picture.
    gPending = Pending();
    return p;
}

const TextFit::Pending& TextFit::PeekPending()
{
    return gPending;
}

void TextFit::RestorePending(const Pending& pending)
{
    // Replaces the list rather than adding to it, so anything noted since the saved copy is
    // dropped.
    gPending = pending;
}
