// The test-side face of the kit: checks that fail with a message naming what
// is missing, so that a test without its data fails instead of passing
// unseen.
#ifndef TOOLS_TESTKIT_KITASSERT_H
#define TOOLS_TESTKIT_KITASSERT_H

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "TestKit.h"

namespace testkit {

// Success when every file the build generates that a test reads is there;
// else a failure naming the first missing one. Use as
// ASSERT_TRUE(testkit::GeneratedFilesPresent({"data.dat", "../_800/Game/Rain.jpg"})).
inline ::testing::AssertionResult GeneratedFilesPresent(const std::vector<std::string>& paths)
{
    const std::string missing = MissingFile(paths);
    if (missing.empty()) {
        return ::testing::AssertionSuccess();
    }
    char cwd[4096] = "?";
    if (getcwd(cwd, sizeof cwd) == nullptr) {
        cwd[0] = '?';
        cwd[1] = '\0';
    }
    return ::testing::AssertionFailure() << "generated data missing: " << missing << " (from " << cwd
                                         << "); the full build makes it (cmake --build build)";
}

}  // namespace testkit

#endif  // TOOLS_TESTKIT_KITASSERT_H
