// A save killed at any moment leaves either the previous file or the new one,
// and a backup that is whole.
#include "resources/SaveReader.h"
#include "resources/SaveWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <sys/wait.h>
#include <unistd.h>

#include "ResourceTestUtil.h"
#include "platform/Random.h"

namespace {

// The child: saves generation 1, 2, 3 ... forever, and after each completed
// save writes the generation number to the pipe. Every save carries enough
// bytes that a kill often lands inside the write.
[[noreturn]] void SaveForever(const std::string& path, int notify)
{
    const std::string filler(20000, 'f');
    for (long generation = 1;; ++generation) {
        SaveWriter writer;
        if (!writer.Open(path))
            _exit(2);
        writer.Put("Test.", "Generation", generation);
        writer.Put("Test.", "Filler", filler);
        writer.Put("Test.", "Check", generation);
        if (!writer.Commit())
            _exit(3);
        if (write(notify, &generation, sizeof(generation)) != sizeof(generation))
            _exit(4);
    }
}

TEST(SaveStoreCrash, EveryKillLeavesTheOldOrTheNewFile)
{
    // A kill does not lose what the page cache holds, so a memory file system
    // shows the same outcomes as a disk, with cheap syncs.
    testutil::TempDir dir(access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp");
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir / "game.sav";
    SeedRandom(20261215);
    long lastSeen = 0;  // highest generation the child reported complete
    const int kKills = 200;

    for (int kill_ = 0; kill_ < kKills; ++kill_) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            SaveForever(path, fds[1]);
        }
        close(fds[1]);

        // Let it complete 0-2 saves, then kill it after a random amount of work
        // of our own, so the kill lands anywhere inside the next save.
        long generation = 0;
        const int waitFor = EffectsRandom().Next() % 3;
        for (int i = 0; i < waitFor; ++i)
            ASSERT_EQ(read(fds[0], &generation, sizeof(generation)),
                      static_cast<ssize_t>(sizeof(generation)));
        long completed = generation;
        volatile unsigned spin = 0;
        const unsigned spinFor = static_cast<unsigned>(EffectsRandom().Next()) % 400000;
        for (unsigned i = 0; i < spinFor; ++i)
            spin = spin + i;
        ASSERT_EQ(kill(pid, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the saver stopped by itself: " << status;

        // Every save the child reported before it died.
        while (read(fds[0], &generation, sizeof(generation)) == static_cast<ssize_t>(sizeof(generation)))
            completed = generation;
        close(fds[0]);

        // Each child starts again at generation 1; so the file holds the last
        // completed save of this child, the one it was writing, or (when this
        // child completed nothing) the previous child's last file.
        if (completed == 0 && lastSeen == 0) {
            // Nothing has ever been saved completely: a file may not exist yet.
            if (access(path.c_str(), F_OK) != 0)
                continue;
        }
        SaveReader reader;
        ASSERT_TRUE(reader.Open(path)) << "kill " << kill_;
        long stored = -1, check = -2;
        std::string fill;
        EXPECT_TRUE(reader.Get("Test.", "Generation", stored));
        EXPECT_TRUE(reader.Get("Test.", "Check", check));
        EXPECT_TRUE(reader.Get("Test.", "Filler", fill));
        EXPECT_EQ(stored, check);
        EXPECT_EQ(fill.size(), 20000u);
        if (completed > 0)
            EXPECT_TRUE(stored == completed || stored == completed + 1)
                << "kill " << kill_ << ": completed " << completed << ", file holds " << stored;
        else
            EXPECT_TRUE(stored == lastSeen || stored == 1)
                << "kill " << kill_ << ": previous " << lastSeen << ", file holds " << stored;
        lastSeen = stored;
        // The backup is replaced by a rename too: never a part of a file.
        SaveReader backup;
        if (access(SaveWriter::BackupOf(path).c_str(), F_OK) == 0) {
            EXPECT_TRUE(backup.Open(SaveWriter::BackupOf(path))) << "kill " << kill_;
        }
    }
}

}  // namespace
