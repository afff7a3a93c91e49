#include "resources/SaveQueue.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <string>

#include "TestKit.h"
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

namespace {

std::unique_ptr<SaveWriter> Filled(const std::string& path, int value)
{
    auto writer = std::make_unique<SaveWriter>();
    EXPECT_TRUE(writer->Open(path));
    writer->Put("Test.", "Value", value);
    return writer;
}

int ValueIn(const std::string& path)
{
    SaveReader reader;
    int value = -1;
    if (!reader.Open(path) || !reader.Get("Test.", "Value", value))
        return -1;
    return value;
}

}  // namespace

// Writers handed over are committed in their order: the file holds the last.
// A commit made on the game's thread afterwards waits for them and wins.
TEST(SaveQueue, CommitsInOrderAndALaterSaveWins)
{
    testkit::ScratchDir dir("/tmp", "savequeue");
    const std::string path = dir / "game.sav";
    SaveQueue& queue = TheSaveQueue();
    for (int i = 1; i <= 20; ++i)
        queue.Submit(Filled(path, i), "Test");
    queue.Flush();
    EXPECT_EQ(ValueIn(path), 20);
    EXPECT_EQ(queue.LastFailure(), "");

    for (int i = 21; i <= 40; ++i)
        queue.Submit(Filled(path, i), "Test");
    std::unique_ptr<SaveWriter> now = Filled(path, 100);
    ASSERT_TRUE(now->Commit());
    EXPECT_EQ(ValueIn(path), 100);
}

// A commit that fails on the queue's thread is logged and kept; the queue
// goes on with the next one.
TEST(SaveQueue, AFailedCommitIsLoggedAndTheNextGoesOn)
{
    testkit::ScratchDir dir("/tmp", "savequeue");
    const std::string blocked = dir / "blocked.sav";
    const std::string good = dir / "good.sav";
    SaveQueue queue;
    std::unique_ptr<SaveWriter> writer = Filled(blocked, 1);
    // A folder with something in it takes the file's place: no rename can
    // replace it, not even as root.
    ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
    ASSERT_EQ(mkdir((blocked + "/keep").c_str(), 0755), 0);
    ::testing::internal::CaptureStderr();
    queue.Submit(std::move(writer), "Game");
    queue.Flush();
    const std::string log = ::testing::internal::GetCapturedStderr();
    const std::string failure = queue.LastFailure();
    EXPECT_EQ(failure.rfind("Game not saved to " + blocked + ": ", 0), 0u) << failure;
    EXPECT_NE(log.find(failure), std::string::npos) << log;

    queue.Submit(Filled(good, 7), "Game");
    queue.Flush();
    EXPECT_EQ(ValueIn(good), 7);
    EXPECT_EQ(queue.LastFailure(), "");
    rmdir((blocked + "/keep").c_str());
    rmdir(blocked.c_str());
}
