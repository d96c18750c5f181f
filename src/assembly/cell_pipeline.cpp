#include "assembly/cell_pipeline.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "assembly/assemble.h"
#include "assembly/background_write.h"
#include "assembly/cell_sections.h"
#include "assembly/split_cell.h"
#include "lwm/temp_index.h"
#include "lwm/cells.h"
#include "platform/system.h"
#include "platform/work_files.h"

namespace kav {

namespace {

// A last cell of at most this many bytes is written into TEMP$3.TMP by the
// caller itself: waking a writing thread and waiting for it costs both
// threads about as much CPU as writing a few hundred kilobytes.
constexpr std::size_t kWrittenHereBytes = std::size_t{1} << 20;
// Cells gathered but not yet written into the output, at most: one being
// gathered, one being written and indexed, the two the caller holds, and
// room between for the stages to even out cells of different sizes.
constexpr std::size_t kCellsAhead = 12;
// The gathering waits while the cells it has gathered and the caller has
// not done with hold this many bytes: the memory of many large cells at
// once is not worth what it saves.
constexpr std::size_t kAheadBytes = std::size_t{8} << 20;
// A free cell's text keeps no more room than this for the next cell.
constexpr std::size_t kKeptRoom = std::size_t{1} << 20;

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

// The cells in order, in three stages that run side by side: a thread of
// their own gathers the lines of each out of TEMP.TMP (kRecordsFile); a
// second thread writes each gathered cell into TEMP$2.TMP and then indexes
// it; the caller splits the indexed cells into the output. Reading,
// writing and splitting each move about the same bytes, so each stage
// takes about a third of the work. Without the second thread (on two
// cores, or when it cannot be started) the gathering thread writes and
// indexes each cell right after gathering it.
// A cell is ready for the caller only once it is in TEMP$2.TMP, so a cell
// the caller has done with is free. The text of a cell has room for what
// its indexing appends.
class Gatherer {
 public:
  struct Gathered {
    SplitCell* cell;
    // Its indexing failed; thrown when the cell's turn comes, as when it
    // is indexed after TEMP$2.TMP is written whole.
    std::exception_ptr index_error;
  };

  // Gathers when its thread can be started (Gathering).
  // draws: the draw lines noted as TEMP.TMP was written, or null.
  Gatherer(RecordFiles& s, const BlockIndex& index, const std::vector<TempIndex::Draw>* draws)
      : s_(s),
        index_(index),
        draws_(draws),
        second_(s.threads, kSecondTemp, BackgroundWrite::Mode::kAppend) {
    for (std::size_t k = 0; k < kCellsAhead; ++k) free_.push_back(&cells_[k]);
    // On two cores the caller and the gathering have one each, and a third
    // thread would only take turns with them.
    if (s_.threads.Start(gatherer_, [this] { GatherCells(); })) {
      const bool writer = UsableCores() > 2 && s_.threads.Start(writer_, [this] { WriteCells(); });
      {
        std::lock_guard<std::mutex> lock(m_);
        gatherer_writes_ = !writer;
        decided_ = true;
      }
      free_cv_.notify_all();
    }
  }
  ~Gatherer() {
    {
      std::lock_guard<std::mutex> lock(m_);
      stop_ = true;
    }
    free_cv_.notify_all();
    gathered_cv_.notify_all();
    if (gatherer_.joinable()) gatherer_.join();
    if (writer_.joinable()) writer_.join();
  }

  bool Gathering() const { return gatherer_.joinable(); }

  // The next cell, in order; throws the failure of TEMP$2.TMP before it.
  Gathered Next() {
    std::unique_lock<std::mutex> lock(m_);
    caller_cv_.wait(lock, [&] { return !ready_.empty() || written_all_; });
    if (ready_.empty()) ThrowFailure();
    const Gathered g = ready_.front();
    ready_.pop_front();
    return g;
  }
  // A cell from Next is done with.
  void Release(SplitCell& cell) {
    if (cell.text.capacity() > kKeptRoom) std::string().swap(cell.text);
    {
      std::lock_guard<std::mutex> lock(m_);
      Free(cell);
    }
    free_cv_.notify_one();
  }
  // Waits for the end of TEMP$2.TMP; throws its failure.
  void Finish() {
    std::unique_lock<std::mutex> lock(m_);
    caller_cv_.wait(lock, [&] { return written_all_; });
    if (failure_) std::rethrow_exception(failure_);
  }
  // After a failure of the caller, whose cells are all released: the cells
  // are no longer indexed, TEMP$2.TMP is finished, and its failure, if
  // any, returned.
  std::exception_ptr Abandon() {
    {
      std::lock_guard<std::mutex> lock(m_);
      abandoned_ = true;
      for (const Gathered& g : ready_) Free(*g.cell);
      ready_.clear();
    }
    free_cv_.notify_one();
    std::unique_lock<std::mutex> lock(m_);
    caller_cv_.wait(lock, [&] { return written_all_; });
    return failure_;
  }

 private:
  struct Pending {
    SplitCell* cell = nullptr;
    std::size_t blocks = 0;  // the bytes of its block lines
  };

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

  // Makes a cell free again (under m_).
  void Free(SplitCell& cell) {
    const std::size_t k = static_cast<std::size_t>(&cell - cells_);
    ahead_bytes_ -= ahead_[k];
    ahead_[k] = 0;
    free_.push_back(&cell);
  }

  // Throws the failure that ended the cells before their last one (under m_).
  [[noreturn]] void ThrowFailure() const {
    if (failure_) std::rethrow_exception(failure_);
    throw std::logic_error("the cells of TEMP$2.TMP ended before their last one");
  }

