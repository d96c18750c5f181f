#include "lwm/polygon_record.h"

namespace kav {

void Strip(State&) {}
void WritePolygonHead(State&) {}
void WritePolygonBody(State& s) { s.iStu2 = 0; }

}  // namespace kav
