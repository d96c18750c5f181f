#include "clip/finish_pool.h"


#include <algorithm>

#include "clip/area_clip.h"
#include "clip/finish.h"
#include "clip/outline_bands.h"
#include "platform/system.h"
#include "platform/work_files.h"

namespace kav {

namespace {

// A log is handed on in pieces of about this size: the loop's to the
// writing thread, a finisher's to its item. A finisher holds at most this
// many pieces not yet written, and the loop's pieces not yet written hold
// at most this many bytes, so that a huge outline never sits in memory
// whole.
constexpr std::size_t kPieceBytes = std::size_t{256} << 10;
constexpr std::size_t kPiecesAhead = 8;
constexpr std::size_t kLoopLogBytes = std::size_t{2} << 20;
// Outlines handed over but not yet written, per finishing thread.
constexpr int kQueuedPerThread = 16;
// The loop wakes the finishers and the writing thread once for this many
// outlines handed over per finishing thread, a quarter of those that may
// be in flight: waking a waiting thread costs the loop more than handing
// over a small outline, and a woken finisher that finds several
// outlines finishes them all before it sleeps again. With few finishers
// the batch stays small, so that they do not wait for the loop's next.
constexpr int kOutlinesPerWakePerThread = kQueuedPerThread / 4;

// The most finishing threads a run starts.
constexpr unsigned kMostThreads = 8;

// The pool's mutexes are held for a few moves of pointers: a thread that
// finds one held tries again a few times before it sleeps on it, which
// would cost a context switch on both sides.
constexpr int kLockTries = 64;
std::unique_lock<std::mutex> LockBriefly(std::mutex& m) {
  std::unique_lock<std::mutex> lock(m, std::try_to_lock);
  for (int k = 0; k < kLockTries && !lock.owns_lock(); ++k) lock.try_lock();
  if (!lock.owns_lock()) lock.lock();
  return lock;
}

// Unwinds a finisher, or the writing, when the run stops before the
// outline is written.
struct Stopped {};

// Writing a record log changes the cell book (the record cell, the cell
// list, the closing lines of a cell and the notes of TEMP.TMP): it passes
// between the loop and the writing thread whole.
void SwapCellBooks(CellBook& a, CellBook& b) { std::swap(a, b); }

// A finisher's own lists for the points of the outlines it traces and the
// vertices of the records it writes.
struct TraceLists {
  std::vector<std::int64_t> x, y;
  std::vector<std::uint8_t> limited;
  PolygonList poly;
  // The outline's points so far go into the lists, which the outline then
  // holds, and its own lists wait here.
  void Lend(OutlineFinish& o) {
    TracePoints& t = o.traced;
    x.assign(t.TraceX.begin(), t.TraceX.end());
    y.assign(t.TraceY.begin(), t.TraceY.end());
    limited.assign(t.TraceLimited.begin(), t.TraceLimited.end());
    t.TraceX.swap(x);
    t.TraceY.swap(y);
    t.TraceLimited.swap(limited);
    std::swap(o.poly, poly);
  }
  // The outline gets its own lists back, whatever they hold: the lists of
  // a finished outline are emptied before they are traced into again.
  void TakeBack(OutlineFinish& o) {
    TracePoints& t = o.traced;
    t.TraceX.swap(x);
    t.TraceY.swap(y);
    t.TraceLimited.swap(limited);
    std::swap(o.poly, poly);
  }
};

// Hands the outline traced in from over to to, a state of its own that
// finishes it: the values its records are made of are copied, with the
// input name its warnings give, the polygon list and the trace change
// places, and from is left without a trace. The outline's source
// vertices and the hooks of the run stay behind.
void HandOffOutline(OutlineClip& from, OutlineFinish& to) {
  to.place = from.place;
  to.block = from.block;
  to.clip = from.clip;
  to.record = from.record;
  to.out.InFileName = from.out.InFileName;
  std::swap(to.poly, from.poly);
  std::swap(to.traced, from.traced);
  ClearTrace(from.clip, from.traced);
}

}  // namespace

struct FinishPool::Job {
  OutlineFinish outline;  // the outline handed over, finished by one thread
  int kind_sel = 0;
  // Written by the finisher only.
  RecordLog current;
  // Shared with the writing thread, under m.
  std::mutex m;
  std::condition_variable cv;
  std::deque<RecordLog> pieces;
  bool done = false;
  std::exception_ptr error;
};

FinishPool::FinishPool(RecordFiles& files, RecordOutput& out, int threads, Finish finish,
                       std::size_t band_lines)
    : files_(files),
      out_(out),
      finish_(std::move(finish)),
      threads_(std::max(threads, 1)),
      max_in_flight_(kQueuedPerThread * threads_),
      band_lines_(band_lines) {}

void FinishPool::StartThreads() {
  // Started with the first outline handed over: a scenery of small
  // outlines in one area each never needs them. As many finishers as can
  // be started; without the writing thread or any finisher, the loop
  // finishes every outline itself.
  started_ = true;
  finishers_.reserve(static_cast<std::size_t>(threads_));
  if (!files_.threads.Start(writer_, [this] { WriteItems(); })) return;
  // A large outline is written in bands on threads of its finisher's own,
  // their logs handed on as pieces of its job. Other finishers may be
  // doing the same: half as many threads as finishers, a log each, keep
  // the cores busy without holding many logs.
  const int band_threads = std::max(1, threads_ / 2);
  for (int k = 0; k < threads_; ++k) {
    if (!files_.threads.Start(finishers_.emplace_back(),
                              [this, band_threads] { Work(band_threads); })) {
      finishers_.pop_back();
      break;
    }
  }
  if (finishers_.empty()) {
    StopThreads();
    return;
  }
  threads_ = static_cast<int>(finishers_.size());
  max_in_flight_ = kQueuedPerThread * threads_;
}

void FinishPool::StopThreads() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  work_cv_.notify_all();
  items_cv_.notify_all();
  for (auto& job : jobs_) {
    std::lock_guard<std::mutex> lock(job->m);
    job->cv.notify_all();
  }
  for (std::thread& t : finishers_) t.join();
  finishers_.clear();
  if (writer_.joinable()) writer_.join();
}

