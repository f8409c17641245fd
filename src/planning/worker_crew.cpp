/*
 * Keeps a set of threads, each with its own WorkerModel, that run one job per batch. Start
 * publishes the job under a new batch number, the threads with an index below the batch size each
 * call it once, and Wait returns when they are back. The job is read without the lock, so Wait
 * must come between two calls of Start.
 */
#include "planning/worker_crew.h"

#include <algorithm>
#include <system_error>

namespace {

// Room a point's texts start with, so that a result line is appended without allocating.
constexpr std::size_t pointtextroom = 2048;

}  // namespace

WorkerModel::WorkerModel() : model(console, report, print, reader) {
  reader.console = &console;
  reader.report = &report;
  model.isofile = &iso;
  ClearTexts();
}

void WorkerModel::Take(const ModelState& state) {
  static_cast<ModelState&>(model) = state;
  ClearTexts();
  lastpoint = 0;
}

void WorkerModel::ClearTexts() {
  for (std::string* t : {&console_text, &report_text, &iso_text}) {
    t->clear();
    t->reserve(pointtextroom);
  }
}

WorkerCrew::WorkerCrew(std::int32_t size)
    : size_(std::max(size, 1)),
      models_(static_cast<std::size_t>(size_)),
      threads_(static_cast<std::size_t>(size_)) {
  threads_[0] = std::jthread([this] { Run(0); });
  std::lock_guard<std::mutex> hold(lock_);
  ++started_;
  // Thread 0 may have started the others, or failed to, before this count.
  startdone_ = startdone_ || started_ == size_;
}

WorkerCrew::~WorkerCrew() {
  {
    std::unique_lock<std::mutex> hold(lock_);
    // Until the chain of starts has ended, a thread may still be storing a new one in threads_,
    // which the joins below read.
    changed_.wait(hold, [this] { return startdone_; });
    stop_ = true;
  }
  changed_.notify_all();
  for (std::jthread& t : threads_) {
    try {
      if (t.joinable()) t.join();
    } catch (const std::system_error&) {
    }
  }
}

void WorkerCrew::StartThread(std::int32_t k) {
  bool started = true;
  try {
    threads_[static_cast<std::size_t>(k)] = std::jthread([this, k] { Run(k); });
  } catch (...) {
    started = false;
  }
  {
    std::lock_guard<std::mutex> hold(lock_);
    if (started) ++started_;
    // A failed start ends the chain, so the running threads are 0 to started_ - 1.
    startdone_ = startdone_ || !started || started_ == size_;
  }
  changed_.notify_all();
}

void WorkerCrew::Run(std::int32_t k) {
  if (k + 1 < size_) StartThread(k + 1);
  std::unique_ptr<WorkerModel>& model = models_[static_cast<std::size_t>(k)];
  try {
    model = std::make_unique<WorkerModel>();
  } catch (...) {
    // The job makes it when it needs it, and answers for the failure.
  }
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(lock_);
      changed_.wait(hold, [&] { return stop_ || batch_ != seen; });
      if (stop_) return;
      seen = batch_;
      // The batch is already noted as seen, so a thread outside it sleeps again without being
      // counted.
      if (k >= batchsize_) continue;
    }
    job_(model);
    {
      std::lock_guard<std::mutex> hold(lock_);
      ++returned_;
    }
    changed_.notify_all();
  }
}

void WorkerCrew::Start(std::int32_t n, CrewJob job) {
  {
    std::lock_guard<std::mutex> hold(lock_);
    job_ = std::move(job);
    batchsize_ = std::clamp(n, 0, size_);
    returned_ = 0;
    ++batch_;
  }
  changed_.notify_all();
}

void WorkerCrew::Wait() {
  std::unique_lock<std::mutex> hold(lock_);
  // With 8 wanted and 5 started, 5 returns are enough; waiting for 8 would never end.
  changed_.wait(hold, [this] { return startdone_ && returned_ == std::min(batchsize_, started_); });
}
