#include "clip/trace_beside.h"

#include <chrono>
#include <utility>

#include "clip/area_clip.h"
#include "platform/system.h"

namespace kav {

namespace {

// How long a side waits for the other by looking again and again before it
// sleeps: batches come every few microseconds while the loop reads an
// outline, and the rest of a trace takes about as long, where sleeping
// and being woken would cost more than the wait.
constexpr std::chrono::microseconds kLookFor{100};

template <typename Ready>
void LookBriefly(const Ready& ready) {
  const auto until = std::chrono::steady_clock::now() + kLookFor;
  while (!ready() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

}  // namespace

TraceBeside::TraceBeside(ThreadStarts& threads, std::size_t fewest_pending)
    : threads_(threads), fewest_pending_(fewest_pending) {}

TraceBeside::~TraceBeside() { Stop(); }

void TraceBeside::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  cv_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void TraceBeside::TakeOver(OutlineFinish& s) {
  if (!started_) {
    // Started once, for the first long outline: a run of short ones never
    // needs it.
    started_ = true;
    // The loop goes on at once: the thread must not wait for its core.
    if (threads_.Start(thread_, [this] { Work(); })) SendToAnotherCore(thread_);
  }
  if (!thread_.joinable()) return;

  // The thread traces in a state of its own, as s would: from the place of
  // the record area and the trace so far.
  work_.place = s.place;
  work_.clip = s.clip;
  work_.record = s.record;
  work_.traced.TraceX.clear();
  work_.traced.TraceY.clear();
  work_.traced.TraceLimited.clear();
  work_.traced.TraceX.swap(s.traced.TraceX);
  work_.traced.TraceY.swap(s.traced.TraceY);
  work_.traced.TraceLimited.swap(s.traced.TraceLimited);
  work_.traced.PendingFromLon = s.traced.PendingFromLon;
  work_.traced.PendingFromLat = s.traced.PendingFromLat;
  work_.traced.PendingGridDiv = s.traced.PendingGridDiv;
  work_.traced.TracePending = s.traced.TracePending;
  Batch first;
  first.lon.swap(s.traced.PendingLon);
  first.lat.swap(s.traced.PendingLat);
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    outline_ = true;
    done_.store(false, std::memory_order_relaxed);
    ready_.push_back(std::move(first));
    ready_count_.store(ready_.size(), std::memory_order_release);
    wake = sleeping_;
  }
  if (wake) cv_.notify_one();
  batch_lon_.reserve(kBatch);
  batch_lat_.reserve(kBatch);
  on_ = true;
}

void TraceBeside::Publish() {
  Batch batch;
  batch.lon.swap(batch_lon_);
  batch.lat.swap(batch_lat_);
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    ready_.push_back(std::move(batch));
    ready_count_.store(ready_.size(), std::memory_order_release);
    if (!spare_.empty()) {
      batch_lon_.swap(spare_.back().lon);
      batch_lat_.swap(spare_.back().lat);
      spare_.pop_back();
    }
    wake = sleeping_;
  }
  if (wake) cv_.notify_one();
  batch_lon_.reserve(kBatch);
  batch_lat_.reserve(kBatch);
}

void TraceBeside::End(OutlineFinish& s) {
  if (!on_) return;
  on_ = false;
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    closed_ = true;
    Batch last;
    last.lon.swap(batch_lon_);
    last.lat.swap(batch_lat_);
    ready_.push_back(std::move(last));
    ready_count_.store(ready_.size(), std::memory_order_release);
    wake = sleeping_;
  }
  if (wake) cv_.notify_one();
  LookBriefly([this] { return done_.load(std::memory_order_acquire); });
  std::exception_ptr error;
  {
    std::unique_lock<std::mutex> lock(m_);
    done_cv_.wait(lock, [this] { return done_.load(std::memory_order_relaxed); });
    error = std::exchange(error_, nullptr);
  }
  if (error) std::rethrow_exception(error);
  s.traced.TraceX.swap(work_.traced.TraceX);
  s.traced.TraceY.swap(work_.traced.TraceY);
  s.traced.TraceLimited.swap(work_.traced.TraceLimited);
  if (work_.clip.TraceLeft) s.clip.TraceLeft = 1;
  s.record.iStu2 = work_.record.iStu2;
  s.place.XCellP = work_.place.XCellP;
  s.place.YCellP = work_.place.YCellP;
}

void TraceBeside::EndOfInput() {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(m_);
    quit_ = true;
    wake = sleeping_;
  }
  if (wake) cv_.notify_one();
}

bool TraceBeside::TakeReady(std::deque<Batch>& ready, bool& closed) {
  // Within an outline the next batch is due soon.
  if (!ready.empty() && !closed)
    LookBriefly([this] { return ready_count_.load(std::memory_order_acquire) > 0; });
  std::unique_lock<std::mutex> lock(m_);
  for (Batch& batch : ready) spare_.push_back(std::move(batch));
  ready.clear();
  sleeping_ = true;
  cv_.wait(lock, [this] { return stopping_ || !ready_.empty() || (quit_ && !outline_); });
  sleeping_ = false;
  if (stopping_ || ready_.empty()) return false;
  ready.swap(ready_);
  ready_count_.store(0, std::memory_order_relaxed);
  closed = closed_;
  closed_ = false;
  return true;
}

void TraceBeside::Work() {
  RunOnAnyCore();
  std::deque<Batch> ready;
  bool closed = true;
  std::exception_ptr error;
  while (TakeReady(ready, closed)) {
    for (Batch& batch : ready) {
      if (error || batch.lon.empty()) continue;
      // Each batch is traced from the last vertex of the one before.
      const double last_lon = batch.lon.back(), last_lat = batch.lat.back();
      work_.traced.PendingLon.swap(batch.lon);
      work_.traced.PendingLat.swap(batch.lat);
      try {
        TracePendingVertices(work_);
      } catch (...) {
        error = std::current_exception();
      }
      work_.traced.PendingFromLon = last_lon;
      work_.traced.PendingFromLat = last_lat;
      work_.traced.PendingLon.swap(batch.lon);
      work_.traced.PendingLat.swap(batch.lat);
      batch.lon.clear();
      batch.lat.clear();
    }
    if (!closed) continue;
    {
      std::lock_guard<std::mutex> lock(m_);
      error_ = std::exchange(error, nullptr);
      outline_ = false;
      done_.store(true, std::memory_order_release);
    }
    done_cv_.notify_one();
  }
}

}  // namespace kav
