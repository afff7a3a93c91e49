#ifndef TOOLS_ASSETGEN_TEXTFIT_H
#define TOOLS_ASSETGEN_TEXTFIT_H

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

// Fitting the words of a picture into their room, in any language, and the
// log of how each text was set: the test of the generated data reads that
// log to check that no language's text runs out of its box or is drawn
// smaller than it can be read.

// The smallest letters a picture may use for running text and captions.
constexpr double kMinTextPx = 9;
// Titles and headlines, which must still read as such.
constexpr double kMinTitlePx = 18;

// How one text was set in one picture.
struct FitRecord {
    std::string language;  // "en", "de", ...
    std::string picture;   // data path of the picture it went into
    std::string text;
    double size = 0, minSize = 0;      // pixels: the size used, the smallest allowed
    double width = 0, maxWidth = 0;    // widest line and the room across
    double height = 0, maxHeight = 0;  // a block of lines and its room (0: one line)
    int lines = 1;
    // Labels of one row of controls share one size per language, the
    // largest at which all of them fit: the group's name ("" for a text on
    // its own) and the size this text alone would have fitted.
    std::string group;
    double ownSize = 0;
};

// Sets the font of cr to a size (the caller's face and weight).
using FontAtSize = std::function<void(cairo_t* cr, double size)>;

class TextFit {
public:
    // Largest size from `size` down to `minSize` in half-pixel steps at which
    // text is no wider than maxWidth (minSize when none is); leaves cr's font
    // at that size. Records nothing: probing is free.
    static double FitSize(cairo_t* cr, const std::string& text, double size, double minSize, double maxWidth,
                          const FontAtSize& font);

    // Records one line of text as drawn with cr's current font.
    static void NoteLine(cairo_t* cr, const std::string& text, double size, double minSize, double maxWidth);

    // One label of a group and the room across it has.
    struct Label {
        std::string text;
        double maxWidth = 0;
    };
    // The one size of a group of labels: the largest from `size` down to
    // minSize at which every label fits its room (minSize when one never
    // does). Records nothing.
    static double FitGroup(cairo_t* cr, const std::vector<Label>& labels, double size, double minSize,
                           const FontAtSize& font);
    // Records one label of `group` drawn at the group's size, with the size
    // it alone would have fitted from startSize; leaves cr's font at `size`.
    static void NoteGroupLine(cairo_t* cr, const std::string& group, const Label& label, double startSize,
                              double size, double minSize, const FontAtSize& font);

    // Lines of a block of text set into maxWidth x maxHeight, the first
    // baseline one `size` below the block's top, lines `step` x size apart.
    struct Block {
        std::vector<std::string> lines;
        double size = 0;
    };
    // Text with '\n' keeps those breaks and only shrinks (the hand-set English
    // lines); with `wrap` the breaks are ignored and the words are wrapped
    // to the width, at the largest size at which the lines fit the height.
    // Records the block.
    static Block FitBlock(cairo_t* cr, const std::string& text, double size, double minSize, double maxWidth,
                          double maxHeight, double step, bool wrap, const FontAtSize& font);

    // Marks the next picture this thread writes as one with words, without a
    // text of its own to record (a piece cut from a picture with words).
    static void MarkWords();

    // What this thread drew since its last picture was written; the writer
    // takes it, names the picture and keeps the records.
    struct Pending {
        std::vector<FitRecord> records;
        bool words = false;
    };
    static Pending TakePending();
    static const Pending& PeekPending();
    static void RestorePending(const Pending& pending);
};

#endif
