#include "planning/isopleth_grid.h"

#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "common/field_format.h"
#include "common/program_stop.h"
#include "common/write_check.h"
#include "isofile/iso_writer.h"
#include "planning/grid_csv.h"
#include "simulation/simulation_driver.h"

namespace {

constexpr Format kGridProgress(R"(" Grid point ", I3, " of ", I3, \)");
// Room a point's texts start with, so that a result line is appended without allocating.
constexpr std::size_t pointtextroom = 2048;

// What one grid point wrote, kept until every point before it has been written out.
struct PointOutput {
  std::string console;
  std::string report;
  std::string iso;
  GridPointResult result;  // for the grid's CSV, written in grid order with the texts
  std::exception_ptr failure;
  bool done = false;
};

// A model of its own writing into texts of its own.
struct GridWorker {
  std::string console_text;
  std::string report_text;
  std::string iso_text;
  TextOut console{&console_text};
  TextOut report{&report_text};
  TextOut iso{&iso_text};
  TextOut print;  // a grid writes no print file
  Reader reader;
  Model model;
  std::int32_t lastpoint = 0;

  explicit GridWorker(const ModelState& state) : model(state, console, report, print, reader) {
    reader.console = &console;
    reader.report = &report;
    model.isofile = &iso;
    for (std::string* t : {&console_text, &report_text, &iso_text}) t->reserve(pointtextroom);
  }
  GridWorker(const GridWorker&) = delete;
  GridWorker& operator=(const GridWorker&) = delete;
};

// The points still to be simulated and the outputs waiting to be written, shared by the
// workers and the writing thread under one lock.
struct GridQueue {
  std::mutex lock;
  std::condition_variable changed;
  std::int32_t copying = 0;          // workers still making their copy of the model
  std::int32_t next = 0;             // the next point to hand out
  std::int32_t stopat = gridpoints;  // no point after a stopped one is started
  std::array<PointOutput, gridpoints + 1> points;
  // Set once the writing thread leaves the grid: the points still being simulated are not
  // wanted any more.
  std::atomic<bool> cancel{false};
};

// What a simulated point leaves in its model for the CSV row: the record the isopleth data file
// got from it, before rounding.
GridPointResult PointResult(const Model& m) {
  GridPointResult r;
  r.voc = m.sim.voc0;
  r.nox = m.sim.nox0;
  r.npeaks = std::min(m.repspec.nrepspec, maxisospecie);
  for (std::int32_t j = 1; j <= r.npeaks; ++j) r.peaks[j] = m.averages.avgpeak[j];
  return r;
}

void WriteCsvRow(Model& m, const GridPointResult& r) {
  if (m.gridcsv != nullptr) WriteGridRow(*m.gridcsv, r);
}

// A point's record is on disk as soon as it is written, so a grid that is stopped leaves a
// prefix to resume from. A record that cannot be written stops the grid there, and so does a
// report that could not be written: the disk is full, and the points still to come would only
// be lost.
void FlushRecord(Model& m) {
  if (m.isofile != nullptr) CheckWritten(*m.isofile);
  if (m.gridcsv != nullptr) CheckWritten(*m.gridcsv);
  if (m.report.Failed()) throw ProgramStop(WriteStopText(m.report));
}

// The next point to simulate, or 0 when there is none: the grid is handed out, stopped at an
// earlier point, or no longer wanted.
std::int32_t TakePoint(GridQueue& q) {
  std::lock_guard<std::mutex> hold(q.lock);
  if (q.cancel.load() || q.next > q.stopat) return 0;
  return q.next++;
}

// Point n's texts, or its failure, for the writing thread; no point after a failed one is
// started.
void HandOver(GridQueue& q, std::int32_t n, std::exception_ptr failure, GridWorker* w) {
  {
    std::lock_guard<std::mutex> hold(q.lock);
    PointOutput& out = q.points[static_cast<std::size_t>(n)];
    if (w != nullptr) {
      out.console.swap(w->console_text);
      out.report.swap(w->report_text);
      out.iso.swap(w->iso_text);
      if (!failure) out.result = PointResult(w->model);
    }
    out.failure = failure;
    out.done = true;
    if (failure) q.stopat = std::min(q.stopat, n);
  }
  q.changed.notify_all();
}

// The worker's copy of the model, made on its own thread so that the copies of all workers are
// made at once; the model is not changed until every worker has made its copy.
void CopyModel(std::unique_ptr<GridWorker>& slot, const ModelState& state, GridQueue& q) {
  std::exception_ptr failure;
  try {
    slot = std::make_unique<GridWorker>(state);
    slot->model.cancel = &q.cancel;
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> hold(q.lock);
    --q.copying;
  }
  q.changed.notify_all();
  if (failure) std::rethrow_exception(failure);
}

void WorkerLoop(std::unique_ptr<GridWorker>& slot, const ModelState& state, GridQueue& q,
                const GridSimulation& simulate) noexcept {
  std::int32_t held = 0;  // a point taken and not yet handed over
  try {
    CopyModel(slot, state, q);
    GridWorker& w = *slot;
    for (;;) {
      held = TakePoint(q);
      if (held == 0) return;
      std::exception_ptr failure;
      try {
        simulate(w.model, held);
      } catch (...) {
        failure = std::current_exception();
      }
      w.lastpoint = held;
      HandOver(q, held, failure, &w);
      held = 0;
      // A model that stopped is left in no state to go on with.
      if (failure) return;
      for (std::string* t : {&w.console_text, &w.report_text, &w.iso_text}) {
        t->clear();
        t->reserve(pointtextroom);
      }
    }
  } catch (...) {
    // A failure outside a simulation (no room for the texts, say) is the failure of the point
    // this worker holds, or else of the next one, so the grid stops there as at any stopped
    // point and the writing thread raises it in grid order. Only a lock that cannot be taken
    // goes further, and then no condition variable could be waited on either.
    try {
      if (held == 0) held = TakePoint(q);
      if (held != 0) HandOver(q, held, std::current_exception(), nullptr);
    } catch (...) {
    }
  }
}

// The worker threads of a grid. However the writing loop is left (the last point written, a
// point that stopped, a write that failed, anything thrown), the points still under way are
// cancelled and no further one is started before the threads are joined, so the run goes on at
// once and not after the rest of the grid.
class Crew {
 public:
  explicit Crew(GridQueue& q) : q_(q) {}
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;
  ~Crew() {
    q_.cancel.store(true);
    for (std::jthread& t : threads_) {
      try {
        if (t.joinable()) t.join();
      } catch (...) {
      }
    }
  }

