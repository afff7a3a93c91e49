#include "windows/GWndMap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "engine/ClipLib.h"
#include "WindowTestSupport.h"
#include "windows/WindowConstants.h"
#include "platform/Random.h"

namespace {

class GWndMapTest : public windowtest::ClipTableFixture {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ClipTableFixture::SetUp());
        SeedRandom(7);
        map = new GWndMap(nullptr, 0, 0, 800, 600);
    }
    void TearDown() override
    {
        delete map;
        ClipTableFixture::TearDown();
    }

    // The prototype image a station of row id shows.
    static const LClipImage* ImageOf(int id) { return ClipLib::GetPrototype(id)->Image(); }

    GWndMap* map = nullptr;
};

// Opening the map for the first level: the map becomes the modal current
// window, every station stands centred on its point and the button is there.
TEST_F(GWndMapTest, OpenShowsTheMapForTheFirstLevel)
{
    map->Open(windows, 0);
    EXPECT_EQ(windows.Top(), map);
    EXPECT_EQ(map->Parent(), root);
    ASSERT_NE(map->okButton, nullptr);
    // The stations, the button and the hidden station tip.
    EXPECT_EQ(map->Clips().size(), static_cast<size_t>(GWndMap::kStationCount + 2));
    EXPECT_DOUBLE_EQ(map->okButton->X(), 516);
    EXPECT_DOUBLE_EQ(map->okButton->Y(), 504);

    struct Expect {
        int first, last, clipId;
    };
    const Expect table[] = {{0, 0, 118}, {1, 16, 119}, {17, 33, 120}, {34, 49, 121}, {50, 50, 122}};
    for (const Expect& e : table) {
        for (int i = e.first; i <= e.last; ++i) {
            const LClip* s = map->stations[i];
            ASSERT_NE(s, nullptr) << i;
            EXPECT_EQ(GWndMap::StationClipId(i, 0), e.clipId) << i;
            EXPECT_EQ(s->Image(), ImageOf(e.clipId)) << i;
            EXPECT_DOUBLE_EQ(s->X(), kMapStations[i][0]) << i;
            EXPECT_DOUBLE_EQ(s->Y(), kMapStations[i][1]) << i;
            EXPECT_EQ(s->AlignX(), s->PicW() / 2) << i;
            EXPECT_EQ(s->AlignY(), s->PicH() / 2) << i;
        }
    }
    // The current station animates at its own pace and never twinkles; station
    // 0 is the current one here.
    EXPECT_EQ(map->stations[0]->UserValue(), GWndMap::kCurrentTimer);
    EXPECT_EQ(map->stations[0]->GetPeriod(), 400);
    EXPECT_EQ(map->stations[0]->Mode(), CLIP_PLAY_FORWARD);
    for (int i = 1; i < GWndMap::kStationCount; ++i) {
        EXPECT_EQ(map->stations[i]->UserValue(), 0) << i;
        EXPECT_EQ(map->stations[i]->Mode(), CLIP_STOPPED) << i;
        EXPECT_GE(map->stations[i]->GetPeriod(), 250) << i;
        EXPECT_LE(map->stations[i]->GetPeriod(), 500) << i;
    }
}

TEST_F(GWndMapTest, StationsForTheLastLevelAndBeyond)
{
    // Level index 50: 50 suns and the animated sun on the last station.
    map->Open(windows, 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(map->stations[i]->Image(), ImageOf(117)) << i;
        EXPECT_EQ(map->stations[i]->UserValue(), 0) << i;
    }
    EXPECT_EQ(map->stations[50]->Image(), ImageOf(118));
    EXPECT_EQ(map->stations[50]->UserValue(), GWndMap::kCurrentTimer);
    EXPECT_EQ(map->stations[50]->Mode(), CLIP_PLAY_FORWARD);
    // Station 0 plays although it is a finished level.
    EXPECT_EQ(map->stations[0]->Mode(), CLIP_PLAY_FORWARD);
    map->Close(kResultOk, 0);

    // Past the last level: every station is a sun and none is current. The
    // reopened map holds only the new clips.
    map->Open(windows, 51);
    EXPECT_EQ(map->Clips().size(), static_cast<size_t>(GWndMap::kStationCount + 2));
    for (int i = 0; i < GWndMap::kStationCount; ++i) {
        EXPECT_EQ(map->stations[i]->Image(), ImageOf(117)) << i;
        EXPECT_NE(map->stations[i]->UserValue(), GWndMap::kCurrentTimer) << i;
    }
}

// Enter, keypad Enter and the OK button close with -1, Escape with -2; the
// main window gets the result and becomes current again.
TEST_F(GWndMapTest, ClosesWithTheRightResult)
{
    struct Case {
        int key;  // 0: click the OK button
        int result;
    };
    const Case cases[] = {{13, -1}, {SDLK_KP_ENTER, -1}, {27, -2}, {0, -1}};
    int closings = 0;
    for (const Case& c : cases) {
        map->Open(windows, 3);
        ASSERT_EQ(windows.Top(), map);
        if (c.key != 0) {
            map->OnKeyDown(c.key, 0);
        } else {
            EXPECT_EQ(map->OnLeftDown(520, 508), map->okButton);
            EXPECT_EQ(map->OnLeftUp(520, 508), map->okButton);
        }
        EXPECT_EQ(windows.Top(), root) << c.key;
        EXPECT_EQ(root->closings, ++closings) << c.key;
        EXPECT_EQ(root->lastChild, map);
        EXPECT_EQ(root->lastResult, c.result) << c.key;
    }
    // Other keys and a click beside the button leave the map open.
    map->Open(windows, 3);
    map->OnKeyDown('a', 0);
    map->OnLeftDown(10, 10);
    map->OnLeftUp(10, 10);
    EXPECT_EQ(windows.Top(), map);
    EXPECT_EQ(root->closings, closings);
}

