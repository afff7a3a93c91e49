// The level map (clips 116-122): a landscape with a winding path through the
// 51 station centres, each station on a badge that carries its number, a
// legend of the marks,
// and the station pictures: suns for finished levels, a glowing animated sun
// for the current one, and rain clouds that grow heavier further along the
// path. The map fills the whole screen; what it draws keeps kEdge pixels from
// the picture's edges.

#include "ArtLanguage.h"
#include "AssetRegistry.h"
#include "AssetWriter.h"
#include "Paint.h"
#include "windows/MapStations.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

void PathThroughStations(cairo_t* cr)
{
    // Catmull-Rom through the centres, as Bezier segments.
    auto at = [](int i, int axis) { return static_cast<double>(kMapStations[i][axis]); };
    cairo_move_to(cr, at(0, 0), at(0, 1));
    for (int i = 0; i < 50; ++i) {
        const int i0 = i > 0 ? i - 1 : i, i3 = i + 2 < 51 ? i + 2 : i + 1;
        const double p0[2] = {at(i0, 0), at(i0, 1)};
        const double p1[2] = {at(i, 0), at(i, 1)};
        const double p2[2] = {at(i + 1, 0), at(i + 1, 1)};
        const double p3[2] = {at(i3, 0), at(i3, 1)};
        cairo_curve_to(cr, p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6,
                       p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6, p2[0], p2[1]);
    }
}

