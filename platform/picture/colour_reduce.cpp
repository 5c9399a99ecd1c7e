// 24-bit pixels reduced to a map of at most 256 colours. A raster of 256
// colours or fewer keeps them exactly; a richer one is reduced by median
// cut over a histogram of 5 bits per component: the box of colours with
// the most pixels (that can still be split) is cut at the median pixel of
// its longest side until there are 256 boxes, and each box's colour is the
// mean of its pixels.
#include <algorithm>
#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "picture/picture.h"

namespace {

// The size of the colour map, and also the number of boxes at which median cut stops splitting.
constexpr int MAP_SIZE = 256;
// Keeping 5 of each component's 8 bits gives 32 levels per component. For example, 200 drops 3
// bits and becomes level 25.
constexpr int LEVEL_BITS = 5;
constexpr int LEVELS = 1 << LEVEL_BITS;
constexpr int DROPPED_BITS = 8 - LEVEL_BITS;

// Gives each 24-bit colour an exact key, red in the top byte. For example, (1, 2, 3) becomes
// 0x010203.
std::uint32_t packed(const unsigned char *p) {
  return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}

// Gives the histogram bin of a pixel as a 15-bit index, with red's level in the top 5 bits. For
// example, (200, 100, 50) gives levels 25, 12, 6, which is 25·1024 + 12·32 + 6 = 25990. bin_index
// uses the same layout, so the bins found here match the bins that for_each_bin visits.
int bin_of(const unsigned char *p) {
  return (p[0] >> DROPPED_BITS) << (2 * LEVEL_BITS) | (p[1] >> DROPPED_BITS) << LEVEL_BITS | p[2] >> DROPPED_BITS;
}

// Exactly, when the raster has few enough colours.
bool exact_map(const unsigned char *rgb, std::size_t pixels, unsigned char *indices, unsigned char *red,
               unsigned char *green, unsigned char *blue) {
  // Indices are handed out in the order colours first appear. When the 257th distinct colour
  // appears this returns false and leaves a partly written map and index array, which the caller
  // clears and overwrites.
  std::unordered_map<std::uint32_t, unsigned char> map;
  for (std::size_t i = 0; i < pixels; ++i) {
    const std::uint32_t colour = packed(rgb + 3 * i);
    auto found = map.find(colour);
    if (found == map.end()) {
      // The check comes before the insert, so indices stay within 0..255 and always fit an
      // unsigned char.
      if (map.size() == MAP_SIZE)
        return false;
      const auto index = static_cast<unsigned char>(map.size());
      found = map.emplace(colour, index).first;
      red[index] = rgb[3 * i];
      green[index] = rgb[3 * i + 1];
      blue[index] = rgb[3 * i + 2];
    }
    indices[i] = found->second;
  }
  return true;
}

// Sums keep the full 8-bit components rather than bin levels, so a box's mean colour is not
// rounded down to the 5-bit grid.
struct bin_s {
  std::uint64_t count = 0;
  std::array<std::uint64_t, 3> sum{};
};

// Holds inclusive ranges of bin levels for red, green and blue. The default box covers the whole
// cube, 0..31 on each side.
struct box_s {
  std::array<int, 3> low{0, 0, 0};
  std::array<int, 3> high{LEVELS - 1, LEVELS - 1, LEVELS - 1};
  std::uint64_t count = 0;
};

int bin_index(int r, int g, int b) { return r << (2 * LEVEL_BITS) | g << LEVEL_BITS | b; }

// The bounds are inclusive, so the loop visits (high−low+1) bins on each side, multiplied
// together.
template <typename Fn> void for_each_bin(const box_s &box, Fn fn) {
  for (int r = box.low[0]; r <= box.high[0]; ++r)
    for (int g = box.low[1]; g <= box.high[1]; ++g)
      for (int b = box.low[2]; b <= box.high[2]; ++b)
        fn(r, g, b, bin_index(r, g, b));
}

// Shrinks the box to the bins that hold pixels and counts them.
void fit(box_s &box, const std::vector<bin_s> &bins) {
  // low starts above the range and high below it, so the first occupied bin sets both. A box with
  // no pixels keeps its old bounds and gets a count of 0.
  std::array<int, 3> low{LEVELS, LEVELS, LEVELS}, high{-1, -1, -1};
  std::uint64_t count = 0;
  for_each_bin(box, [&](int r, int g, int b, int i) {
    if (bins[static_cast<std::size_t>(i)].count == 0)
      return;
    count += bins[static_cast<std::size_t>(i)].count;
    const std::array<int, 3> at{r, g, b};
    for (int k = 0; k < 3; ++k) {
      low[static_cast<std::size_t>(k)] = std::min(low[static_cast<std::size_t>(k)], at[static_cast<std::size_t>(k)]);
      high[static_cast<std::size_t>(k)] = std::max(high[static_cast<std::size_t>(k)], at[static_cast<std::size_t>(k)]);
    }
  });
  box.count = count;
  if (count > 0) {
    box.low = low;
    box.high = high;
  }
}

// The comparison is strict, so on a tie red wins over green and green over blue.
int longest_side(const box_s &box) {
  int side = 0;
  for (int k = 1; k < 3; ++k)
    if (box.high[static_cast<std::size_t>(k)] - box.low[static_cast<std::size_t>(k)] >
        box.high[static_cast<std::size_t>(side)] - box.low[static_cast<std::size_t>(side)])
      side = k;
  return side;
}

// A box of a single bin has low equal to high on all three sides and cannot be cut.
bool splittable(const box_s &box) { return box.low != box.high; }

// Cuts the box at the median pixel along its longest side.
box_s split(box_s &box, const std::vector<bin_s> &bins) {
  // Counts pixels per level along the chosen side. A splittable box has a positive extent on its
  // longest side, so the loop below runs at least once.
  const auto side = static_cast<std::size_t>(longest_side(box));
  std::vector<std::uint64_t> along(LEVELS, 0);
  for_each_bin(box, [&](int r, int g, int b, int i) {
    const std::array<int, 3> at{r, g, b};
    along[static_cast<std::size_t>(at[side])] += bins[static_cast<std::size_t>(i)].count;
  });
  std::uint64_t seen = 0;
  // The cut is the first level at which the running count reaches half the box. The loop stops
  // before high, so both halves keep levels that hold pixels. For example, with levels 3, 4, 5
  // holding 10, 1 and 10 pixels (21 in all), the cut lands at 4: the lower box holds 11 pixels and
  // the upper box holds 10.
  int cut = box.low[side];
  for (int v = box.low[side]; v < box.high[side]; ++v) {
    seen += along[static_cast<std::size_t>(v)];
    cut = v;
    if (2 * seen >= box.count)
      break;
  }
  // Copied before the lower half is trimmed, so the upper half starts with the original bounds.
  box_s upper = box;
  box.high[side] = cut;
  upper.low[side] = cut + 1;
  // Refitting tightens both halves to their occupied bins and sets their counts, which the next
  // choice of box relies on.
  fit(box, bins);
  fit(upper, bins);
  return upper;
}

void median_cut(const unsigned char *rgb, std::size_t pixels, unsigned char *indices, unsigned char *red,
                unsigned char *green, unsigned char *blue) {
  std::vector<bin_s> bins(static_cast<std::size_t>(LEVELS * LEVELS * LEVELS));
  for (std::size_t i = 0; i < pixels; ++i) {
    bin_s &bin = bins[static_cast<std::size_t>(bin_of(rgb + 3 * i))];
    ++bin.count;
    for (std::size_t k = 0; k < 3; ++k)
      bin.sum[k] += rgb[3 * i + k];
  }
  // The whole cube, shrunk to the colours that actually occur.
  std::vector<box_s> boxes(1);
  fit(boxes[0], bins);
  // Each round cuts the splittable box with the most pixels, and on a tie the earliest one. The
  // loop ends at 256 boxes or when every box is a single bin.
  while (boxes.size() < MAP_SIZE) {
    box_s *widest = nullptr;
    for (box_s &box : boxes)
      if (splittable(box) && (widest == nullptr || box.count > widest->count))
        widest = &box;
    if (widest == nullptr)
      break;
    // The split happens before push_back because push_back may reallocate `boxes` and invalidate
    // `widest`.
    box_s upper = split(*widest, bins);
    boxes.push_back(upper);
  }
  // Maps each bin in a box to that box's map index, so each pixel finds its colour through its
  // bin.
  std::vector<unsigned char> index_of_bin(bins.size(), 0);
  for (std::size_t n = 0; n < boxes.size(); ++n) {
    std::uint64_t count = 0;
    std::array<std::uint64_t, 3> sum{};
    for_each_bin(boxes[n], [&](int, int, int, int i) {
      const bin_s &bin = bins[static_cast<std::size_t>(i)];
      count += bin.count;
      for (std::size_t k = 0; k < 3; ++k)
        sum[k] += bin.sum[k];
      index_of_bin[static_cast<std::size_t>(i)] = static_cast<unsigned char>(n);
    });
    // An empty box gets a divisor of 1 and so the colour 0. Otherwise the mean is rounded: two
    // pixels whose red values are 10 and 11 give (21+1)/2 = 11.
    const std::uint64_t divisor = std::max<std::uint64_t>(count, 1);
    red[n] = static_cast<unsigned char>((sum[0] + divisor / 2) / divisor);
    green[n] = static_cast<unsigned char>((sum[1] + divisor / 2) / divisor);
    blue[n] = static_cast<unsigned char>((sum[2] + divisor / 2) / divisor);
  }
  for (std::size_t i = 0; i < pixels; ++i)
    indices[i] = index_of_bin[static_cast<std::size_t>(bin_of(rgb + 3 * i))];
}

} // namespace

int IMAGE_convert_24_to_8_bit(const unsigned char *rgb, int width, int height, unsigned char *indices,
                              unsigned char red[256], unsigned char green[256], unsigned char blue[256]) {
  if (rgb == nullptr || indices == nullptr || red == nullptr || green == nullptr || blue == nullptr ||
      width < 1 || height < 1)
    return 0;
  // Unused entries must read 0, so the map is cleared before either method fills it.
  std::fill(red, red + MAP_SIZE, 0);
  std::fill(green, green + MAP_SIZE, 0);
  std::fill(blue, blue + MAP_SIZE, 0);
  // The product is taken in size_t so that large rasters do not overflow int.
  const std::size_t pixels = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  if (!exact_map(rgb, pixels, indices, red, green, blue)) {
    // A failed exact_map may already have filled up to 256 entries, so the map is cleared again.
    std::fill(red, red + MAP_SIZE, 0);
    std::fill(green, green + MAP_SIZE, 0);
    std::fill(blue, blue + MAP_SIZE, 0);
    median_cut(rgb, pixels, indices, red, green, blue);
  }
  return 1;
}