  // Notes a failure; the first one stays.
  void Fail(std::exception_ptr e) {
    {
      std::lock_guard<std::mutex> lock(m_);
      if (!failure_) failure_ = std::move(e);
    }
    free_cv_.notify_all();
  }

  // The second stage for the next gathered cell: writes it into TEMP$2.TMP
  // and, unless the caller has failed, indexes it and makes it ready; else
  // it is freed. False, with TEMP$2.TMP finished, once no cell is left or a
  // failure ends it.
  bool WriteNext() {
    Pending p;
    bool abandoned = false;
    {
      std::unique_lock<std::mutex> lock(m_);
      gathered_cv_.wait(lock, [&] { return stop_ || !gathered_.empty() || gathered_all_; });
      if (stop_) return false;
      if (gathered_.empty()) {
        lock.unlock();
        EndSecond();
        return false;
      }
      p = gathered_.front();
      gathered_.pop_front();
      abandoned = abandoned_;
    }
    try {
      if (!first_written_) {
        second_.WriteHere(s_.files.Lend(kGatheredSectionsFile), kFirst);
        first_written_ = true;
      }
      second_.WriteHere(s_.files.Lend(kGatheredSectionsFile), p.cell->text, kBetween);
    } catch (...) {
      Fail(std::current_exception());
      Release(*p.cell);
      EndSecond();
      return false;
    }
    if (abandoned) {
      Release(*p.cell);
      return true;
    }
    const Gathered g{p.cell, Index(*p.cell, p.blocks)};
    bool freed = false;
    {
      std::lock_guard<std::mutex> lock(m_);
      if (abandoned_)
        freed = true;
      else
        ready_.push_back(g);
    }
    if (freed)
      Release(*p.cell);
    else
      caller_cv_.notify_one();
    return true;
  }

  // TEMP$2.TMP is done with: closed once every cell is in it, and the
  // caller told; once.
  void EndSecond() {
    if (second_ended_) return;
    second_ended_ = true;
    try {
      second_.Wait();
      bool whole = false;
      {
        std::lock_guard<std::mutex> lock(m_);
        whole = gathered_all_ && !failure_ && first_written_;
      }
      if (whole) s_.files.Close(kGatheredSectionsFile);
    } catch (...) {
      Fail(std::current_exception());
    }
    {
      std::lock_guard<std::mutex> lock(m_);
      written_all_ = true;
    }
    caller_cv_.notify_all();
  }

  // The second thread: writes and indexes the gathered cells in order.
  void WriteCells() {
    while (WriteNext()) {
    }
  }

  // The first thread: gathers the cells in order into the free cells.
  void GatherCells() {
    bool writes = false;
    {
      std::unique_lock<std::mutex> lock(m_);
      free_cv_.wait(lock, [&] { return decided_ || stop_; });
      writes = gatherer_writes_;
    }
    try {
      std::vector<ByteRange> ranges;
      // TEMP.TMP is closed, and its unread chunks checked, only once every
      // cell is out of it.
      bool all = true;
      for (int j = 1; j <= s_.book.CellCount; ++j) {
        SplitCell* cell = nullptr;
        {
          std::unique_lock<std::mutex> lock(m_);
          free_cv_.wait(lock, [&] {
            return (!free_.empty() && ahead_bytes_ < kAheadBytes) || stop_ || failure_;
          });
          if (stop_ || failure_) {
            all = false;
            break;
          }
          cell = free_.back();
          free_.pop_back();
        }
        const std::size_t blocks = Gather(j, ranges, *cell);
        {
          std::lock_guard<std::mutex> lock(m_);
          ahead_[static_cast<std::size_t>(cell - cells_)] = cell->text.size();
          ahead_bytes_ += cell->text.size();
          gathered_.push_back({cell, blocks});
        }
        if (!writes) {
          gathered_cv_.notify_one();
        } else if (!WriteNext()) {
          all = false;
          break;
        }
      }
      if (all) s_.files.Close(kRecordsFile);
    } catch (...) {
      Fail(std::current_exception());
    }
    {
      std::lock_guard<std::mutex> lock(m_);
      gathered_all_ = true;
    }
    gathered_cv_.notify_all();
    if (writes) WriteCells();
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
  const std::string kFirst = std::string(kSectionsFirstLine) + "\r\n";
  const std::string kBetween = "\r\n" + std::string(kSectionsCellStart) + "\r\n";
  // TEMP$2.TMP, written by the second stage alone.
  BackgroundWrite second_;
  bool first_written_ = false;
  bool second_ended_ = false;
  SplitCell cells_[kCellsAhead];
  std::mutex m_;
  // The bytes of each cell gathered and not yet released, and their sum.
  std::size_t ahead_[kCellsAhead] = {};
  std::size_t ahead_bytes_ = 0;
  // A notify wakes only whom it concerns: the gathering waits for a free
  // cell, the second stage for a gathered one, the caller for a ready cell
  // or the end of TEMP$2.TMP.
  std::condition_variable free_cv_;
  std::condition_variable gathered_cv_;
  std::condition_variable caller_cv_;
  std::vector<SplitCell*> free_;
  std::deque<Pending> gathered_;
  std::deque<Gathered> ready_;
  bool stop_ = false;
  bool abandoned_ = false;
  // Whether the writing thread was started, and so who runs the second stage.
  bool decided_ = false;
  bool gatherer_writes_ = false;
  bool gathered_all_ = false;  // the gathering has ended, with every cell or a failure
  bool written_all_ = false;   // TEMP$2.TMP has ended, whole or with a failure
  std::exception_ptr failure_;
  std::thread gatherer_;
  std::thread writer_;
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
