// A long outline traced beside the statement loop while the loop reads its
// vertices. With finishers at hand the loop leaves the points between an
// outline's vertices pending (clip_parts.h, TracePoints) for whoever
// finishes the outline; for an outline of thousands of vertices that is
// a good part of its finishing, which waits until the outline ends. Once
// an outline has many vertices pending, a thread of its own takes them
// over and traces them, and every vertex after them, in batches as the
// loop hands them on; when the outline ends, the loop takes the trace
// back, the same trace as tracing the pending vertices in turn gives.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "clip/clip_parts.h"
#include "lwm/thread_starts.h"

namespace kav {

class TraceBeside {
 public:
  // Outlines with fewer vertices pending than this stay with the loop:
  // their trace costs less than handing it on.
  static constexpr std::size_t kFewestPending = 2048;

  explicit TraceBeside(ThreadStarts& threads, std::size_t fewest_pending = kFewestPending);
  ~TraceBeside();
  TraceBeside(const TraceBeside&) = delete;
  TraceBeside& operator=(const TraceBeside&) = delete;

  // Whether the vertices of the loop's outline go to the thread.
  bool On() const { return on_; }
  // Hands the vertices pending in s over to the thread once there are
  // enough of them; from then on the outline's vertices go to Add. Stays
  // off when the thread cannot be started. Called for every vertex left
  // pending: the test is here, where it is inlined.
  void Consider(OutlineFinish& s) {
    if (!on_ && s.traced.PendingLon.size() >= fewest_pending_) TakeOver(s);
  }
  // A vertex of the outline, after those handed on before.
  void Add(double lon, double lat) {
    batch_lon_.push_back(lon);
    batch_lat_.push_back(lat);
    if (batch_lon_.size() >= kBatch) Publish();
  }
  // Waits until every vertex handed on is traced and gives the trace back
  // to s, as tracing them in s would have left it; a failure of the
  // tracing is thrown here. Nothing to do when off.
  void End(OutlineFinish& s);
  // The input has ended: the thread quits once it has traced the outline
  // it has, rather than wait for another.
  void EndOfInput();

 private:
  static constexpr std::size_t kBatch = 512;
  struct Batch {
    std::vector<double> lon, lat;
  };

  void TakeOver(OutlineFinish& s);
  void Publish();
  void Work();
  // Takes the batches ready, waiting for one, the end of the outline or
  // the stop; false on the stop.
  bool TakeReady(std::deque<Batch>& ready, bool& closed);
  void Stop();

  // What the loop works with, what the thread traces in and what they
  // share lie in cache lines of their own: the thread writes its state for
  // every point, the loop its batch for every vertex.
  static constexpr std::size_t kCacheLine = 64;

  ThreadStarts& threads_;
  std::size_t fewest_pending_;
  std::thread thread_;
  bool started_ = false;
  alignas(kCacheLine) bool on_ = false;
  std::vector<double> batch_lon_, batch_lat_;

  // Used by the thread alone while an outline is on.
  alignas(kCacheLine) OutlineFinish work_;

  alignas(kCacheLine) std::mutex m_;
  std::condition_variable cv_;       // the thread waits for batches
  std::condition_variable done_cv_;  // the loop waits for the trace
  std::deque<Batch> ready_;
  std::vector<Batch> spare_;
  std::atomic<std::size_t> ready_count_ = 0;
  bool outline_ = false;  // an outline was handed on and not yet traced whole
  bool closed_ = false;   // its last vertex is handed on
  bool quit_ = false;     // the thread quits once idle
  bool stopping_ = false;
  bool sleeping_ = false;           // the thread waits on cv_
  std::atomic<bool> done_ = false;  // the outline is traced whole
  std::exception_ptr error_;
};

}  // namespace kav