// At most three stations twinkle at a time, each for 2000 ms; the current
// station never twinkles.
// A press on a station shows what it is, for the level the map opened
// with, in a tip inside the map; a press beside every station, the OK
// button or the tip's time running out hides it.
TEST_F(GWndMapTest, ClickedStationSaysWhatItIs)
{
    map->Open(windows, 20);
    ASSERT_NE(map->tip, nullptr);
    EXPECT_FALSE(map->tip->IsVisible());
    EXPECT_EQ(map->TipStation(), -1);

    struct Press {
        int x, y;     // window point pressed
        int station;  // the station it is on, -1 none
        int frame;    // the tip's frame when on a station
    };
    const Press presses[] = {
        {kMapStations[3][0], kMapStations[3][1], 3, GWndMap::kTipCleared},
        {kMapStations[20][0] + 10, kMapStations[20][1] - 10, 20, GWndMap::kTipNow},
        {kMapStations[50][0], kMapStations[50][1] + 5, 50, GWndMap::kTipAhead},  // the top station: tip below
        {kMapStations[35][0] - 5, kMapStations[35][1], 35, GWndMap::kTipAhead},  // at the left edge
        {760, 560, -1, 0},                                                       // open meadow
        {kMapStations[0][0] + GWndMap::kStationHitRadius + 1, kMapStations[0][1], -1, 0},
    };
    for (const Press& p : presses) {
        EXPECT_EQ(GWndMap::StationAt(p.x, p.y), p.station) << p.x << "," << p.y;
        map->OnLeftDown(p.x, p.y);
        map->OnLeftUp(p.x, p.y);
        EXPECT_EQ(map->TipStation(), p.station) << p.x << "," << p.y;
        EXPECT_EQ(map->tip->IsVisible(), p.station >= 0) << p.x << "," << p.y;
        if (p.station < 0)
            continue;
        EXPECT_EQ(map->tip->Frame(), p.frame) << p.station;
        // Inside the map, and clear of the station's centre.
        const int left = static_cast<int>(map->tip->X()), top = static_cast<int>(map->tip->Y());
        EXPECT_GE(left, 0) << p.station;
        EXPECT_GE(top, 0) << p.station;
        EXPECT_LE(left + map->tip->PicW(), 800) << p.station;
        EXPECT_LE(top + map->tip->PicH(), 600) << p.station;
        const int cy = kMapStations[p.station][1];
        EXPECT_TRUE(top + map->tip->PicH() < cy || top > cy) << p.station;
    }
    // Between two stations within reach of both (47 at 13 px, 46 at 19 px):
    // the press goes to the nearer one.
    EXPECT_EQ(GWndMap::StationAt(286, 163), 47);
    EXPECT_EQ(GWndMap::StationAt(293, 158), 46);

    map->OnLeftDown(kMapStations[5][0], kMapStations[5][1]);
    for (int ms = 0; ms + 20 < GWndMap::kTipMs; ms += 20)
        map->Tick(20, 20);
    EXPECT_TRUE(map->tip->IsVisible());
    map->Tick(20, 20);
    EXPECT_FALSE(map->tip->IsVisible());
    EXPECT_EQ(map->TipStation(), -1);

    // The OK button is no station: its press hides the tip and it still closes.
    map->OnLeftDown(kMapStations[5][0], kMapStations[5][1]);
    map->OnLeftDown(558, 522);
    EXPECT_FALSE(map->tip->IsVisible());
    map->OnLeftUp(558, 522);
    EXPECT_NE(windows.Top(), map);
}

TEST_F(GWndMapTest, TwinkleStep)
{
    map->Open(windows, 20);
    int maxRunning = 0;
    bool sawTwinkle = false;
    for (int tick = 0; tick < 3000; ++tick) {
        map->Tick(20, 20);
        int running = 0;
        for (int i = 1; i < GWndMap::kStationCount; ++i) {
            const LClip* s = map->stations[i];
            if (i == 20) {
                ASSERT_EQ(s->UserValue(), GWndMap::kCurrentTimer);
                ASSERT_EQ(s->Mode(), CLIP_PLAY_FORWARD);
                continue;
            }
            if (s->UserValue() > 0 && s->UserValue() < GWndMap::kTwinkleMs) {
                ++running;
                sawTwinkle = true;
                ASSERT_EQ(s->Mode(), CLIP_PLAY_FORWARD) << i;
            } else {
                // Idle or finished: stopped, and a finished one back on its first frame.
                ASSERT_EQ(s->Mode(), CLIP_STOPPED) << i << " timer " << s->UserValue();
                if (s->UserValue() >= GWndMap::kTwinkleMs) {
                    ASSERT_EQ(s->Frame(), 0) << i;
                }
            }
        }
        maxRunning = std::max(maxRunning, running);
    }
    EXPECT_TRUE(sawTwinkle);
    EXPECT_LE(maxRunning, 3);
    EXPECT_EQ(maxRunning, 3);
}

}  // namespace
