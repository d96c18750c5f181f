#include "assembly/cell_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "assembly/assemble.h"
#include "assembly/background_write.h"
#include "assembly/cell_sections.h"
#include "assembly/split_cell.h"
#include "lwm/temp_index.h"
#include "lwm/cells.h"
#include "platform/work_files.h"

namespace kav {

namespace {

// Cells of at most this many bytes are written into TEMP$2.TMP and
// TEMP$3.TMP by the thread that has them: waking a writing thread and
// waiting for it costs both threads about as much CPU as writing a few
// hundred kilobytes, and the writes of the cells of usual sceneries (a
// few hundred kilobytes at most) then take no longer than handing them on.
constexpr std::size_t kWrittenHereBytes = std::size_t{1} << 20;
// Cells gathered but not yet written into the output, at most: one being
// gathered, one being indexed, the two the caller holds, and room between.
constexpr std::size_t kCellsAhead = 6;

// The noted draw lines within the ranges, by their offset in the text the
// ranges make one after the other.
void TakeNotedDraws(const std::vector<TempIndex::Draw>* draws, const std::vector<ByteRange>& ranges,
                    SplitCell& cell) {
  cell.draws.clear();
  cell.noted = draws != nullptr;
  if (!draws) return;
  std::size_t at = 0;
  for (const ByteRange& r : ranges) {
    auto d = std::lower_bound(
        draws->begin(), draws->end(), r.from,
        [](const TempIndex::Draw& draw, std::uint64_t from) { return draw.At() < from; });
    for (; d != draws->end() && d->At() < r.to; ++d)
      cell.draws.push_back({at + static_cast<std::size_t>(d->At() - r.from), d->Column(), d->Row()});
    at += static_cast<std::size_t>(r.to - r.from);
  }
}

// The cells in order, gathered by a thread of their own: the lines of each
// out of TEMP.TMP (kRecordsFile), written into TEMP$2.TMP and indexed while
// the caller splits those before. A cell of up to kWrittenHereBytes is
// written and then indexed by the gathering thread itself: its text is
// then in that thread's cache and no thread is woken for it; or, when the
// caller already waits for it, by the caller, so that the gathering goes
// on. A larger one another thread writes into TEMP$2.TMP while one more
// thread indexes it.
// A cell is handed on once the cell before it is in TEMP$2.TMP, so a cell
// the caller has taken the next one after is free. The text of a cell has
// room for what its indexing appends, so that the bytes being written
// never move.
class Gatherer {
 public:
  struct Gathered {
    SplitCell* cell;
    // Its indexing failed; thrown when the cell's turn comes, as when it
    // is indexed after TEMP$2.TMP is written whole.
    std::exception_ptr index_error;
  };

  // Gathers when its thread can be started (Gathering); the cells are then
  // indexed as above, or all by the caller when the indexing thread
  // cannot be started.
  // draws: the draw lines noted as TEMP.TMP was written, or null.
  Gatherer(RecordFiles& s, const BlockIndex& index, const std::vector<TempIndex::Draw>* draws)
      : s_(s), index_(index), draws_(draws) {
    for (std::size_t k = 0; k < kCellsAhead; ++k) free_.push_back(&cells_[k]);
    if (s_.threads.Start(thread_, [this] { Run(); })) {
      const bool indexer = s_.threads.Start(indexer_, [this] { IndexCells(); });
      std::lock_guard<std::mutex> lock(m_);
      indexer_started_ = indexer;
    }
  }
  ~Gatherer() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    free_cv_.notify_all();
    gathered_cv_.notify_all();
    if (thread_.joinable()) thread_.join();
    if (indexer_.joinable()) indexer_.join();
  }

  bool Gathering() const { return thread_.joinable(); }

