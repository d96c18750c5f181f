// Outlines finished beside the statement loop. Completing the remainder of
// a wide outline takes most of a conversion, and each outline's completion
// depends only on the outline itself: threads of their own finish outlines
// on copies of the state while the loop reads on. Every finisher writes
// into a record log (lwm/record_log.h), and so does the loop while
// outlines before it are still being finished; the logs are done in the
// order of the input, so the files, the cell list and every message are
// those of finishing each outline in turn.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "driver/state.h"
#include "lwm/record_log.h"

namespace kav {

class FinishPool {
 public:
  // Finishes outlines of s on threads of their own (at least one), each
  // with finish (CompleteOutline; tests put others in its place).
  using Finish = std::function<void(State&, int)>;
  FinishPool(State& s, int threads, Finish finish = {});
  ~FinishPool();
  FinishPool(const FinishPool&) = delete;
  FinishPool& operator=(const FinishPool&) = delete;

  // Takes over the finishing of the outline in s, as FinishOutline(s,
  // kind_sel) would finish it, and leaves both lists of s empty; false
  // when the outline is cheap enough to finish in the loop.
  bool Take(State& s, int kind_sel);
  // Writes what is finished at the front, without waiting; waits only
  // when the loop's own log has grown too large. Called between statements.
  void Relieve();
  // Writes everything, waiting for the finishers; s.Log is then clear.
  void Settle();
  // After a failure of the loop: writes what came before it, in order, or
  // throws the failure of an outline before it, which then comes first.
  void SettleAfterFailure();

  // How many finishing threads a run uses on this machine.
  static int ThreadsHere();

 private:
  struct Job;
  struct Item {
    Job* job = nullptr;  // else the loop's log
    RecordLog log;
  };

  void Work();
  // Writes the front item, or what of it is finished; true when it is
  // done with. Waits for its finisher when wait is set.
  bool WriteFront(bool wait);
  void Write(const RecordLog& log);
  // Nothing is waiting any more: the loop's log is written and the loop
  // writes directly again.
  void Drained();
  void Publish(Job& job);
  Job& FreeJob();

  State& s_;
  Finish finish_;
  RecordLog loop_log_;
  bool loop_log_full_ = false;
  std::deque<Item> items_;
  int jobs_in_flight_ = 0;
  int max_in_flight_;
  // A failure was raised: nothing more is written.
  bool failed_ = false;

  std::mutex m_;
  std::condition_variable work_cv_;
  std::deque<Job*> pending_;
  std::atomic<bool> stopping_ = false;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::vector<Job*> free_;
  std::vector<std::thread> threads_;
};

// Writes everything the finishers of s have finished, waiting for them.
void SettleFinishers(State& s);

}  // namespace kav
