#include "clip/finish_pool.h"

#include <algorithm>
#include <stdexcept>

#include "clip/finish.h"

namespace kav {

namespace {

// A finisher's log is handed to the loop in pieces of about this size, and
// holds at most this many pieces the loop has not written yet, so that a
// huge outline never sits in memory whole.
constexpr std::size_t kPieceBytes = std::size_t{256} << 10;
constexpr std::size_t kPiecesAhead = 16;
// The loop's own log, kept while outlines before it are being finished, is
// written out, waiting for them, once it holds more than this.
constexpr std::size_t kLoopLogBytes = std::size_t{8} << 20;
// Outlines handed over but not yet written, per finishing thread.
constexpr int kQueuedPerThread = 8;

// Finishers write only through their logs; the console and the files of
// their state are never used.
class NoConsole : public Console {
 public:
  void Clear() override { Misuse(); }
  void Print(std::string_view) override { Misuse(); }
  std::string ReadLine() override { Misuse(); }
  void Diagnostic(std::string_view) override { Misuse(); }

 private:
  [[noreturn]] static void Misuse() {
    throw std::logic_error("an outline finisher used the console directly");
  }
};

// Unwinds a finisher when the run stops before its outline is written.
struct Stopped {};

}  // namespace

struct FinishPool::Job {
  Job() : st(console, files) {}
  NoConsole console;
  FileTable files;
  State st;
  int kind_sel = 0;
  // Written by the finisher only.
  RecordLog current;
  // Shared with the loop, under m.
  std::mutex m;
  std::condition_variable cv;
  std::deque<RecordLog> pieces;
  bool done = false;
  std::exception_ptr error;
};

FinishPool::FinishPool(State& s, int threads, Finish finish)
    : s_(s),
      finish_(finish ? std::move(finish) : Finish(CompleteOutline)),
      max_in_flight_(kQueuedPerThread * std::max(threads, 1)) {
  loop_log_.OnFull(kLoopLogBytes, [this] { loop_log_full_ = true; });
  for (int k = 0; k < std::max(threads, 1); ++k) threads_.emplace_back([this] { Work(); });
}

FinishPool::~FinishPool() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  work_cv_.notify_all();
  for (auto& job : jobs_) {
    { std::lock_guard<std::mutex> lock(job->m); }
    job->cv.notify_all();
  }
  for (std::thread& t : threads_) t.join();
}

int FinishPool::ThreadsHere() {
  const unsigned cores = std::thread::hardware_concurrency();
  return cores <= 1 ? 0 : static_cast<int>(std::min(cores - 1, 6u));
}

FinishPool::Job& FinishPool::FreeJob() {
  if (free_.empty()) {
    jobs_.push_back(std::make_unique<Job>());
    Job* job = jobs_.back().get();
    job->current.OnFull(kPieceBytes, [this, job] { Publish(*job); });
    free_.push_back(job);
  }
  Job& job = *free_.back();
  free_.pop_back();
  job.current.Clear();
  job.pieces.clear();
  job.done = false;
  job.error = nullptr;
  return job;
}

bool FinishPool::Take(State& s, int kind_sel) {
  // Without a remainder the finish is a few records: cheaper in the loop.
  if (failed_ || s.iStu3 <= 2) return false;
  while (jobs_in_flight_ >= max_in_flight_) WriteFront(true);
  if (items_.empty()) Drained();

  Job& job = FreeJob();
  State& st = job.st;
  static_cast<StateValues&>(st) = static_cast<const StateValues&>(s);
  std::swap(st.PolyX, s.PolyX);
  std::swap(st.PolyY, s.PolyY);
  std::swap(st.RestX, s.RestX);
  std::swap(st.RestY, s.RestY);
  // The pending turns go with the outline.
  s.TurnPending.reset();
  st.TempMarks.reset();
  st.Log = &job.current;
  st.Finishers = nullptr;
  st.FinishThreads = 0;
  st.OnOutlineFinished = nullptr;
  st.OnClipPoint = nullptr;
  job.kind_sel = kind_sel;

  if (!loop_log_.Empty()) items_.push_back({nullptr, loop_log_.TakeRecords()});
  items_.push_back({&job, {}});
  ++jobs_in_flight_;
  s.Log = &loop_log_;
  // What the finish leaves in the loop.
  s.iStu2 = 0;
  s.iStu3 = 0;
  s.KindSel = 0;
  {
    std::lock_guard<std::mutex> lock(m_);
    pending_.push_back(&job);
  }
  work_cv_.notify_one();
  return true;
}

void FinishPool::Work() {
  for (;;) {
    Job* job = nullptr;
    {
      std::unique_lock<std::mutex> lock(m_);
      work_cv_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
      if (stopping_) return;
      job = pending_.front();
      pending_.pop_front();
    }
    std::exception_ptr error;
    bool stopped = false;
    try {
      finish_(job->st, job->kind_sel);
    } catch (const Stopped&) {
      stopped = true;
    } catch (...) {
      error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> lock(job->m);
      if (!stopped) job->pieces.push_back(job->current.TakeRecords());
      job->error = error;
      job->done = true;
    }
    job->cv.notify_all();
  }
}

void FinishPool::Publish(Job& job) {
  RecordLog piece = job.current.TakeRecords();
  std::unique_lock<std::mutex> lock(job.m);
  job.cv.wait(lock, [&] { return job.pieces.size() < kPiecesAhead || stopping_; });
  if (stopping_) throw Stopped{};
  job.pieces.push_back(std::move(piece));
  lock.unlock();
  job.cv.notify_all();
}

void FinishPool::Write(const RecordLog& log) {
  if (failed_) return;
  RecordLog* const kept = s_.Log;
  s_.Log = nullptr;
  try {
    log.Apply(s_);
  } catch (...) {
    failed_ = true;
    s_.Log = kept;
    throw;
  }
  s_.Log = kept;
}

bool FinishPool::WriteFront(bool wait) {
  Item& item = items_.front();
  if (!item.job) {
    Write(item.log);
    items_.pop_front();
    return true;
  }
  Job& job = *item.job;
  for (;;) {
    std::deque<RecordLog> ready;
    bool done = false;
    {
      std::unique_lock<std::mutex> lock(job.m);
      if (wait) job.cv.wait(lock, [&] { return !job.pieces.empty() || job.done; });
      ready.swap(job.pieces);
      done = job.done;
    }
    job.cv.notify_all();
    for (const RecordLog& piece : ready) Write(piece);
    if (done) {
      const std::exception_ptr error = job.error;
      free_.push_back(&job);
      --jobs_in_flight_;
      items_.pop_front();
      if (error) {
        failed_ = true;
        std::rethrow_exception(error);
      }
      return true;
    }
    if (!wait) return false;
  }
}

void FinishPool::Drained() {
  if (!loop_log_.Empty()) Write(loop_log_);
  loop_log_.Clear();
  loop_log_full_ = false;
  s_.Log = nullptr;
}

void FinishPool::Relieve() {
  while (!items_.empty() && WriteFront(false)) {
  }
  if (items_.empty())
    Drained();
  else if (loop_log_full_)
    Settle();
}

void FinishPool::Settle() {
  while (!items_.empty()) WriteFront(true);
  Drained();
}

void FinishPool::SettleAfterFailure() {
  if (failed_) return;
  Settle();
}

void SettleFinishers(State& s) {
  if (s.Finishers) s.Finishers->Settle();
}

}  // namespace kav
