/*
 * Turns the bytes of a PNG file into RGBA pixels, with its own decompressor in place of zlib.
 * DecodePng walks the chunks, takes size and format from IHDR and joins the IDAT data, which
 * Inflater expands block by block into one string. It then undoes the row filters from top to
 * bottom, since a row can depend on the finished row above it. Whatever the checks reject ends in
 * a std::runtime_error thrown by Bad.
 */
#include "preview/png_image.h"

#include <array>
#include <cstdlib>
#include <stdexcept>

namespace kav::test {

namespace {

[[noreturn]] void Bad(const std::string& what) { throw std::runtime_error("PNG: " + what); }

// The inflate half of zlib: stored, fixed and dynamic Huffman blocks.
class Inflater {
 public:
  explicit Inflater(const std::string& data) : in_(data) {}

  // Skips the two-byte zlib header after checking that its low four bits name method 8, deflate.
  // An object serves one run only, because the output and the bit position are not reset.
  std::string Run() {
    if (in_.size() < 2 || (static_cast<unsigned char>(in_[0]) & 0x0f) != 8) Bad("not deflate data");
    pos_ = 2;
    bool last = false;
    while (!last) {
      last = Bits(1);
      const int type = Bits(2);
      if (type == 0) Stored();
      else if (type == 1) Fixed();
      else if (type == 2) Dynamic();
      else Bad("bad block type");
    }
    return out_;
  }

 private:
  struct Huffman {
    std::array<int, 16> count{};
    std::vector<int> symbol;
  };

  // The first bit taken becomes the lowest bit of the result. Bits(0) reads nothing and gives 0,
  // which Codes relies on for symbols without extra bits.
  int Bits(int n) {
    int v = 0;
    for (int i = 0; i < n; ++i) {
      if (pos_ >= in_.size()) Bad("data ends early");
      v |= ((static_cast<unsigned char>(in_[pos_]) >> bit_) & 1) << i;
      if (++bit_ == 8) {
        bit_ = 0;
        ++pos_;
      }
    }
    return v;
  }

  // Sorts the symbols by code length, then by number: lengths {2, 1, 0, 2} put 1, 0, 3 at the
  // front of symbol. count[0] is cleared because symbols of length 0 have no code and would shift
  // the offsets.
  static Huffman Build(const int* lengths, int n) {
    Huffman h;
    h.symbol.resize(n);
    for (int i = 0; i < n; ++i) ++h.count[lengths[i]];
    h.count[0] = 0;
    std::array<int, 16> offs{};
    for (int len = 1; len < 16; ++len) offs[len] = offs[len - 1] + h.count[len - 1];
    for (int i = 0; i < n; ++i)
      if (lengths[i]) h.symbol[offs[lengths[i]]++] = i;
    return h;
  }

  // Lengthens the code bit by bit; first is the lowest code of the current length and index is
  // that code's place in symbol. With lengths {2, 1, 0, 2}, the bits 1, 1 find nothing at length
  // 1; then code 3, first 2 and index 1 give symbol[2], which is 3.
  int Decode(const Huffman& h) {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len < 16; ++len) {
      code |= Bits(1);
      const int count = h.count[len];
      if (code - count < first) return h.symbol[index + (code - first)];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    Bad("bad Huffman code");
  }

  void Stored() {
    if (bit_ != 0) {  // a stored block starts on a byte boundary
      bit_ = 0;
      ++pos_;
    }
    if (pos_ + 4 > in_.size()) Bad("stored block ends early");
    const unsigned len = static_cast<unsigned char>(in_[pos_]) | static_cast<unsigned char>(in_[pos_ + 1]) << 8;
    pos_ += 4;
    if (pos_ + len > in_.size()) Bad("stored block ends early");
    out_.append(in_, pos_, len);
    pos_ += len;
  }

