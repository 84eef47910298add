// Work done in order on a thread of its own while the caller goes on: a
// run hands each load case's writing-out to one of these as soon as the case
// is solved, and solves the next meanwhile. At most `capacity` tasks wait;
// post() waits for room, so what is in flight stays bounded however many
// cases a run has. The first task that throws keeps its exception for the
// next post() or finish(), which rethrow it, and the tasks after it are
// dropped.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

namespace slab {

class SerialWorker {
 public:
  explicit SerialWorker(std::size_t capacity = 2);
  // Drops what still waits and waits for the task under way.
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Rethrows an earlier task's failure instead of taking the task.
  void post(std::function<void()> task);
  // Waits until every task posted is done; rethrows the first failure.
  void finish();

 private:
  void work();
  [[noreturn]] void rethrowFailure(std::unique_lock<std::mutex>& lock);

  std::size_t capacity_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::thread thread_;  // last: started once the rest is in place
};

}  // namespace slab