FinishPool::~FinishPool() {
  StopThreads();
  PassOnPrinted();
  GiveBackRecordsFile();
  // A run that failed leaves the loop without its log.
  if (out_.Sink == &loop_log_) out_.Sink = direct_;
}

int FinishPool::ThreadsHere() {
  // The cores this process may run on, which a container or taskset may
  // hold below those of the machine: one for the loop, the others for the
  // finishers, which share them with the writing thread. The loop and the
  // writing wait for one another often enough that two finishers pay even
  // on two cores; beyond kMostThreads the loop and the writing are the
  // bottleneck and more only cost memory.
  const unsigned cores = UsableCores();
  if (cores <= 1) return 0;
  return static_cast<int>(std::clamp(cores - 1, 2u, kMostThreads));
}

void FinishPool::Begin() {
  records_file_ = files_.files.Lend(kRecordsFile);
  writer_files_.emplace(writer_console_, records_file_.Files());
  writer_sink_.emplace(*writer_files_);
  // The writing closes cell blocks with the rule line.
  writer_files_->tpl = files_.tpl;
  writer_files_->RecordTally = files_.RecordTally;
  SwapCellBooks(files_.book, writer_files_->book);
  direct_ = out_.Sink;
  out_.Sink = &loop_log_;
  active_ = true;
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

void FinishPool::ThrowFailure() {
  // Asked between any two statements: the common answer without the lock.
  if (!has_failure_.load(std::memory_order_acquire)) return;
  std::exception_ptr failure;
  {
    std::lock_guard<std::mutex> lock(m_);
    failure = failure_;
  }
  if (failure) {
    failed_ = true;
    PassOnPrinted();
    std::rethrow_exception(failure);
  }
}

void FinishPool::PassOnPrinted() { writer_console_.DrainInto(files_.con); }

void FinishPool::GiveBackRecordsFile() {
  writer_sink_.reset();
  writer_files_.reset();
  records_file_.GiveBack();
}

void FinishPool::FinishInBands(OutlineClip& s, int kind_sel) {
  // The loop holds the cell book and writes directly: the bands' logs are
  // done through a sink of its files. A log per thread and one more keep
  // every thread busy while the loop does one.
  DirectSink here(files_);
  BandWriters writers(files_.threads, threads_, threads_ + 1);
  const BandedWriting banded{writers, band_lines_, [&here](RecordLog& log) { log.Apply(here); }};
  CompleteOutline(s, kind_sel, &banded);
}

bool FinishPool::Take(OutlineClip& s, int kind_sel) {
  // An outline in one area is a few records: cheaper in the loop.
  if (failed_ || !s.clip.TraceLeft) return false;
  if (at_end_ && !started_) {
    FinishInBands(s, kind_sel);
    return true;
  }
  if (!started_) StartThreads();
  if (finishers_.empty()) return false;
  if (!active_) Begin();
  Job* job = nullptr;
  {
    auto lock = LockBriefly(m_);
    if (jobs_in_flight_ >= max_in_flight_) {
      // Those who make room must be awake.
      lock.unlock();
      WakeOthers();
      lock.lock();
      // Once full, the loop waits for a quarter of the jobs to be written:
      // one wake-up hands over many outlines, rather than one each.
      room_wanted_ = max_in_flight_ - std::max(1, max_in_flight_ / 4);
      room_cv_.wait(lock, [&] { return jobs_in_flight_ <= room_wanted_ || failure_; });
      room_wanted_ = kAnyRoom;
    }
    if (!failure_) {
      job = &FreeJob();
      ++jobs_in_flight_;
    }
  }
  if (!job) ThrowFailure();

  OutlineFinish& outline = job->outline;
  HandOffOutline(s, outline);
  outline.out.Sink = &job->current;
  job->kind_sel = kind_sel;

  {
    auto lock = LockBriefly(m_);
    if (!loop_log_.Empty()) {
      loop_bytes_queued_ += loop_log_.Bytes();
      items_.push_back({nullptr, loop_log_.TakeRecords()});
    }
    items_.push_back({job, {}});
    pending_.push_back(job);
  }
  if (++unwoken_ >= kOutlinesPerWakePerThread * threads_) WakeOthers();
  LeaveFinished(s.record, s.block);
  return true;
}

void FinishPool::Work(int band_threads) {
  BandWriters writers(files_.threads, band_threads, band_threads);
  // The room the cutting works in stays with the thread, warm in its
  // caches, rather than with the job, which the next outline may find on
  // any thread; so do the lists the outline's points are traced into and
  // its records are written from, which the job's outline takes for the
  // time it is finished here.
  PartsRoom room;
  TraceLists lists;
  for (;;) {
    Job* job = nullptr;
    {
      auto lock = LockBriefly(m_);
      work_cv_.wait(lock, [&] { return stopping_ || !pending_.empty(); });
      if (stopping_) return;
      job = pending_.front();
      pending_.pop_front();
    }
    std::exception_ptr error;
    bool stopped = false;
    job->outline.traced.CutRoom.Swap(room);
    lists.Lend(job->outline);
    try {
      // The loop leaves the points of the outline's segments to be traced here.
      TracePendingVertices(job->outline);
      if (finish_) {
        finish_(job->outline, job->kind_sel);
      } else {
        // Half as long as the loop's, a band's log is about a piece: a
        // job holds no more of them than of its other pieces.
        const BandedWriting banded{writers, std::max<std::size_t>(1, band_lines_ / 2),
                                   [this, job](RecordLog& log) { PublishBand(*job, log); }};
        CompleteOutline(job->outline, job->kind_sel, &banded);
      }
    } catch (const Stopped&) {
      stopped = true;
    } catch (...) {
      error = std::current_exception();
    }
    job->outline.traced.CutRoom.Swap(room);
    lists.TakeBack(job->outline);
    auto lock = LockBriefly(job->m);
    if (!stopped) job->pieces.push_back(job->current.TakeRecords());
    job->error = error;
    job->done = true;
    job->cv.notify_all();
  }
}

void FinishPool::Publish(Job& job) { PushPiece(job, job.current.TakeRecords()); }

void FinishPool::PublishBand(Job& job, RecordLog& log) {
  if (!job.current.Empty()) Publish(job);
  PushPiece(job, log.TakeRecords());
}

void FinishPool::PushPiece(Job& job, RecordLog piece) {
  auto lock = LockBriefly(job.m);
  job.cv.wait(lock, [&] { return job.pieces.size() < kPiecesAhead || stopping_; });
  if (stopping_) throw Stopped{};
  job.pieces.push_back(std::move(piece));
  job.cv.notify_all();
}

void FinishPool::WriteJob(Job& job) {
  for (;;) {
    std::deque<RecordLog> ready;
    bool done = false;
    {
      auto lock = LockBriefly(job.m);
      job.cv.wait(lock, [&] { return !job.pieces.empty() || job.done || stopping_; });
      if (stopping_) throw Stopped{};
      ready.swap(job.pieces);
      done = job.done;
      job.cv.notify_all();
    }
    for (const RecordLog& piece : ready) piece.Apply(*writer_sink_);
    if (done) {
      if (job.error) std::rethrow_exception(job.error);
      return;
    }
  }
}

void FinishPool::WriteItems() {
  bool failed = false;
  for (;;) {
    Item item;
    {
      auto lock = LockBriefly(m_);
      items_cv_.wait(lock, [&] { return stopping_ || !items_.empty(); });
      if (stopping_) return;
      item = std::move(items_.front());
      items_.pop_front();
      writing_ = true;
    }
    std::exception_ptr error;
    bool wake = true;
    if (!failed) {
      try {
        if (item.job)
          WriteJob(*item.job);
        else
          item.log.Apply(*writer_sink_);
      } catch (...) {
        error = std::current_exception();
        failed = true;
      }
    }
    {
      auto lock = LockBriefly(m_);
      if (error && !failure_) {
        failure_ = error;
        has_failure_.store(true, std::memory_order_release);
      }
      if (item.job) {
        --jobs_in_flight_;
        // Only a job written to its end is known to be done with.
        if (!failed) free_.push_back(item.job);
      } else {
        loop_bytes_queued_ -= item.log.Bytes();
      }
      writing_ = false;
      wake = failure_ || jobs_in_flight_ <= room_wanted_;
    }
    if (wake) room_cv_.notify_all();
  }
}

void FinishPool::WakeOthers() {
  if (unwoken_ == 0) return;
  unwoken_ = 0;
  // One finisher: it takes outlines until none is left, and the next
  // outlines handed over wake another while it is busy.
  work_cv_.notify_one();
  items_cv_.notify_one();
}

void FinishPool::PassOnLoopLog() {
  WakeOthers();
  {
    std::unique_lock<std::mutex> lock(m_);
    room_cv_.wait(lock, [&] { return loop_bytes_queued_ < kLoopLogBytes || failure_; });
    if (!failure_) {
      loop_bytes_queued_ += loop_log_.Bytes();
      items_.push_back({nullptr, loop_log_.TakeRecords()});
    }
  }
  items_cv_.notify_one();
  ThrowFailure();
}

void FinishPool::PassOnLargeLoopLog() {
  if (!active_ || failed_) return;
  PassOnPrinted();
  ThrowFailure();
  if (loop_log_.Bytes() >= kPieceBytes) PassOnLoopLog();
}

void FinishPool::WaitUntilWritten() {
  if (!active_ || failed_) return;
  if (!loop_log_.Empty()) PassOnLoopLog();
  WakeOthers();
  {
    std::unique_lock<std::mutex> lock(m_);
    room_cv_.wait(lock, [&] { return (items_.empty() && !writing_) || failure_; });
  }
  ThrowFailure();
  PassOnPrinted();
  SwapCellBooks(writer_files_->book, files_.book);
  out_.Sink = direct_;
  GiveBackRecordsFile();
  active_ = false;
}

void WaitForFinishers(FinishHooks& h) {
  if (h.Finishers) h.Finishers->WaitUntilWritten();
}

}  // namespace kav
