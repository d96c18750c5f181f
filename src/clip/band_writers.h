// Bands of one outline's records (clip/outline_bands.h) written on threads
// of their own, each into a record log, while the calling thread does the
// logs in band order: what reaches the files is what writing the bands in
// turn gives, and only a bounded number of logs is held at once, whatever
// the outline's size.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "lwm/record_log.h"
#include "lwm/thread_starts.h"

namespace kav {

class BandWriters {
 public:
  // Writes bands on up to threads threads, started through starts (fewer
  // when no more can be started; with none the caller writes every band
  // itself). At most ahead bands (at least one per thread) are written and
  // not yet done.
  BandWriters(ThreadStarts& starts, int threads, int ahead);
  ~BandWriters();
  BandWriters(const BandWriters&) = delete;
  BandWriters& operator=(const BandWriters&) = delete;

  // Writes bands 0 .. count - 1 with write, each into an empty log of its
  // own, and hands each log to done in band order, on the calling thread;
  // done may take the records out of it.
  // A band whose write throws has what it wrote before the failure done,
  // then its failure is thrown here; no band after it is done. A failure
  // of done is thrown as it is. Either way every thread has stopped.
  using Write = std::function<void(std::size_t band, RecordLog& log)>;
  using Done = std::function<void(RecordLog& log)>;
  void Run(std::size_t count, const Write& write, const Done& done);
  // The most threads beside the caller.
  int Threads() const { return threads_; }

 private:
  struct Slot {
    RecordLog log;
    bool written = false;
    std::exception_ptr error;
  };
  void Work();
  // Writes band into its slot; the caller has claimed it.
  void WriteBand(std::size_t band);
  void Stop();

  ThreadStarts& starts_;
  int threads_;
  std::vector<Slot> slots_;  // band b goes into slots_[b % slots_.size()]
  std::vector<std::thread> workers_;

  std::mutex m_;
  std::condition_variable work_cv_;     // workers wait for a band to claim
  std::condition_variable written_cv_;  // the caller waits for the next band
  const Write* write_ = nullptr;
  std::size_t count_ = 0;
  std::size_t next_ = 0;  // the next band to claim
  std::size_t done_ = 0;  // bands done so far
  bool stopping_ = false;
};

}  // namespace kav
