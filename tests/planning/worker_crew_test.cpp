// The crew of a run: each batch runs once on each of its first n threads, every thread with the
// model it made at its start, kept from batch to batch.

#include "planning/worker_crew.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <vector>

namespace {

// The models the threads of one batch ran with, one entry per run of the job.
std::vector<const WorkerModel*> RunBatch(WorkerCrew& crew, std::int32_t n) {
  std::mutex lock;
  std::vector<const WorkerModel*> seen;
  crew.Start(n, [&](std::unique_ptr<WorkerModel>& model) {
    std::lock_guard<std::mutex> hold(lock);
    seen.push_back(model.get());
  });
  crew.Wait();
  return seen;
}

TEST(WorkerCrew, EachBatchOnceOnItsThreadsWithTheirOwnModels) {
  WorkerCrew crew(5);
  EXPECT_EQ(crew.Size(), 5);
  std::set<const WorkerModel*> all;
  for (std::int32_t n : {5, 3, 1, 5, 0, 2}) {
    const std::vector<const WorkerModel*> seen = RunBatch(crew, n);
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(n));
    const std::set<const WorkerModel*> distinct(seen.begin(), seen.end());
    EXPECT_EQ(distinct.size(), seen.size()) << n;  // no thread twice
    EXPECT_EQ(std::count(seen.begin(), seen.end(), nullptr), 0) << n;
    all.insert(seen.begin(), seen.end());
  }
  // Five threads, five models: the same ones in every batch.
  EXPECT_EQ(all.size(), 5u);
}

// A batch started at once after the crew, before its threads have started one another, still
// runs on all of them; so does a long run of short batches.
TEST(WorkerCrew, BatchesFromTheStartAndOneAfterAnother) {
  for (int round = 0; round < 20; ++round) {
    WorkerCrew crew(8);
    EXPECT_EQ(RunBatch(crew, 8).size(), 8u);
  }
  WorkerCrew crew(3);
  for (int batch = 0; batch < 200; ++batch) ASSERT_EQ(RunBatch(crew, 3).size(), 3u) << batch;
}

// A model takes another's state and starts with empty texts.
TEST(WorkerModel, TakesTheStateWithEmptyTexts) {
  WorkerModel w;
  w.console_text = "left over";
  ModelState state;
  state.sim.voc0 = 1.5f;
  w.lastpoint = 7;
  w.Take(state);
  EXPECT_EQ(w.model.sim.voc0, 1.5f);
  EXPECT_EQ(w.console_text, "");
  EXPECT_EQ(w.lastpoint, 0);
  EXPECT_EQ(w.model.isofile, &w.iso);
}

}  // namespace
