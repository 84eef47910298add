#include "platform/serial_worker.h"

#include <utility>

namespace slab {

SerialWorker::SerialWorker(std::size_t capacity)
    : capacity_(capacity == 0 ? 1 : capacity), thread_([this] { work(); }) {}

SerialWorker::~SerialWorker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    tasks_.clear();
  }
  changed_.notify_all();
  thread_.join();
}

void SerialWorker::post(std::function<void()> task) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return tasks_.size() < capacity_ || failure_; });
  // After a failure the rest would only build on what is already wrong.
  if (failure_) rethrowFailure(lock);
  tasks_.push_back(std::move(task));
  changed_.notify_all();
}

void SerialWorker::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return (tasks_.empty() && !busy_) || failure_; });
  if (failure_) rethrowFailure(lock);
}

// Once told, the failure is the caller's; the worker may be used again.
void SerialWorker::rethrowFailure(std::unique_lock<std::mutex>& lock) {
  changed_.wait(lock, [this] { return !busy_; });
  tasks_.clear();
  std::rethrow_exception(std::exchange(failure_, nullptr));
}

void SerialWorker::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    if (stopping_) return;
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    busy_ = true;
    lock.unlock();
    std::exception_ptr failed;
    try {
      task();
    } catch (...) {
      failed = std::current_exception();
    }
    task = nullptr;
    lock.lock();
    busy_ = false;
    if (failed && !failure_) {
      failure_ = failed;
      tasks_.clear();
    }
    changed_.notify_all();
  }
}

}  // namespace slab
