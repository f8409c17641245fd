#pragma once
// The threads that simulate the points of a grid side by side, each with a model of its own.
// They are started with the run, while it reads its command file, and kept to its end: starting
// eight threads and first touching the memory of their models cost about a millisecond on the
// virtual machines planners run on, a tenth of the example grid on eight cores. A crew made
// before a grid finds them waiting with their memory in place.

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "simulation/model.h"

// A model writing into texts of its own, which the writing thread hands on in order.
struct WorkerModel {
  std::string console_text;
  std::string report_text;
  std::string iso_text;
  TextOut console{&console_text};
  TextOut report{&report_text};
  TextOut iso{&iso_text};
  TextOut print;  // a grid writes no print file
  Reader reader;
  Model model;
  std::int32_t lastpoint = 0;  // the last point simulated on it

  WorkerModel();
  WorkerModel(const WorkerModel&) = delete;
  WorkerModel& operator=(const WorkerModel&) = delete;

  // The state of another model, with its texts emptied: the model of a new batch.
  void Take(const ModelState& state);
  // The texts emptied for the next point, with room for its lines.
  void ClearTexts();
};

// What one thread of the crew does for a batch, with the thread's model: null when the thread
// could not make it at its start, and then the job's to make (and its failure the job's own).
using CrewJob = std::function<void(std::unique_ptr<WorkerModel>& model)>;

class WorkerCrew {
 public:
  // Starts size threads (at least 1): the constructor starts the first and returns, each
  // thread starts the next. Throws when not even the first can be started.
  explicit WorkerCrew(std::int32_t size);
  ~WorkerCrew();
  WorkerCrew(const WorkerCrew&) = delete;
  WorkerCrew& operator=(const WorkerCrew&) = delete;

  std::int32_t Size() const { return size_; }

  // Runs job on threads 0 .. n - 1 of the crew (n at most Size()) and returns at once; Wait
  // returns when each of them has returned from it. A job must not throw. A thread that could
  // not be started takes no share: the jobs of a batch share its work among those that run.
  void Start(std::int32_t n, CrewJob job);
  void Wait();

 private:
  // Thread k: it starts thread k + 1 and makes its model, then takes each batch.
  void Run(std::int32_t k);
  // Starts thread k; a thread that cannot be started ends the starting there.
  void StartThread(std::int32_t k);

  const std::int32_t size_;
  std::vector<std::unique_ptr<WorkerModel>> models_;  // models_[k] is thread k's own
  std::vector<std::jthread> threads_;  // threads_[k] is set by the thread that started it
  std::mutex lock_;
  std::condition_variable changed_;
  std::int32_t started_ = 0;  // threads started so far
  bool startdone_ = false;    // no further thread will be started
  bool stop_ = false;
  std::uint64_t batch_ = 0;  // the batch under way, counted from 1
  std::int32_t batchsize_ = 0;
  std::int32_t returned_ = 0;  // threads back from the batch under way
  CrewJob job_;
};