  // The next cell, in order; throws the failure of TEMP$2.TMP before it.
  Gathered Next() {
    if (!indexer_.joinable()) return IndexNext();
    Pending p;
    {
      std::unique_lock<std::mutex> lock(m_);
      caller_waits_ = true;
      caller_cv_.wait(lock,
                      [&] { return handed_.cell || !ready_.empty() || (failure_ && !Indexing()); });
      caller_waits_ = false;
      // A cell handed to the caller comes before those made ready after it.
      if (!handed_.cell) {
        if (ready_.empty()) std::rethrow_exception(failure_);
        const Gathered g = ready_.front();
        ready_.pop_front();
        return g;
      }
      p = handed_;
      handed_ = {};
    }
    return {p.cell, Index(*p.cell, p.blocks)};
  }
  // A cell from Next is done with.
  void Release(SplitCell& cell) {
    bool freed = false;
    {
      std::lock_guard<std::mutex> lock(m_);
      freed = Free(&cell);
    }
    if (freed) free_cv_.notify_one();
  }
  // Waits for the end of TEMP$2.TMP; throws its failure.
  void Finish() {
    std::unique_lock<std::mutex> lock(m_);
    caller_cv_.wait(lock, [&] { return done_ || failure_; });
    if (failure_) std::rethrow_exception(failure_);
  }
  // After a failure of the caller, whose cells are all released: the cells
  // are no longer handed on, TEMP$2.TMP is finished, and its failure, if
  // any, returned.
  std::exception_ptr Abandon() {
    std::unique_lock<std::mutex> lock(m_);
    abandoned_ = true;
    for (const Gathered& g : ready_) Free(g.cell);
    ready_.clear();
    for (const Pending& p : gathered_) Free(p.cell);
    gathered_.clear();
    if (handed_.cell) Free(handed_.cell);
    handed_ = {};
    free_cv_.notify_one();
    caller_cv_.wait(lock, [&] { return done_ || failure_; });
    return failure_;
  }

 private:
  // A cell is free again once it is written into TEMP$2.TMP (under m_);
  // true when it is free now, false when the gathering frees it after
  // the write.
  bool Free(SplitCell* cell) {
    if (cell == in_write_) {
      kept_ = cell;
      return false;
    }
    free_.push_back(cell);
    return true;
  }

  // Next without the indexing thread: the caller indexes each cell as the
  // indexing thread would have.
  Gathered IndexNext() {
    Pending p;
    {
      std::unique_lock<std::mutex> lock(m_);
      gathered_cv_.wait(lock, [&] { return !gathered_.empty() || failure_; });
      if (gathered_.empty()) std::rethrow_exception(failure_);
      p = gathered_.front();
      gathered_.pop_front();
    }
    return {p.cell, Index(*p.cell, p.blocks)};
  }

