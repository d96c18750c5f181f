#include "statements/complete_statement.h"

namespace kav {

void CompleteStatement(State&) {}

}  // namespace kav
