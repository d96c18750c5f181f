/*
 * Spreads the writing of numbered bands over worker threads and the caller, while the caller alone
 * passes on the logs, in band order. Run resets the shared counters, starts threads and walks the
 * bands; Work claims bands from the same counter next_ under m_. The slots form a ring, and done_
 * limits how far claims run ahead.
 */
#include "clip/band_writers.h"

#include <algorithm>

namespace kav {

BandWriters::BandWriters(ThreadStarts& starts, int threads, int ahead)
    : starts_(starts),
      threads_(std::max(threads, 0)),
      slots_(static_cast<std::size_t>(std::max({ahead, threads_, 1}))) {}

BandWriters::~BandWriters() { Stop(); }

void BandWriters::Stop() {
  {
    std::lock_guard<std::mutex> lock(m_);
    stopping_ = true;
  }
  work_cv_.notify_all();
  for (std::thread& t : workers_) t.join();
  workers_.clear();
}

void BandWriters::WriteBand(std::size_t band) {
  Slot& slot = slots_[band % slots_.size()];
  std::exception_ptr error;
  try {
    (*write_)(band, slot.log);
  } catch (...) {
    // An exception leaving a thread's function would end the program, so it is kept for Run to
    // rethrow on the calling thread.
    error = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> lock(m_);
    slot.error = error;
    slot.written = true;
  }
  written_cv_.notify_one();
}

void BandWriters::Work() {
  for (;;) {
    std::size_t band = 0;
    {
      std::unique_lock<std::mutex> lock(m_);
      // A band is claimed once its slot has been done with.
      work_cv_.wait(lock, [&] {
        // With 4 slots and done_ at 2, bands up to 5 may be claimed; band 6 would reuse slot 2,
        // which band 2 still holds.
        return stopping_ || (next_ < count_ && next_ < done_ + slots_.size());
      });
      if (stopping_) return;
      band = next_++;
    }
    WriteBand(band);
  }
}

void BandWriters::Run(std::size_t count, const Write& write, const Done& done) {
  {
    std::lock_guard<std::mutex> lock(m_);
    write_ = &write;
    count_ = count;
    next_ = done_ = 0;
    stopping_ = false;
    for (Slot& slot : slots_) {
      slot.log.Clear();
      slot.written = false;
      slot.error = nullptr;
    }
  }
  // One band needs no thread; the threads start once there is more.
  const int wanted = static_cast<int>(std::min<std::size_t>(
      static_cast<std::size_t>(threads_), count > 1 ? count - 1 : 0));
  for (int k = static_cast<int>(workers_.size()); k < wanted; ++k) {
    if (!starts_.Start(workers_.emplace_back(), [this] { Work(); })) {
      workers_.pop_back();
      break;
    }
  }
  // Joins the workers on every way out, exceptions included, because write_ points at an argument
  // of Run.
  struct StopAtEnd {
    BandWriters& w;
    ~StopAtEnd() { w.Stop(); }
  } stop_at_end{*this};
  if (!workers_.empty()) work_cv_.notify_all();

  for (std::size_t band = 0; band < count; ++band) {
    Slot& slot = slots_[band % slots_.size()];
    bool mine = false;
    {
      std::unique_lock<std::mutex> lock(m_);
      // The band no thread has claimed yet is written here.
      if (next_ == band) {
        ++next_;
        mine = true;
      }
    }
    if (mine) WriteBand(band);
    {
      std::unique_lock<std::mutex> lock(m_);
      written_cv_.wait(lock, [&] { return slot.written; });
    }
    done(slot.log);
    if (slot.error) std::rethrow_exception(slot.error);
    // The slot must be emptied before done_ grows, since that lets band + slots_.size() be claimed
    // into it.
    slot.log.Clear();
    {
      std::lock_guard<std::mutex> lock(m_);
      slot.written = false;
      ++done_;
    }
    // One more band may be claimed.
    work_cv_.notify_one();
  }
}

}  // namespace kav
