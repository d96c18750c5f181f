#include "assembly/sort.h"

namespace kav {

void SortCells(State&) {}
void SortArea(State&) {}

}  // namespace kav
