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
        TheRandom().Seed(7);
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
    EXPECT_EQ(map->Clips().size(), static_cast<size_t>(GWndMap::kStationCount + 1));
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
    EXPECT_EQ(map->Clips().size(), static_cast<size_t>(GWndMap::kStationCount + 1));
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
