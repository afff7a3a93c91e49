/*
 * Checks that a GameCounter's four fields survive a trip through a save file. The tests write
 * through a SaveWriter to a path of their own under /tmp, commit, and open a SaveReader on that
 * path only after the commit. Saving and loading must use the same prefix and counter name, since
 * these build the keys.
 */
#include "game/model/GameCounter.h"

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace {

std::string TempPath(const char* name)
{
    return std::string("/tmp/raintree-counter-") + name + ".sav";
}

}  // namespace

TEST(GameCounterStore, FourKeysPerCounterInOrder)
{
    const std::string path = TempPath("keys");
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    GameCounter c(100, true);
    c.Step(40);
    c.Save(writer, "Game.", "CounterAddDrop");
    const auto& e = writer.Entries();
    ASSERT_EQ(4u, e.size());
    EXPECT_EQ("Game.CounterAddDrop.SignalVal", e[0].first);
    EXPECT_EQ("100", e[0].second);
    EXPECT_EQ("Game.CounterAddDrop.Count", e[1].first);
    EXPECT_EQ("40", e[1].second);
    // Keys are compared as exact text, so this spelling is part of the saved format; flags are
    // written as 0 or 1.
    EXPECT_EQ("Game.CounterAddDrop.Stoped", e[2].first);
    EXPECT_EQ("0", e[2].second);
    EXPECT_EQ("Game.CounterAddDrop.loop", e[3].first);
    EXPECT_EQ("1", e[3].second);
    EXPECT_TRUE(writer.Commit());
    std::remove(path.c_str());
}

TEST(GameCounterStore, SaveAndLoadRestoreAStoppedCounter)
{
    const std::string path = TempPath("stopped");
    GameCounter done(3, false);
    // One step of 5 passes the period of 3: the counter stops and keeps the full 5, not 3.
    done.Step(5);
    ASSERT_TRUE(done.IsStopped());
    GameCounter running(250, true);
    running.Step(120);

    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    done.Save(writer, "Game.", "CounterNumberAddDrop");
    running.Save(writer, "Game.", "CounterClickOnCloudWait");
    ASSERT_TRUE(writer.Commit());

    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    // Both targets start out different from what was saved, so fields that Load left alone would
    // show up below.
    GameCounter a(77, true);
    GameCounter b;
    a.Load(reader, "Game.", "CounterNumberAddDrop");
    b.Load(reader, "Game.", "CounterClickOnCloudWait");
    EXPECT_TRUE(reader.IsOk());
    std::remove(path.c_str());

    EXPECT_EQ(3, a.SignalVal());
    EXPECT_EQ(5, a.Count());
    EXPECT_TRUE(a.IsStopped());
    EXPECT_FALSE(a.Loop());
    EXPECT_FALSE(a.Step(10));

    EXPECT_EQ(250, b.SignalVal());
    EXPECT_EQ(120, b.Count());
    EXPECT_FALSE(b.IsStopped());
    EXPECT_TRUE(b.Loop());
    // 120 restored plus 130 reaches 250 exactly, so counting resumes where it was saved.
    EXPECT_TRUE(b.Step(130));
}

TEST(GameCounterStore, MissingKeysKeepTheFields)
{
    const std::string path = TempPath("missing");
    SaveWriter writer;
    ASSERT_TRUE(writer.Open(path));
    ASSERT_TRUE(writer.Commit());
    SaveReader reader;
    ASSERT_TRUE(reader.Open(path));
    GameCounter c(500, true);
    c.Step(20);
    // The committed file holds no entries, so every lookup misses.
    c.Load(reader, "Game.", "Nothing");
    EXPECT_FALSE(reader.IsOk()) << "a missing game value fails the game's load";
    std::remove(path.c_str());
    EXPECT_EQ(500, c.SignalVal());
    EXPECT_EQ(20, c.Count());
    EXPECT_FALSE(c.IsStopped());
}
