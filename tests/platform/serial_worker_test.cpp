// The worker a run hands each case's writing-out to: the tasks in the order
// posted, a failure told once (at the next post or at finish) with the tasks
// after it dropped, and no more than its capacity waiting however fast the
// caller posts.
#include "platform/serial_worker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <vector>

namespace slab {
namespace {

TEST(SerialWorker, DoesTheTasksInOrderAndTellsTheFirstFailureOnce) {
  SerialWorker worker(2);
  std::vector<int> done;
  for (int k = 0; k < 50; ++k) worker.post([&done, k] { done.push_back(k); });
  worker.finish();
  ASSERT_EQ(done.size(), 50u);
  for (int k = 0; k < 50; ++k) EXPECT_EQ(done[static_cast<std::size_t>(k)], k);

  done.clear();
  worker.post([] { throw std::runtime_error("picture folder full"); });
  bool toldAtPost = false;
  try {
    // Posted after the failure: refused with it, or dropped and told at finish.
    for (int k = 0; k < 3; ++k) worker.post([&done, k] { done.push_back(k); });
    worker.finish();
  } catch (const std::runtime_error& failure) {
    toldAtPost = true;
    EXPECT_STREQ(failure.what(), "picture folder full");
  }
  EXPECT_TRUE(toldAtPost);
  // Told once: the worker goes on with what comes next.
  worker.post([&done] { done.push_back(99); });
  worker.finish();
  EXPECT_EQ(done.back(), 99);
}

TEST(SerialWorker, KeepsNoMoreThanItsCapacityWaiting) {
  SerialWorker worker(2);
  std::promise<void> started, release;
  std::shared_future<void> released = release.get_future().share();
  worker.post([&started, released] {
    started.set_value();
    released.wait();
  });
  started.get_future().wait();  // under way, no longer waiting
  worker.post([] {});
  worker.post([] {});  // two waiting: full
  std::atomic<bool> fourthTaken{false};
  auto poster = std::async(std::launch::async, [&] {
    worker.post([] {});
    fourthTaken = true;
  });
  EXPECT_EQ(poster.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout);
  EXPECT_FALSE(fourthTaken);
  release.set_value();
  poster.get();
  EXPECT_TRUE(fourthTaken);
  worker.finish();
}

}  // namespace
}  // namespace slab
