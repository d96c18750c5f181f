// Outlines finished beside the statement loop. Cutting a wide outline into
// its parts and writing their records takes most of a conversion, and each
// outline's records depend only on the outline itself: threads of their
// own finish outlines on copies of their parts while the loop reads on.
// Every finisher writes into a record log (lwm/record_log.h), and so does
// the loop; one more thread does the logs in the order of the input, so the
// files, the cell list and every message are those of finishing each
// outline in turn.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "clip/clip_parts.h"
#include "lwm/lwm_parts.h"
#include "lwm/record_log.h"
#include "platform/files.h"
#include "platform/queued_console.h"

namespace kav {

class FinishPool {
 public:
  // Finishes the outlines of a statement loop, which writes its records
  // into files through out, on threads of their own (at least one, fewer
  // when no more can be started, started through files.threads), each
  // with finish (CompleteOutline when empty; tests put others in its
  // place). From the first outline handed over until WaitUntilWritten the
  // loop writes through a log, and the cell book (lwm/cell_book.h) and
  // TEMP.TMP, lent to it (platform/files.h), belong to the writing thread,
  // which prints through a queue the loop passes on to its console. A
  // finisher gets an OutlineFinish of its own: it writes only into its log,
  // after tracing the points the loop left pending (clip/area_clip.h).
  // The records of an outline are written in bands of about band_lines
  // lines of TEMP.TMP on as many threads again (clip/outline_bands.h), by
  // its finisher, or by the loop for the last outline of the input when no
  // outline before it went to the threads.
  using Finish = std::function<void(OutlineFinish&, int)>;
  static constexpr std::size_t kBandLines = 16384;
  FinishPool(RecordFiles& files, RecordOutput& out, int threads, Finish finish = {},
             std::size_t band_lines = kBandLines);
  ~FinishPool();
  FinishPool(const FinishPool&) = delete;
  FinishPool& operator=(const FinishPool&) = delete;

  // Takes over the finishing of the outline in s, as FinishOutline(s,
  // kind_sel) would finish it, and leaves the trace of s empty; false
  // when the outline stays in one area, cheap enough to finish in the loop,
  // and always when none of the threads could be started. The last
  // outline of the input, when none went to the threads, the loop
  // finishes in bands: it has nothing else to do, and the finishers are
  // never started.
  bool Take(OutlineClip& s, int kind_sel);
  // The input has ended: the next outline is the last.
  void EndOfInput() { at_end_ = true; }
  // Called between statements: hands the loop's log on once it is large.
  void PassOnLargeLoopLog();
  // Writes everything, waiting for the finishers and the writing; the loop
  // then writes directly and holds the cell book again. A
  // failure of an outline or of the writing is thrown here, or by Take or
  // PassOnLargeLoopLog, once it is known. After a failure of the loop this
  // writes what came before it, in order, or throws the failure of an
  // outline before it, which then comes first.
  void WaitUntilWritten();

  // How many finishing threads a run uses on this machine.
  static int ThreadsHere();

 private:
  struct Job;
  struct Item {
    Job* job = nullptr;  // else a piece of the loop's log
    RecordLog log;
  };

  // Finishes the outline in s in the loop, its bands on threads of their own.
  void FinishInBands(OutlineClip& s, int kind_sel);
  void StartThreads();
  // Stops and joins every thread started.
  void StopThreads();
  void Begin();
  // A finisher: its large outlines' bands on band_threads threads.
  void Work(int band_threads);
  void WriteItems();
  void WriteJob(Job& job);
  // Hands what the job's finisher has written on as a piece; a band's log
  // after it.
  void Publish(Job& job);
  void PublishBand(Job& job, RecordLog& log);
  // Waits while the job has too many pieces not yet written.
  void PushPiece(Job& job, RecordLog piece);
  Job& FreeJob();
  // Hands the loop's log to the writing thread, waiting while too much of
  // it is still unwritten.
  void PassOnLoopLog();
  // Wakes the finishers and the writing thread for the outlines handed
  // over since they were last woken.
  void WakeOthers();
  // Throws a failure the writing thread has met, after what it printed
  // before it.
  void ThrowFailure();
  // Prints on the loop's console what the writing thread printed.
  void PassOnPrinted();
  // TEMP.TMP goes back to the loop's table, with what the writing thread
  // wrote, once that thread is done.
  void GiveBackRecordsFile();

  // What the loop writes with, and the sink it writes through when it does
  // not write into its log.
  RecordFiles& files_;
  RecordOutput& out_;
  RecordSink* direct_ = nullptr;
  // What the writing thread writes with while active: TEMP.TMP, lent to
  // it, a console whose text the loop prints, the templates and the cell
  // book.
  LentFile records_file_;
  QueuedConsole writer_console_;
  std::optional<RecordFiles> writer_files_;
  std::optional<DirectSink> writer_sink_;
  Finish finish_;
  bool started_ = false;  // the threads were started, as many as could be
  bool active_ = false;
  bool failed_ = false;  // the loop has met a failure: nothing more is handed on
  bool at_end_ = false;  // the input has ended
  RecordLog loop_log_;
  int threads_;
  int max_in_flight_;
  std::size_t band_lines_;
  int unwoken_ = 0;  // outlines handed over since the last wake

  std::mutex m_;
  std::condition_variable work_cv_;   // finishers wait for outlines
  std::condition_variable items_cv_;  // the writing thread waits for items
  std::condition_variable room_cv_;   // the loop waits for room, or the end of writing
  std::deque<Job*> pending_;
  std::deque<Item> items_;
  bool writing_ = false;
  std::size_t loop_bytes_queued_ = 0;
  int jobs_in_flight_ = 0;
  // While the loop waits for a batch of room, the jobs in flight it waits
  // to come down to; the writing wakes it only then.
  int room_wanted_ = kAnyRoom;
  static constexpr int kAnyRoom = std::numeric_limits<int>::max();
  std::exception_ptr failure_;
  std::atomic<bool> has_failure_ = false;  // failure_ is set
  std::atomic<bool> stopping_ = false;
  std::vector<std::unique_ptr<Job>> jobs_;
  std::vector<Job*> free_;
  std::vector<std::thread> finishers_;
  std::thread writer_;
};

// Writes everything the finishers of the run have finished, waiting for
// them.
void WaitForFinishers(FinishHooks& h);

}  // namespace kav