  void Reserve(std::size_t n) { threads_.reserve(n); }
  void Start(std::unique_ptr<GridWorker>& slot, const ModelState& state,
             const GridSimulation& simulate) {
    {
      std::lock_guard<std::mutex> hold(q_.lock);
      ++q_.copying;
    }
    threads_.emplace_back(WorkerLoop, std::ref(slot), std::cref(state), std::ref(q_),
                          std::cref(simulate));
  }

 private:
  GridQueue& q_;
  std::vector<std::jthread> threads_;
};

}  // namespace

// The workers' own running-time displays go to their buffers, so this is the only one.
void ShowGridProgress(Model& m, std::int32_t n) {
  TextOut& console = m.console;
  if (!console.IsTerminal()) return;
  console.StatusBegin();
  Write(console, kGridProgress, {n, gridpoints});
  console.StatusEnd();
}

GridLevels GridPointLevels(std::int32_t n, float vocscale, float noxscale) {
  const GridIndex at = GridIndexOf(n);
  return {GridLevel(at.iv, vocscale), GridLevel(at.ix, noxscale)};
}

std::int32_t DefaultWorkers() {
  cpu_set_t set;
  std::int32_t n = 0;
  if (sched_getaffinity(0, sizeof set, &set) == 0) n = CPU_COUNT(&set);
  if (n < 1) n = static_cast<std::int32_t>(std::thread::hardware_concurrency());
  return std::clamp(n, 1, gridpoints);
}

void RunIsoGrid(Model& m, std::int32_t first, float vocscale, float noxscale, float co0,
                std::int32_t workers) {
  const GridSimulation start = [=](Model& model, std::int32_t n) {
    const GridLevels g = GridPointLevels(n, vocscale, noxscale);
    ComposeFirst(model, g.voc, g.nox, co0);
  };
  RunGrid(m, first, workers, start, [=](Model& model, std::int32_t n) {
    const GridLevels g = GridPointLevels(n, vocscale, noxscale);
    RunSim(model, g.voc, g.nox, co0, PrintCode::Isopleth);
    if (model.isofile != nullptr) {
      const auto peaks = std::span(model.averages.avgpeak.begin(), model.repspec.nrepspec);
      WriteDataRecord(*model.isofile, g.voc, g.nox, peaks);
    }
  });
}

void RunGrid(Model& m, std::int32_t first, std::int32_t workers, const GridSimulation& start,
             const GridSimulation& simulate, const GridWritten& written) {
  if (first > gridpoints) return;
  // The once-only things of a grid (the heading, the mechanism listing, the sparse pattern,
  // the water warning) are done here first, so that every worker's copy starts where every
  // point starts and the first point runs beside the others.
  start(m, first);
  FlushRecord(m);
  const std::int32_t nworkers = std::min(workers, gridpoints - first + 1);
  if (nworkers <= 1) {
    for (std::int32_t n = first; n <= gridpoints; ++n) {
      simulate(m, n);
      WriteCsvRow(m, PointResult(m));
      FlushRecord(m);
    }
    return;
  }

  auto queue = std::make_unique<GridQueue>();
  queue->next = first;
  std::vector<std::unique_ptr<GridWorker>> crew(static_cast<std::size_t>(nworkers));
  {
    Crew threads(*queue);
    threads.Reserve(crew.size());
    for (auto& slot : crew) threads.Start(slot, m, simulate);
    {
      std::unique_lock<std::mutex> hold(queue->lock);
      queue->changed.wait(hold, [&queue] { return queue->copying == 0; });
    }
    for (std::int32_t n = first; n <= gridpoints; ++n) {
      PointOutput* out = nullptr;
      {
        std::unique_lock<std::mutex> hold(queue->lock);
        out = &queue->points[static_cast<std::size_t>(n)];
        queue->changed.wait(hold, [out] { return out->done; });
      }
      m.report.Put(out->report);
      m.console.Put(out->console);
      if (m.isofile != nullptr) m.isofile->Put(out->iso);
      // The texts' memory goes back to the worker that made it, for the texts of its next
      // points: memory it has not touched yet would cost it a page fault per page.
      for (std::string* t : {&out->report, &out->console, &out->iso}) std::string().swap(*t);
      // A point that stopped ends the run with its own stop, as it would without workers.
      if (!out->failure) {
        WriteCsvRow(m, out->result);
        FlushRecord(m);
      }
      written(m, n);
      if (out->failure) {
        m.report.Flush();
        m.console.Flush();
        std::rethrow_exception(out->failure);
      }
    }
  }
  // The model goes on from the state of the last simulation, as one run after another would.
  for (auto& w : crew) {
    if (w != nullptr && w->lastpoint == gridpoints) static_cast<ModelState&>(m) = w->model;
  }
}
