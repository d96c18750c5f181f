// A guard for the remainder loop: stops a loop that makes no progress, or
// that takes more passes than any outline needs.
#pragma once

#include <memory>
#include <vector>

#include "driver/state.h"

namespace kav {

// What a remainder pass depends on besides the remainder itself: the area
// it is traced in, and the excursion fields that the steps read before they
// set them.
struct PassFields {
  float area_x = 0, area_y = 0, cell_x = 0, cell_y = 0;
  int outside = 0, corner_set = 0;
  float out_x = 0, out_y = 0, corner_x = 0, corner_y = 0;
  // TurnSum and what is still to be added to it: the first turn_terms
  // terms of turn_pending, the last of them turn_last segments long.
  double turn = 0;
  std::shared_ptr<const PendingTurns> turn_pending;
  std::size_t turn_terms = 0, turn_last = 0;

  void TakeFields(const State& s);
  // Equal in every field but the turn, which costs more to compare.
  bool SameFields(const PassFields& o) const;
  // The same turn, worked out.
  bool SameTurn(const PassFields& o) const;
};

class RemainderGuard {
 public:
  // Passes allowed per point of the remainder the loop starts with, and at
  // least. Every pass completes the piece of one area at least, and a traced
  // outline has points at every eighth of an area, so a real remainder needs
  // far fewer passes than it has points.
  static constexpr long kPassesPerPoint = 64;
  static constexpr long kPassesAtLeast = 4096;

  explicit RemainderGuard(const State& s);
  // Called before each pass with the state the pass starts from; returns
  // why the loop must stop, or nullptr to go on.
  const char* BeforePass(const State& s);

 private:
  // Everything a pass depends on: the remainder, the area it is traced in,
  // and the excursion fields that the steps read before they set them. A
  // pass that starts where the pass before it started would repeat it, and
  // so on forever.
  struct PassStart : PassFields {
    std::vector<float> rest_x, rest_y;
    void Take(const State& s);
    // Equal in every value, the turn worked out when all else is equal.
    bool Same(const PassStart& o) const;
  };

  long max_passes_;
  long passes_ = 0;
  PassStart last_, now_;
};

}  // namespace kav
