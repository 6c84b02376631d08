#include "platform/FileLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/FileSystem.h"
#include "platform/SystemError.h"
#include "support/TempFolder.h"

namespace platform {
namespace {

using fernstow::test::TempFolder;

// A second taker, on a handle of its own as another process would hold, waits for the first.
TEST(FileLock, ASecondTakerWaitsUntilTheFirstLetsGo) {
  TempFolder folder;
  const std::string path = folder.Path("설정.lock");
  std::atomic<bool> taken = false;
  std::thread second;
  {
    const FileLock first(path);
    second = std::thread([&] {
      const FileLock lock(path);
      taken = true;
    });
    // Time enough for a lock that does not hold to be taken; a lock that holds never is.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(taken);
  }
  second.join();
  EXPECT_TRUE(taken);
  EXPECT_TRUE(LookUp(path).has_value());  // the lock file stays for the next taker
}

TEST(FileLock, ALockFileThatCannotBeMadeIsAnError) {
  TempFolder folder;
  folder.Write("blocker", "a file where a folder should be");
  EXPECT_THROW(FileLock(folder.Path("blocker/x.lock")), SystemError);
}

}  // namespace
}  // namespace platform
