/*
 * Builds the one shared 256-entry palette and turns pictures into indices into it. BuildPalette
 * pins the fixed table colours and the key entry, sorts every pixel of every picture into buckets
 * of 5 bits a channel, and splits those buckets by median cut into one colour per remaining entry.
 * It then runs four rounds that give each bucket to its nearest entry and move each adaptive entry
 * to the mean of what it gathered. NearestIndex never returns SkinKeyIndex, so Quantize, which
 * caches one search per distinct rounded colour, never writes the key.
 */
#include "tools/mixart/palette_art.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace {

constexpr int kFixed = kColorCount; // the table colours at 0..15

// A bucket of the colour histogram: colours rounded to 5 bits a channel,
// with the exact mean of the pixels that fell in.
struct Bucket {
    double sum[3] = {0, 0, 0};
    double count = 0;
    double Mean(int channel) const { return sum[channel] / count; }
};

int Clamp8(double v)
{
    return std::clamp(static_cast<int>(std::lround(v)), 0, 255);
}

std::vector<Bucket> Histogram(const std::vector<const Canvas*>& pictures)
{
    std::vector<Bucket> buckets(32 * 32 * 32);
    for (const Canvas* picture : pictures)
        for (int y = 0; y < picture->Height(); ++y)
            for (int x = 0; x < picture->Width(); ++x) {
                const Rgb& c = picture->At(x, y);
                const int r = Clamp8(c.r), g = Clamp8(c.g), b = Clamp8(c.b);
                // Each channel keeps its top 5 bits. For example, r=200, g=100, b=8 gives 25<<10 |
                // 12<<5 | 1 = 25985.
                Bucket& k = buckets[static_cast<std::size_t>((r >> 3) << 10 | (g >> 3) << 5 | (b >> 3))];
                k.sum[0] += r;
                k.sum[1] += g;
                k.sum[2] += b;
                k.count += 1;
            }
    // Only non-empty buckets are kept, so Mean never divides by a zero count later.
    std::vector<Bucket> used;
    for (const Bucket& k : buckets)
        if (k.count > 0) used.push_back(k);
    return used;
}

// Splits the buckets into `count` boxes by median cut (the box with the
// widest weighted spread first) and answers each box's mean colour.
std::vector<Rgb> MedianCut(std::vector<Bucket> buckets, std::size_t count)
{
    struct Box {
        std::vector<Bucket> members;
        int channel = 0;
        double score = 0;
    };
    auto measure = [](Box& box) {
        double weight = 0, best = -1;
        for (const Bucket& k : box.members)
            weight += k.count;
        for (int ch = 0; ch < 3; ++ch) {
            double lo = 255, hi = 0;
            for (const Bucket& k : box.members) {
                lo = std::min(lo, k.Mean(ch));
                hi = std::max(hi, k.Mean(ch));
            }
            if (hi - lo > best) {
                best = hi - lo;
                box.channel = ch;
            }
        }
        // A box with one bucket scores -1 and is never split. Otherwise the spread is scaled by
        // the square root of its pixel count, so a heavily used box can outrank a sparse box with
        // a wider spread.
        box.score = box.members.size() < 2 ? -1 : best * std::sqrt(weight);
    };
    std::vector<Box> boxes(1);
    boxes[0].members = std::move(buckets);
    measure(boxes[0]);
    while (boxes.size() < count) {
        auto widest = std::max_element(boxes.begin(), boxes.end(),
                                       [](const Box& a, const Box& b) { return a.score < b.score; });
        // The loop stops once every box holds a single bucket, so MedianCut can return fewer than
        // `count` colours.
        if (widest->score < 0) break;
        Box& box = *widest;
        const int ch = box.channel;
        std::sort(box.members.begin(), box.members.end(),
                  [ch](const Bucket& a, const Bucket& b) { return a.Mean(ch) < b.Mean(ch); });
        double total = 0, half = 0;
        for (const Bucket& k : box.members)
            total += k.count;
        // The cut falls where the running pixel count first reaches half. Starting at 1 and
        // stopping before the last member leaves both halves non-empty. For example, counts
        // 5,1,1,3 (total 10) stop at cut=1, so one bucket stays and three move to the upper box.
        std::size_t cut = 1;
        for (; cut + 1 < box.members.size(); ++cut) {
            half += box.members[cut - 1].count;
            if (2 * half >= total) break;
        }
        Box upper;
        upper.members.assign(box.members.begin() + static_cast<long>(cut), box.members.end());
        box.members.resize(cut);
        measure(box);
        measure(upper);
        boxes.push_back(std::move(upper));
    }
    std::vector<Rgb> means;
    for (const Box& box : boxes) {
        double s[3] = {0, 0, 0}, w = 0;
        for (const Bucket& k : box.members) {
            for (int ch = 0; ch < 3; ++ch)
                s[ch] += k.sum[ch];
            w += k.count;
        }
        means.push_back({s[0] / w, s[1] / w, s[2] / w});
    }
    return means;
}