  // Indexes a gathered cell. A failure of the indexing is the cell's own,
  // returned to be thrown when its turn comes.
  static std::exception_ptr Index(SplitCell& cell, std::size_t blocks) {
    try {
      IndexHeldCell(cell, blocks);
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }

  // Gathered cells not yet ready (under m_).
  bool Indexing() const { return !gathered_.empty() || indexing_; }

  // Indexes the gathered cells in order and hands them on.
  void IndexCells() {
    for (;;) {
      Pending p;
      {
        std::unique_lock<std::mutex> lock(m_);
        gathered_cv_.wait(lock, [&] { return stop_ || !gathered_.empty(); });
        if (stop_) return;
        p = gathered_.front();
        gathered_.pop_front();
        indexing_ = true;
      }
      const std::exception_ptr index_error = Index(*p.cell, p.blocks);
      bool freed = false;
      {
        std::lock_guard<std::mutex> lock(m_);
        indexing_ = false;
        if (abandoned_)
          freed = Free(p.cell);
        else
          ready_.push_back({p.cell, index_error});
      }
      // The caller waits for this cell, or, after a failure of the
      // gathering, for the indexing to end.
      caller_cv_.notify_one();
      if (freed) free_cv_.notify_one();
    }
  }

  void Run() {
    try {
      // Made before the writer, so that they outlive its last write also
      // when the gathering stops early or fails.
      const std::string first = std::string(kSectionsFirstLine) + "\r\n";
      const std::string between = "\r\n" + std::string(kSectionsCellStart) + "\r\n";
      BackgroundWrite second(s_.threads, kSecondTemp, BackgroundWrite::Mode::kAppend);
      second.WriteHere(s_.files.Lend(kGatheredSectionsFile), first);
      std::vector<ByteRange> ranges;
      // A cell made ready here wakes the caller only once there is a
      // second one behind it, or before this thread may wait: the caller
      // waking for two cells at a time wakes half as often.
      bool unnoticed = false;
      bool written_there = false;  // the last cell went to the writing thread
      const auto notice = [&] {
        if (unnoticed) caller_cv_.notify_one();
        unnoticed = false;
      };
      for (int j = 1; j <= s_.book.CellCount; ++j) {
        SplitCell* cell = nullptr;
        {
          std::unique_lock<std::mutex> lock(m_);
          if (free_.empty()) notice();
          free_cv_.wait(lock, [&] { return !free_.empty() || stop_; });
          if (stop_) return;
          cell = free_.back();
          free_.pop_back();
        }
        const std::size_t blocks = Gather(j, ranges, *cell);
        // Waits for the writes before it, which have the file till then.
        if (written_there) notice();
        second.Wait();
        const bool small = cell->text.size() <= kWrittenHereBytes;
        written_there = !small;
        if (small)
          second.WriteHere(s_.files.Lend(kGatheredSectionsFile), cell->text, between);
        else
          second.Write(s_.files.Lend(kGatheredSectionsFile), cell->text, between);
        bool abandoned = false;
        bool index_here = false;
        {
          std::lock_guard<std::mutex> lock(m_);
          if (kept_) free_.push_back(kept_);
          kept_ = nullptr;
          in_write_ = small ? nullptr : cell;
          abandoned = abandoned_;
          // Indexed here only when no cell before it is still to be
          // indexed, which keeps the cells in order; and all by the caller
          // without the indexing thread.
          const bool in_order = small && !abandoned && !Indexing() && indexer_started_;
          // The caller waiting for it indexes it itself: this thread
          // goes on with the next cell.
          const bool hand_on = in_order && caller_waits_ && ready_.empty() && !handed_.cell;
          index_here = in_order && !hand_on;
          if (hand_on) {
            handed_ = {cell, blocks};
            caller_cv_.notify_one();
          } else if (!abandoned && !index_here) {
            gathered_.push_back({cell, blocks});
          }
        }
        if (index_here) {
          const std::exception_ptr index_error = Index(*cell, blocks);
          {
            std::lock_guard<std::mutex> lock(m_);
            abandoned = abandoned_;
            if (!abandoned) {
              ready_.push_back({cell, index_error});
              unnoticed = true;
              if (ready_.size() >= 2) notice();
            }
          }
        } else if (!abandoned) {
          // The indexing thread, or the caller indexing in its place.
          gathered_cv_.notify_one();
        }
        if (abandoned) {
          second.Wait();
          std::lock_guard<std::mutex> lock(m_);
          in_write_ = nullptr;
          free_.push_back(cell);
        }
      }
      notice();
      second.Wait();
      s_.files.Close(kRecordsFile);
      s_.files.Close(kGatheredSectionsFile);
      std::lock_guard<std::mutex> lock(m_);
      done_ = true;
    } catch (...) {
      std::lock_guard<std::mutex> lock(m_);
      failure_ = std::current_exception();
    }
    // The end of TEMP$2.TMP is waited for by the caller, and a failure also
    // by the caller indexing in place of the thread.
    caller_cv_.notify_all();
    gathered_cv_.notify_all();
  }

  // Cell j's lines as TEMP$2.TMP holds them: its block lines, then its
  // datamark, rule and Cellv EQU lines; followed there by an empty line
  // and the next cell start. Returns the bytes of its block lines.
  std::size_t Gather(int j, std::vector<ByteRange>& ranges, SplitCell& cell) {
    std::string& text = cell.text;
    text.clear();
    CellBlockRanges(index_, PairKey(s_.book.CellX[j], s_.book.CellY[j]), ranges);
    const std::string closing[3] = {DatamarkLine(j), s_.tpl.TplRule,
                                    CellEquLine(s_.book.CellX[j], s_.book.CellY[j])};
    std::size_t bytes = 0;
    for (const ByteRange& r : ranges) bytes += static_cast<std::size_t>(r.to - r.from);
    for (const std::string& line : closing) bytes += line.size() + 2;
    // The indexing appends the Cellv EQU line once more and an empty line.
    text.reserve(bytes + closing[2].size() + 4);
    for (const ByteRange& r : ranges) s_.files.ReadRange(kRecordsFile, r.from, r.to, text);
    TakeNotedDraws(draws_, ranges, cell);
    const std::size_t blocks = text.size();
    for (const std::string& line : closing) {
      text.append(line);
      text.append("\r\n");
    }
    return blocks;
  }

  RecordFiles& s_;
  const BlockIndex& index_;
  const std::vector<TempIndex::Draw>* draws_;
  SplitCell cells_[kCellsAhead];
  std::mutex m_;
  // A notify wakes only whom it concerns: the gathering waits for a free
  // cell, the indexing (or the caller in its place) for a gathered one,
  // the caller for a ready cell or the end of TEMP$2.TMP.
  std::condition_variable free_cv_;
  std::condition_variable gathered_cv_;
  std::condition_variable caller_cv_;
  std::vector<SplitCell*> free_;
  // Gathered and in TEMP$2.TMP or on the way there, not yet indexed; what
  // the indexing appends lies behind the bytes being written.
  struct Pending {
    SplitCell* cell = nullptr;
    std::size_t blocks = 0;  // the bytes of its block lines
  };
  std::deque<Pending> gathered_;
  // The caller waits for a cell; one handed to it to index itself.
  bool caller_waits_ = false;
  Pending handed_;
  bool indexing_ = false;
  std::deque<Gathered> ready_;
  // The cell whose write into TEMP$2.TMP may still go on, and a cell done
  // with while it did.
  SplitCell* in_write_ = nullptr;
  SplitCell* kept_ = nullptr;
  bool stop_ = false;
  bool abandoned_ = false;
  // indexer_ runs; what the gathering reads, not indexer_, which the
  // caller may still be setting.
  bool indexer_started_ = false;
  bool done_ = false;
  std::exception_ptr failure_;
  std::thread thread_;
  std::thread indexer_;
};

// Whether every cell's lines in TEMP$2.TMP, up to its Cellv EQU line, are
// small enough to be held.
bool EveryCellHeld(RecordFiles& s, const BlockIndex& index) {
  std::vector<ByteRange> ranges;
  const std::uint64_t closing = s.tpl.TplRule.size() + 2;
  for (int j = 1; j <= s.book.CellCount; ++j) {
    CellBlockRanges(index, PairKey(s.book.CellX[j], s.book.CellY[j]), ranges);
    std::uint64_t bytes = closing + DatamarkLine(j).size() + 2 +
                          CellEquLine(s.book.CellX[j], s.book.CellY[j]).size() + 2;
    for (const ByteRange& r : ranges) bytes += r.to - r.from;
    if (bytes > kHeldCellBytes) return false;
  }
  return true;
}

}  // namespace

bool AssembleHeldCells(RecordFiles& s, AssemblyLists& a) {
  if (s.book.CellCount <= 0 || !s.book.TempMarks || !s.book.TempMarks->regular) return false;
  std::uint64_t size = 0;
  if (!s.files.SizeOf(kFirstTemp, &size) || !s.book.TempMarks->Describes(size)) return false;
  BlockIndex& index = s.book.TempMarks->blocks;
  index.End(size);
  if (!SectionLinesHold(s) || !EveryCellHeld(s, index)) return false;

  s.files.OpenRead(kRecordsFile, kFirstTemp);
  {
    // The cells outlive the writing of their texts.
    Gatherer cells(s, index, s.book.TempMarks->draws_noted ? &s.book.TempMarks->draws : nullptr);
    if (!cells.Gathering()) {
      // Without a thread to gather, the cells go through TEMP$2.TMP in turn.
      s.files.Close(kRecordsFile);
      return false;
    }
    BackgroundWrite third(s.threads, kThirdTemp);
    SplitCell* held[2] = {nullptr, nullptr};  // the last cell and this one
    try {
      for (int j = 1; j <= s.book.CellCount; ++j) {
        const Gatherer::Gathered g = cells.Next();
        held[1] = g.cell;
        if (g.index_error) std::rethrow_exception(g.index_error);
        // TEMP$3.TMP keeps the section of the last cell only, and a held
        // cell's section is never read back: the sections before the last
        // one would be written only to be emptied again.
        if (j == s.book.CellCount) {
          if (g.cell->text.size() <= kWrittenHereBytes)
            third.WriteHere(s.files.Lend(kSplitCellFile), g.cell->text);
          else
            third.Write(s.files.Lend(kSplitCellFile), g.cell->text);
        }
        if (held[0]) cells.Release(*held[0]);
        held[0] = g.cell;
        held[1] = nullptr;
        TakeCellAreas(a, *g.cell);
        WriteSplitCell(s.files, a, *g.cell);
      }
      third.Wait();
      cells.Finish();
    } catch (...) {
      // The failure that comes first when TEMP$2.TMP is written whole
      // before the cells are split, and the last cell's TEMP$3.TMP before
      // its records go into the output, is the one reported.
      std::exception_ptr failure = std::current_exception();
      try {
        third.Wait();
      } catch (...) {
        failure = std::current_exception();
      }
      for (SplitCell* cell : held)
        if (cell) cells.Release(*cell);
      if (std::exception_ptr second = cells.Abandon()) failure = second;
      std::rethrow_exception(failure);
    }
  }
  s.files.Close(kSplitCellFile);
  // What the writing of the sections leaves.
  s.book.TplDatamark = DatamarkLine(s.book.CellCount);
  s.book.TplCellEqu = CellEquLine(s.book.CellX[s.book.CellCount], s.book.CellY[s.book.CellCount]);
  s.book.TempMarks.reset();
  return true;
}

}  // namespace kav