  void Codes(const Huffman& lit, const Huffman& dist) {
    static const int kLenBase[] = {3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
                                   35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
    static const int kLenExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
                                    3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
    static const int kDistBase[] = {1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129,
                                    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097,
                                    6145, 8193, 12289, 16385, 24577};
    static const int kDistExtra[] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                     6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
    for (;;) {
      int sym = Decode(lit);
      if (sym < 256) {
        out_ += static_cast<char>(sym);
      } else if (sym == 256) {
        return;
      } else {
        sym -= 257;
        if (sym >= 29) Bad("bad length code");
        const int len = kLenBase[sym] + Bits(kLenExtra[sym]);
        const int d = Decode(dist);
        if (d >= 30) Bad("bad distance code");
        const std::size_t back = kDistBase[d] + Bits(kDistExtra[d]);
        if (back > out_.size()) Bad("distance too far back");
        // Copies byte by byte because the source may overlap what is being written: after "ab",
        // distance 2 and length 5 append "ababa".
        for (int i = 0; i < len; ++i) out_ += out_[out_.size() - back];
      }
    }
  }

  void Fixed() {
    int lengths[288 + 30];
    for (int i = 0; i < 144; ++i) lengths[i] = 8;
    for (int i = 144; i < 256; ++i) lengths[i] = 9;
    for (int i = 256; i < 280; ++i) lengths[i] = 7;
    for (int i = 280; i < 288; ++i) lengths[i] = 8;
    for (int i = 0; i < 30; ++i) lengths[288 + i] = 5;
    Codes(Build(lengths, 288), Build(lengths + 288, 30));
  }

  void Dynamic() {
    static const int kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    // The three counts must be read in this order. The first two reach at most 288 and 32, which
    // together fill the 320 entries of lengths.
    const int nlen = Bits(5) + 257, ndist = Bits(5) + 1, ncode = Bits(4) + 4;
    int lengths[320] = {};
    for (int i = 0; i < ncode; ++i) lengths[kOrder[i]] = Bits(3);
    // Build keeps its own tables, so the loop below can overwrite lengths with the real code
    // lengths.
    const Huffman code = Build(lengths, 19);
    int i = 0;
    // Literal and distance lengths form one sequence, so a repeat may run across the border
    // between them.
    while (i < nlen + ndist) {
      int sym = Decode(code);
      if (sym < 16) {
        lengths[i++] = sym;
        continue;
      }
      int rep = 0, val = 0;
      if (sym == 16) {
        if (i == 0) Bad("repeat without a length");
        val = lengths[i - 1];
        rep = 3 + Bits(2);
      } else if (sym == 17) {
        rep = 3 + Bits(3);
      } else {
        rep = 11 + Bits(7);
      }
      if (i + rep > nlen + ndist) Bad("too many lengths");
      while (rep--) lengths[i++] = val;
    }
    Codes(Build(lengths, nlen), Build(lengths + nlen, ndist));
  }

  const std::string& in_;
  std::size_t pos_ = 0;
  int bit_ = 0;
  std::string out_;
};

std::uint32_t Be32(const std::string& s, std::size_t at) {
  return std::uint32_t(static_cast<unsigned char>(s[at])) << 24 |
         std::uint32_t(static_cast<unsigned char>(s[at + 1])) << 16 |
         std::uint32_t(static_cast<unsigned char>(s[at + 2])) << 8 |
         std::uint32_t(static_cast<unsigned char>(s[at + 3]));
}

// Picks the neighbour closest to a + b - c, with ties going to a, then b. For 10, 20, 12 the
// estimate is 18 and the distances are 8, 2 and 6, so b wins.
int Paeth(int a, int b, int c) {
  const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

}  // namespace

PngImage DecodePng(const std::string& bytes) {
  if (bytes.size() < 8 || bytes.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) Bad("no PNG signature");
  PngImage img;
  int channels = 0;
  std::string idat;
  for (std::size_t at = 8; at + 8 <= bytes.size();) {
    const std::uint32_t len = Be32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (at + 12 + len > bytes.size()) Bad("chunk ends early");
    const std::size_t data = at + 8;
    if (type == "IHDR") {
      img.width = static_cast<int>(Be32(bytes, data));
      img.height = static_cast<int>(Be32(bytes, data + 4));
      const int depth = static_cast<unsigned char>(bytes[data + 8]);
      const int colour = static_cast<unsigned char>(bytes[data + 9]);
      const int interlace = static_cast<unsigned char>(bytes[data + 12]);
      if (depth != 8 || (colour != 2 && colour != 6) || interlace != 0)
        Bad("only 8-bit RGB or RGBA without interlace");
      channels = colour == 6 ? 4 : 3;
    } else if (type == "IDAT") {
      // The IDAT chunks together hold one compressed stream, which may be split at any byte.
      idat.append(bytes, data, len);
    } else if (type == "IEND") {
      break;
    }
    at += 12 + len;
  }
  if (!channels) Bad("no IHDR chunk");
  const std::string raw = Inflater(idat).Run();
  // Each row has a filter byte ahead of its stride: 10 RGB pixels take 1 + 30 bytes.
  const std::size_t stride = std::size_t(img.width) * channels;
  if (raw.size() < (stride + 1) * img.height) Bad("too little image data");

  // prev starts as zeros because the filters count the row above the first one as zero.
  std::vector<std::uint8_t> prev(stride, 0), cur(stride);
  img.pixels.resize(std::size_t(img.width) * img.height);
  for (int y = 0; y < img.height; ++y) {
    const std::size_t row = y * (stride + 1);
    const int filter = static_cast<unsigned char>(raw[row]);
    for (std::size_t i = 0; i < stride; ++i) {
      const int x = static_cast<unsigned char>(raw[row + 1 + i]);
      // a, b and c are the same channel of the pixels to the left, above and above left, already
      // unfiltered.
      const int a = i >= std::size_t(channels) ? cur[i - channels] : 0;
      const int b = prev[i];
      const int c = i >= std::size_t(channels) ? prev[i - channels] : 0;
      int v = 0;
      switch (filter) {
        case 0: v = x; break;
        case 1: v = x + a; break;
        case 2: v = x + b; break;
        case 3: v = x + (a + b) / 2; break;
        case 4: v = x + Paeth(a, b, c); break;
        default: Bad("bad filter type");
      }
      // The cast keeps the sum modulo 256, as the filters require: 200 + 100 becomes 44.
      cur[i] = static_cast<std::uint8_t>(v);
    }
    for (int x = 0; x < img.width; ++x) {
      Pixel& p = img.pixels[std::size_t(y) * img.width + x];
      p.r = cur[x * channels];
      p.g = cur[x * channels + 1];
      p.b = cur[x * channels + 2];
      p.a = channels == 4 ? cur[x * channels + 3] : 255;
    }
    prev.swap(cur);
  }
  return img;
}

}  // namespace kav::test