void Sun(cairo_t* cr, double cx, double cy, double r, double rays, double glow, double turn)
{
    Glow(cr, cx, cy, r * 2.2, Hex(0xFFE9A0), 0.55 * glow);
    SetColour(cr, Hex(0xFFC94A), 0.9);
    for (int i = 0; i < 10; ++i) {
        const double a = turn + i * 2 * M_PI / 10;
        cairo_move_to(cr, cx + std::cos(a - 0.14) * r * 1.05, cy + std::sin(a - 0.14) * r * 1.05);
        cairo_line_to(cr, cx + std::cos(a) * r * (1.05 + rays), cy + std::sin(a) * r * (1.05 + rays));
        cairo_line_to(cr, cx + std::cos(a + 0.14) * r * 1.05, cy + std::sin(a + 0.14) * r * 1.05);
        cairo_close_path(cr);
        cairo_fill(cr);
    }
    cairo_pattern_t* g = cairo_pattern_create_radial(cx - r * 0.3, cy - r * 0.35, r * 0.1, cx, cy, r);
    AddStop(g, 0, Hex(0xFFFBD8));
    AddStop(g, 1, Hex(0xFFC23A));
    cairo_set_source(cr, g);
    cairo_arc(cr, cx, cy, r, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    // A friendly face.
    SetColour(cr, Hex(0xB0701E), 0.8);
    cairo_arc(cr, cx - r * 0.3, cy - r * 0.1, r * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_arc(cr, cx + r * 0.3, cy - r * 0.1, r * 0.09, 0, 2 * M_PI);
    cairo_fill(cr);
    cairo_set_line_width(cr, r * 0.08);
    cairo_arc(cr, cx, cy + r * 0.05, r * 0.35, M_PI * 0.2, M_PI * 0.8);
    cairo_stroke(cr);
}

// A rain cloud; heaviness 0..3 darkens it and adds rain (and, at 3, a bolt).
void RainCloud(cairo_t* cr, double w, double h, int heaviness, int frame)
{
    const double cx = w / 2, cy = h * 0.38;
    const Rgb light = Mix(Hex(0xFFFFFF), Hex(0xB8BDD8), heaviness / 3.0);
    const Rgb shade = Mix(Hex(0xC8D2EA), Hex(0x6E7598), heaviness / 3.0);
    // Rain streaks, shifted per frame so the rain falls.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    const int streaks = 3 + heaviness * 2;
    for (int i = 0; i < streaks; ++i) {
        const double x = cx - w * 0.3 + (i + 0.5) * w * 0.6 / streaks;
        const double y = cy + h * 0.2 + std::fmod(i * 5.0 + frame * 6.0, h * 0.25);
        SetColour(cr, Hex(0x6FA8E8), 0.85);
        cairo_set_line_width(cr, 1.8);
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x - 2, y + h * 0.16);
        cairo_stroke(cr);
    }
    if (heaviness >= 3 && frame % 2 == 1) {
        cairo_move_to(cr, cx + 2, cy + h * 0.15);
        cairo_line_to(cr, cx - 5, cy + h * 0.38);
        cairo_line_to(cr, cx + 1, cy + h * 0.38);
        cairo_line_to(cr, cx - 4, cy + h * 0.6);
        SetColour(cr, Hex(0xFFF3A0));
        cairo_set_line_width(cr, 2.2);
        cairo_stroke(cr);
    }
    CloudPath(cr, cx, cy, w * 0.95, h * 0.62, 12 + heaviness);
    cairo_pattern_t* g = cairo_pattern_create_linear(0, cy - h * 0.3, 0, cy + h * 0.3);
    AddStop(g, 0, light);
    AddStop(g, 1, shade);
    cairo_set_source(cr, g);
    cairo_fill(cr);
    cairo_pattern_destroy(g);
    Glow(cr, cx - w * 0.1, cy - h * 0.15, w * 0.22, Hex(0xFFFFFF), 0.4);
}

// The station pictures as the game shows them, frames side by side; each is
// centred on its station.
SurfacePtr SunStrip()
{
    return MakeStrip(40, 40, 2, [](cairo_t* cr, int frame) {
        Sun(cr, 20, 20, 11, 0.45 + 0.12 * frame, 0.8 + 0.4 * frame, frame * 0.15);
    });
}

SurfacePtr ActiveSunStrip()
{
    return MakeStrip(56, 56, 7, [](cairo_t* cr, int frame) {
        Glow(cr, 28, 28, 27, Hex(0xFFFFFF), 0.35 + 0.08 * frame);
        Sun(cr, 28, 28, 13 + frame * 0.5, 0.5 + 0.05 * frame, 1.0 + 0.1 * frame, frame * 0.09);
    });
}

// Rain clouds by heaviness: 0 for levels 2-17, 1 for 18-34, 2 for 35-50 and
// 3 (with lightning) for the last level.
struct RainLook {
    int w, h, frames;
};
const RainLook kRainLooks[4] = {{44, 38, 2}, {44, 38, 2}, {46, 40, 2}, {60, 52, 4}};

SurfacePtr RainStrip(int heaviness)
{
    const RainLook look = kRainLooks[heaviness];
    return MakeStrip(look.w, look.h, look.frames,
                     [=](cairo_t* cr, int frame) { RainCloud(cr, look.w, look.h, heaviness, frame); });
}

// The heaviness of the cloud the game shows at station i while it lies ahead.
int RainOf(int i)
{
    return i == 50 ? 3 : i / 17;
}

constexpr double kEdge = 12;  // what the map draws keeps this far from its edges

struct Box {
    double x0, y0, x1, y1;
    bool Meets(const Box& o, double gap) const
    {
        return x0 - gap < o.x1 && o.x0 < x1 + gap && y0 - gap < o.y1 && o.y0 < y1 + gap;
    }
};

// The legend card at the upper right, under the title, clear of every station.
const Box kLegend = {500, 68, 800 - kEdge, 240};
// The OK button the game puts at (516, 504), 120 x 42, with room for its focus ring.
const Box kOkButton = {510, 498, 642, 552};

// One frame of a station picture, centred at (x, y) as the game centres it.
void StampFrame(cairo_t* cr, cairo_surface_t* strip, int frames, int frame, double x, double y)
{
    const int w = cairo_image_surface_get_width(strip) / frames, h = cairo_image_surface_get_height(strip);
    const double left = x - w / 2, top = y - h / 2;
    cairo_save(cr);
    cairo_rectangle(cr, left, top, w, h);
    cairo_clip(cr);
    cairo_set_source_surface(cr, strip, left - frame * w, top);
    cairo_paint(cr);
    cairo_restore(cr);
}

// The pixels of a station picture that are at least half opaque, in some
// frame and in every frame (what it covers all the time while it plays).
struct Footprint {
    int w = 0, h = 0;
    std::vector<unsigned char> some, every;
};

Footprint FootprintOf(cairo_surface_t* strip, int frames)
{
    cairo_surface_flush(strip);
    const unsigned char* data = cairo_image_surface_get_data(strip);
    const int stride = cairo_image_surface_get_stride(strip);
    Footprint f;
    f.w = cairo_image_surface_get_width(strip) / frames;
    f.h = cairo_image_surface_get_height(strip);
    f.some.assign(f.w * f.h, 0);
    f.every.assign(f.w * f.h, 1);
    for (int y = 0; y < f.h; ++y)
        for (int x = 0; x < f.w; ++x)
            for (int k = 0; k < frames; ++k) {
                const uint32_t pixel = reinterpret_cast<const uint32_t*>(data + y * stride)[k * f.w + x];
                const bool opaque = (pixel >> 24) >= 128;
                f.some[y * f.w + x] |= opaque;
                f.every[y * f.w + x] &= opaque;
            }
    return f;
}

// A map-sized grid of the places the level numbers keep clear of.
class Keepout {
public:
    Keepout() : grid_(800 * 600, 0) {}
    void Add(const Box& b)
    {
        for (int y = std::max(0, int(b.y0)); y < std::min(600, int(std::ceil(b.y1))); ++y)
            for (int x = std::max(0, int(b.x0)); x < std::min(800, int(std::ceil(b.x1))); ++x)
                grid_[y * 800 + x] = 1;
    }
    // A station picture's footprint (some or every frame) centred at (x, y),
    // as the game centres the picture.
    void Add(const Footprint& f, bool everyFrame, int x, int y)
    {
        const std::vector<unsigned char>& bits = everyFrame ? f.every : f.some;
        for (int py = 0; py < f.h; ++py)
            for (int px = 0; px < f.w; ++px) {
                const int mx = x - f.w / 2 + px, my = y - f.h / 2 + py;
                if (bits[py * f.w + px] != 0 && mx >= 0 && mx < 800 && my >= 0 && my < 600)
                    grid_[my * 800 + mx] = 1;
            }
    }
    // The half-opaque pixels of an A8 mask as large as the map.
    void Add(cairo_surface_t* mask)
    {
        cairo_surface_flush(mask);
        const unsigned char* data = cairo_image_surface_get_data(mask);
        const int stride = cairo_image_surface_get_stride(mask);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                grid_[y * 800 + x] |= data[y * stride + x] >= 128;
    }
    // True when some pixel of b, grown by gap, is kept clear.
    bool Hits(const Box& b, double gap) const
    {
        const int x0 = std::max(0, int(std::floor(b.x0 - gap))),
                  x1 = std::min(800, int(std::ceil(b.x1 + gap)));
        const int y0 = std::max(0, int(std::floor(b.y0 - gap))),
                  y1 = std::min(600, int(std::ceil(b.y1 + gap)));
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (grid_[y * 800 + x] != 0)
                    return true;
        return false;
    }

private:
    std::vector<unsigned char> grid_;
};

// True when the segments p0-p1 and q0-q1 cross.
bool Crosses(const double p0[2], const double p1[2], const double q0[2], const double q1[2])
{
    auto side = [](const double a[2], const double b[2], const double c[2]) {
        return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
    };
    const double d1 = side(q0, q1, p0), d2 = side(q0, q1, p1), d3 = side(p0, p1, q0), d4 = side(p0, p1, q1);
    return ((d1 > 0) != (d2 > 0)) && ((d3 > 0) != (d4 > 0));
}

// Colours of a station's badge: a white plate with a violet rim.
const Rgb kBadgeFill = Hex(0xFFFFFF);
const Rgb kBadgeRim = Hex(0x8E86CC);
constexpr double kPlateRadius = 16;  // the round plate each station stands on, pixels
constexpr double kNeckWidth = 5;     // the band that joins the plate to its number tag, pixels

// Numbers the levels on the trail. Every station stands on a round badge
// plate, and its number sits on a tag that grows out of that plate, joined
// to it by a short neck, so a number can only belong to the one station it
// hangs from. The tag goes off the path where there is room, never under
// another tag, the legend, the OK button or a station picture: the
// station's own, whichever it shows (a sun, the animated sun or its rain
// cloud), and its neighbours' suns and clouds; its neck passes no other
// station and crosses no other neck. Where the stations crowd, a
// neighbour's animated sun may sweep a ray over a tag, but never its body.
// False when a station found no place.
bool NumberStations(cairo_t* cr)
{
    const Footprint sun = FootprintOf(SunStrip().get(), 2), active = FootprintOf(ActiveSunStrip().get(), 7);
    std::vector<Footprint> rain;
    for (int k = 0; k < 4; ++k)
        rain.push_back(FootprintOf(RainStrip(k).get(), kRainLooks[k].frames));
    Keepout blocked, path;
    for (int i = 0; i < 51; ++i) {
        const int x = kMapStations[i][0], y = kMapStations[i][1];
        blocked.Add(sun, false, x, y);
        blocked.Add(active, true, x, y);
        blocked.Add(rain[RainOf(i)], false, x, y);
    }
    blocked.Add(kLegend);
    blocked.Add(kOkButton);
    // The path's ribbon with a few pixels of its verge.
    {
        SurfacePtr ribbon(cairo_image_surface_create(CAIRO_FORMAT_A8, 800, 600));
        CairoPtr pc = NewContext(ribbon.get());
        PathThroughStations(pc.get());
        cairo_set_line_width(pc.get(), 16 + 2 * 4);
        cairo_set_line_cap(pc.get(), CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(pc.get(), CAIRO_LINE_JOIN_ROUND);
        cairo_stroke(pc.get());
        path.Add(ribbon.get());
    }

    SelectFont(cr, 10, true);
    struct Badge {
        int station;
        std::string label;
        double w, h;
        int room;  // free places before any badge is placed
    };
    struct Neck {
        double from[2], to[2];
    };
    std::vector<Neck> necks;
    // The neck from the station's centre to the tag's nearest point keeps
    // clear of the other stations and of the necks already drawn.
    auto neckFree = [&](int station, const Box& b) {
        const double cx = kMapStations[station][0], cy = kMapStations[station][1];
        const double tx = std::clamp(cx, b.x0, b.x1), ty = std::clamp(cy, b.y0, b.y1);
        const double from[2] = {cx, cy}, to[2] = {tx, ty};
        for (const Neck& n : necks)
            if (Crosses(from, to, n.from, n.to))
                return false;
        for (int k = 0; k <= 16; ++k) {
            const double px = cx + (tx - cx) * k / 16, py = cy + (ty - cy) * k / 16;
            for (int j = 0; j < 51; ++j)
                if (j != station && std::hypot(kMapStations[j][0] - px, kMapStations[j][1] - py) < 19)
                    return false;
        }
        return true;
    };
    // Looks at the places in rings around the station; returns how many are
    // free and the nearest of them in best. A place on the path counts as 10
    // pixels further away, one nearer to another station as 15.
    auto look = [&](const Badge& badge, Box& best) {
        const int cx = kMapStations[badge.station][0], cy = kMapStations[badge.station][1];
        Keepout own;
        own.Add(active, false, cx, cy);
        int free = 0;
        double bestCost = 0;
        for (int r = 12; r <= 60; r += 2)
            for (int a = 0; a < 32; ++a) {
                const double ang = M_PI / 2 - a * M_PI / 16;  // from below, round the clock
                const double left = std::round(cx + r * std::cos(ang) - badge.w / 2);
                const double top = std::round(cy + r * std::sin(ang) - badge.h / 2);
                const Box b{left, top, left + badge.w, top + badge.h};
                if (b.x0 < kEdge || b.y0 < kEdge || b.x1 > 800 - kEdge || b.y1 > 600 - kEdge)
                    continue;
                if (blocked.Hits(b, 1) || own.Hits(b, 1) || !neckFree(badge.station, b))
                    continue;
                double cost = r + (path.Hits(b, 0) ? 10 : 0);
                const double bx = (b.x0 + b.x1) / 2, by = (b.y0 + b.y1) / 2;
                for (const auto& other : kMapStations)
                    if (std::hypot(other[0] - bx, other[1] - by) < std::hypot(cx - bx, cy - by) - 0.5) {
                        cost += 15;
                        break;
                    }
                if (free == 0 || cost < bestCost) {
                    best = b;
                    bestCost = cost;
                }
                ++free;
            }
        return free;
    };
    std::vector<Badge> badges;
    for (int i = 0; i < 51; ++i) {
        Badge b{i, std::to_string(i + 1), 0, 13, 0};
        b.w = std::ceil(TextWidth(cr, b.label)) + 6;
        Box unused{};
        b.room = look(b, unused);
        badges.push_back(b);
    }
    // The stations with the least room choose first.
    std::stable_sort(badges.begin(), badges.end(),
                     [](const Badge& a, const Badge& b) { return a.room < b.room; });
    struct Placed {
        int station;
        Box at;
        const Badge* badge;
    };
    std::vector<Placed> placed;
    bool ok = true;
    for (const Badge& badge : badges) {
        Box at{};
        if (look(badge, at) == 0) {
            std::fprintf(stderr, "map: no place for the number of level %d\n", badge.station + 1);
            ok = false;
            continue;
        }
        blocked.Add({at.x0 - 1, at.y0 - 1, at.x1 + 1, at.y1 + 1});
        const double cx = kMapStations[badge.station][0], cy = kMapStations[badge.station][1];
        necks.push_back({{cx, cy}, {std::clamp(cx, at.x0, at.x1), std::clamp(cy, at.y0, at.y1)}});
        placed.push_back({badge.station, at, &badge});
    }
    // Each badge in one piece: the plate, the neck and the tag are outlined
    // together in the rim colour, then filled white, so the outline runs
    // round the whole shape and never between its parts.
    auto shape = [&](const Placed& p, double grow) {
        const double cx = kMapStations[p.station][0], cy = kMapStations[p.station][1];
        const Box& at = p.at;
        cairo_new_path(cr);
        cairo_arc(cr, cx, cy, kPlateRadius + grow, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_line_width(cr, kNeckWidth + 2 * grow);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_move_to(cr, cx, cy);
        cairo_line_to(cr, (at.x0 + at.x1) / 2, (at.y0 + at.y1) / 2);
        cairo_stroke(cr);
        RoundedRect(cr, at.x0 + 0.5 - grow, at.y0 + 0.5 - grow, p.badge->w - 1 + 2 * grow,
                    p.badge->h - 1 + 2 * grow, (p.badge->h - 1) / 2 + grow);
        cairo_fill(cr);
    };
    for (const Placed& p : placed) {
        SetColour(cr, kBadgeRim, 0.8);
        shape(p, 1.2);
    }
    for (const Placed& p : placed) {
        SetColour(cr, kBadgeFill, 0.9);
        shape(p, 0);
    }
    SelectFont(cr, 10, true);
    SetColour(cr, Hex(0x4A5490));
    for (const Placed& p : placed)
        DrawText(cr, p.badge->label, (p.at.x0 + p.at.x1) / 2, p.at.y1 - 3, TextAlign::Centre);
    return ok;
}

// The legend: what the marks on the trail mean, with the game's own pictures.
void Legend(cairo_t* cr)
{
    const Box& b = kLegend;
    RoundedRect(cr, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, 16);
    SetColour(cr, Hex(0xFFFFFF), 0.75);
    cairo_fill_preserve(cr);
    SetColour(cr, Hex(0xA99BDF), 0.6);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    const double iconX = b.x0 + 34, textX = b.x0 + 66;
    StampFrame(cr, ActiveSunStrip().get(), 7, 3, iconX, b.y0 + 30);
    StampFrame(cr, SunStrip().get(), 2, 0, iconX, b.y0 + 72);
    StampFrame(cr, RainStrip(1).get(), kRainLooks[1].frames, 0, iconX, b.y0 + 112);
    // The lines run from beside their pictures to the legend's rim.
    const double room = b.x1 - textX - 8;
    SetColour(cr, Hex(0x4A5490));
    // The three lines share one size.
    const WordGroup lines(cr, "map-legend",
                          {{N_("The level you play now"), room},
                           {N_("A level you have cleared"), room},
                           {N_("Levels still ahead"), room}},
                          16, false);
    DrawText(cr, lines.Use(0), textX, b.y0 + 36, TextAlign::Left);
    DrawText(cr, lines.Use(1), textX, b.y0 + 78, TextAlign::Left);
    DrawText(cr, lines.Use(2), textX, b.y0 + 118, TextAlign::Left);
    SetColour(cr, Hex(0x4A5490), 0.8);
    DrawText(cr, FitWords(cr, N_("Chase the rain to the mountain top!"), 13, b.x1 - b.x0 - 16, false),
             (b.x0 + b.x1) / 2, b.y1 - 14, TextAlign::Centre);
}

bool WriteMapBackground(AssetWriter& out)
{
    SurfacePtr s = NewSurface(800, 600);
    CairoPtr crp = NewContext(s.get());
    cairo_t* cr = crp.get();
    Rng rng(116);
    // Sky fading into meadow; the path climbs from the meadow to the mountain top.
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 600);
    AddStop(sky, 0, Hex(0x9CC8F0));
    AddStop(sky, 0.25, Hex(0xCFE6F7));
    AddStop(sky, 0.3, Hex(0xB5DBB0));
    AddStop(sky, 1, Hex(0x8CCB82));
    cairo_set_source(cr, sky);
    cairo_paint(cr);
    // A big soft mountain behind the upper stations, snow on its top.
    cairo_move_to(cr, -20, 330);
    cairo_curve_to(cr, 80, 200, 160, 40, 215, 30);
    cairo_curve_to(cr, 280, 40, 420, 150, 560, 200);
    cairo_curve_to(cr, 680, 240, 760, 240, 820, 250);
    cairo_line_to(cr, 820, 600);
    cairo_line_to(cr, -20, 600);
    cairo_close_path(cr);
    cairo_pattern_t* hill = cairo_pattern_create_linear(0, 30, 0, 400);
    AddStop(hill, 0, Hex(0xC9D8E8));
    AddStop(hill, 0.3, Hex(0xA9D3A0));
    AddStop(hill, 1, Hex(0x93CC87));
    cairo_set_source(cr, hill);
    cairo_fill(cr);
    cairo_pattern_destroy(hill);
    Glow(cr, 215, 45, 60, Hex(0xFFFFFF), 0.8);
    // Soft meadow patches and little trees.
    for (int i = 0; i < 50; ++i) {
        const double x = rng.Uniform(0, 800), y = rng.Uniform(230, 600);
        SetColour(cr, rng.Uniform(0, 1) < 0.5 ? Hex(0xA8DC96) : Hex(0x7DBE74), 0.35);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rng.Uniform(30, 70), rng.Uniform(8, 16));
        cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr);
        cairo_fill(cr);
    }
    // A lake at the lower right.
    cairo_save(cr);
    cairo_translate(cr, 640, 460);
    cairo_scale(cr, 120, 45);
    cairo_arc(cr, 0, 0, 1, 0, 2 * M_PI);
    cairo_restore(cr);
    cairo_pattern_t* lake = cairo_pattern_create_linear(0, 415, 0, 505);
    AddStop(lake, 0, Hex(0xA8DDF5));
    AddStop(lake, 1, Hex(0x5FB0DF));
    cairo_set_source(cr, lake);
    cairo_fill(cr);
    cairo_pattern_destroy(lake);
    // Trees stand whole inside the picture, off the path, the lake, the
    // legend and the button.
    for (int i = 0; i < 30; ++i) {
        const double x = rng.Uniform(120, 780), y = rng.Uniform(180, 590);
        bool nearPath = false;
        for (const auto& st : kMapStations)
            if (std::hypot(st[0] - x, st[1] - y) < 40)
                nearPath = true;
        if (nearPath || (std::hypot((x - 640) / 130, (y - 460) / 55) < 1))
            continue;
        const Box tree = {x - 11, y - 23, x + 11, y + 6};
        if (tree.x1 > 800 - kEdge || tree.y1 > 600 - kEdge || tree.Meets(kLegend, 4) ||
            tree.Meets(kOkButton, 4))
            continue;
        SetColour(cr, Hex(0x9A7A5E));
        cairo_rectangle(cr, x - 2, y - 6, 4, 12);
        cairo_fill(cr);
        cairo_pattern_t* g = cairo_pattern_create_radial(x - 4, y - 16, 2, x, y - 12, 13);
        AddStop(g, 0, Hex(0xB8E6A0));
        AddStop(g, 1, Hex(0x4F9A60));
        cairo_set_source(cr, g);
        cairo_arc(cr, x, y - 12, 11, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_pattern_destroy(g);
    }
    // The winding path: a soft sandy ribbon with a dotted middle.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    PathThroughStations(cr);
    SetColour(cr, Hex(0x8E7A5E), 0.35);
    cairo_set_line_width(cr, 16);
    cairo_stroke_preserve(cr);
    SetColour(cr, Hex(0xF3E2BE));
    cairo_set_line_width(cr, 11);
    cairo_stroke_preserve(cr);
    const double dash[] = {2, 9};
    cairo_set_dash(cr, dash, 2, 0);
    SetColour(cr, Hex(0xFFFFFF), 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    // A soft glow under every station's badge.
    for (const auto& st : kMapStations)
        Glow(cr, st[0], st[1], 22, Hex(0xFFFBEA), 0.55);
    bool ok = NumberStations(cr);
    // The title above the legend.
    DrawOutlinedText(cr, FitWords(cr, N_("Rainbow Trail"), 34, kLegend.x1 - kLegend.x0, true, kMinTitlePx),
                     (kLegend.x0 + kLegend.x1) / 2, 52, TextAlign::Centre, Hex(0x5A64B8), Hex(0xFFFFFF), 4);
    Legend(cr);
    return out.WriteJpeg("Interface/Map/map_bg.jpg", s.get(), 90) && ok;
}

bool WriteStations(AssetWriter& out)
{
    bool ok = out.WriteTga("Interface/Map/sun.tga", SunStrip().get());
    ok = out.WriteJpegWithMask("Interface/Map/sunActive.jpg", "Interface/Map/sunActive.gif",
                               ActiveSunStrip().get()) &&
         ok;
    ok = out.WriteTga("Interface/Map/rain1.tga", RainStrip(0).get()) && ok;
    ok = out.WriteJpegWithMask("Interface/Map/rain2.jpg", "Interface/Map/rain2.gif", RainStrip(1).get()) &&
         ok;
    ok = out.WriteJpegWithMask("Interface/Map/rain3.jpg", "Interface/Map/rain3.gif", RainStrip(2).get()) &&
         ok;
    ok = out.WriteJpegWithMask("Interface/Map/rain4.jpg", "Interface/Map/rain4.gif", RainStrip(3).get()) &&
         ok;
    return ok;
}

// The tip a click on a station shows (kClipMapStationTip): a small white bubble in
// three frames, what a station is: a level cleared, the level played now, a
// level still ahead. The frames' order is the map window's.
constexpr int kTipW = 220, kTipH = 30;

bool WriteStationTip(AssetWriter& out)
{
    const char* const texts[3] = {N_("A level you have cleared"), N_("The level you play now"),
                                  N_("A level still ahead")};
    SurfacePtr s = MakeStrip(kTipW, kTipH, 3, [&](cairo_t* cr, int frame) {
        RoundedRect(cr, 1.5, 1.5, kTipW - 3, kTipH - 3, 10);
        SetColour(cr, Hex(0xFFFFFF), 0.94);
        cairo_fill_preserve(cr);
        SetColour(cr, Hex(0x8E86CC), 0.9);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        SetColour(cr, Hex(0x4A5490));
        DrawText(cr, FitWords(cr, texts[frame], 14, kTipW - 16, false), kTipW / 2.0, kTipH / 2.0 + 5,
                 TextAlign::Centre);
    });
    return out.WriteTga("Interface/Map/stationTip.tga", s.get());
}

}  // namespace

ASSETGEN_REGISTER_WORDS(scene_map_station_tip, WriteStationTip, ClipRange(kClipMapStationTip));
ASSETGEN_REGISTER_WORDS(scene_map_background, WriteMapBackground, ClipRange(kClipMapBackground));
ASSETGEN_REGISTER(scene_map_stations, WriteStations, ClipRange(kClipMapSun, kClipMapRain4));
