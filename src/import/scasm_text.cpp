#include "import/scasm_text.h"

#include <cstdlib>

namespace kav::import {

namespace {

constexpr const char* kLineEnd = "\r\n";

// Bytes that would end or break a comment line become blanks.
std::string OneLine(const std::string& text) {
  std::string line;
  for (char c : text) line += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? ' ' : c;
  return line;
}

}  // namespace

std::string MetresText(std::int64_t centimetres) {
  const std::int64_t whole = std::llabs(centimetres) / 100, cents = std::llabs(centimetres) % 100;
  std::string text = centimetres < 0 ? "-" : "";
  text += std::to_string(whole);
  text += '.';
  text += static_cast<char>('0' + cents / 10);
  text += static_cast<char>('0' + cents % 10);
  return text;
}

void WriteFileHead(std::ostream& out, const std::string& source_name) {
  // The opening comment stays clear of the words the tool reads kinds
  // from; a kind comment stands before every ring anyway.
  out << "; SCASM outlines made by kavelor-import from " << OneLine(source_name) << kLineEnd
      << "; every ring: a comment naming it, its kind, a reference point at its centre," << kLineEnd
      << "; and its vertices in metres east and north of that point" << kLineEnd;
}

void WriteRing(std::ostream& out, const RingHead& head, const PlacedRing& ring) {
  out << kLineEnd << "; " << OneLine(head.label) << kLineEnd
      << (head.land ? "; poly land" : "; poly water") << kLineEnd
      << "RefPoint( rel :import 1.0 " << ring.lat_token << ' ' << ring.lon_token << " e= "
      << head.altitude << " )" << kLineEnd << "Points( 1" << kLineEnd;
  for (const Offset& p : ring.points)
    out << "  " << MetresText(p.east) << " 0 " << MetresText(p.north) << kLineEnd;
  out << ')' << kLineEnd;
}

}  // namespace kav::import