double Distance(const Rgb& a, const Rgb& b)
{
    // Weighted toward the eye's sensitivity: green most, blue least.
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    // The squared distance is left without a root because it is only compared.
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// The usable entries in index order: every entry but the key.
std::vector<int> Usable()
{
    std::vector<int> out;
    for (int i = 0; i < 256; ++i)
        if (i != SkinKeyIndex) out.push_back(i);
    return out;
}

} // namespace

BYTE NearestIndex(const ArtPalette& palette, Rgb colour)
{
    // Built once and reused by every call.
    static const std::vector<int> usable = Usable();
    int best = 0;
    double bestDistance = 1e30;
    for (int i : usable) {
        const double d = Distance(palette.colours[static_cast<std::size_t>(i)], colour);
        // The strict comparison keeps the lowest index on a tie.
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return static_cast<BYTE>(best);
}

ArtPalette BuildPalette(const std::vector<const Canvas*>& pictures)
{
    ArtPalette palette;
    for (int i = 0; i < kFixed; ++i)
        palette.colours[static_cast<std::size_t>(i)] = FromLayout(kColorTable[i]);
    palette.colours[SkinKeyIndex] = kKeyColour;
    const std::vector<Bucket> buckets = Histogram(pictures);
    std::vector<int> adaptive;
    for (int i = kFixed; i < 256; ++i)
        if (i != SkinKeyIndex) adaptive.push_back(i);
    std::vector<Rgb> means = MedianCut(buckets, adaptive.size());
    for (std::size_t k = 0; k < adaptive.size(); ++k)
        palette.colours[static_cast<std::size_t>(adaptive[k])] = k < means.size() ? means[k] : Rgb{};
    // Refine: move each adaptive entry to the mean of the buckets nearest to it.
    for (int round = 0; round < 4; ++round) {
        std::array<Bucket, 256> gathered{};
        // Buckets may settle on a fixed table entry. They are counted there, but only adaptive
        // entries are moved below, so the table colours keep their values.
        for (const Bucket& k : buckets) {
            const Rgb mean{k.Mean(0), k.Mean(1), k.Mean(2)};
            Bucket& g = gathered[NearestIndex(palette, mean)];
            for (int ch = 0; ch < 3; ++ch)
                g.sum[ch] += k.sum[ch];
            g.count += k.count;
        }
        for (int i : adaptive)
            if (gathered[static_cast<std::size_t>(i)].count > 0) {
                const Bucket& g = gathered[static_cast<std::size_t>(i)];
                palette.colours[static_cast<std::size_t>(i)] = {g.Mean(0), g.Mean(1), g.Mean(2)};
            }
    }
    // Rounds every entry to whole values in 0..255, matching the rounded colours Quantize searches
    // with.
    for (Rgb& c : palette.colours)
        c = {double(Clamp8(c.r)), double(Clamp8(c.g)), double(Clamp8(c.b))};
    return palette;
}

std::vector<BYTE> Quantize(const Canvas& picture, const ArtPalette& palette)
{
    std::unordered_map<std::uint32_t, BYTE> cache;
    std::vector<BYTE> out(static_cast<std::size_t>(picture.Width()) * picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const Rgb& c = picture.At(x, y);
            // The key packs the rounded channels into 24 bits. The nearest entry is searched for
            // that rounded colour, so pixels that round alike share one search.
            const std::uint32_t key = std::uint32_t(Clamp8(c.r)) << 16 | std::uint32_t(Clamp8(c.g)) << 8 |
                                      std::uint32_t(Clamp8(c.b));
            auto found = cache.find(key);
            if (found == cache.end())
                found =
                    cache
                        .emplace(key, NearestIndex(palette, Rgb{double(key >> 16), double((key >> 8) & 255),
                                                                double(key & 255)}))
                        .first;
            // Rows are stored top first, Width() indices per row.
            out[static_cast<std::size_t>(y) * picture.Width() + x] = found->second;
        }
    return out;
}
