// The band factorisation on several threads, bit for bit the single-thread
// kernel and the straightforward loops.
//
// Row i's running sums, column by column, are independent of each other:
// S(i, c) needs only the earlier rows' values in column c and, as
// multipliers, in column i. So the columns are dealt out: absolute columns
// in blocks of one vector, block b to thread b mod threads, for the whole
// run. Each thread forms every U(i, c) of its own columns with exactly the
// operations of the single-thread kernel in the same order (the earlier rows
// nearest first, each product and difference rounded to double), so every
// value comes out the same to the last bit. It keeps a packed copy of its own
// columns of the band window, so its sums run over contiguous vectors and
// its share of the window stays in its own core's cache.
//
// Rows advance in step. Every sum of row i starts with the term of row
// i - 1 and takes its multipliers U(i - k, i) from column i, so a thread
// starts row i once the owner of column i has stored U(i - 1, i); it scales
// its sums once the owner of column i has accepted the pivot of row i and
// stored 1 / U(i, i). A thread waits only for these values, spinning briefly
// and then blocking on the futex behind std::atomic::wait.
//
// So that nobody waits long for them, the owners of columns i and i + 1
// take the lead of row i first: their vectors nearest the diagonal, whose
// chain of subtractions (the pivot's is the longest of the row) sets the
// pace. A thread holds the lead for the five rows that reach one of its
// blocks; it runs those leads one after the other and leaves the rest of
// their rows for after the last of them.
//
// Threads share no cache line they write. Each keeps its rows in its own
// packed copy; the multipliers of column c go, in one run, into a buffer
// for that column that its owner fills from its copy once they are final
// (all but U(c - 1, c), which follows with the lead of row c - 1); and a
// row goes into the band some rows later, all of it by one thread
// (writeLag). Every value read from another thread is published with
// release and acquired before use.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/large_blocks.h"
#include "solver/band_kernels.h"
#include "solver/lanes.h"

namespace slab::kernels {
namespace {

// About 20 microseconds of spinning before a waiting thread blocks: longer
// than a row's hand-over takes, far shorter than a time slice.
constexpr int kSpins = 4000;
// The vectors of the lead of a row: the one that holds the pivot and the
// next (column i + 1 may be there). More vectors beside the pivot's chain
// would use the time it waits on each subtraction, but each earlier row
// they read is a slot further in memory, and the chain then waits on that
// (measured: two vectors 0.9 of the time of four on eight threads).
constexpr int kLeadVectors = 2;

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Rows whose rest a thread that holds the lead may leave for later.
constexpr int kDeferredRows = 4;

// The vectors summed at a time: two-wide vectors (any processor) and
// four-wide ones (AVX2).
constexpr int kPortableVectors = 8;
constexpr int kAvx2Vectors = 12;

// Rows between progress reports: the console line counts hundreds.
constexpr int kProgressRows = 100;

struct PackedRows;
struct CopiesBlock;

// What the threads of one factorisation share.
struct Pipeline {
  double* band = nullptr;
  int n = 0, bw = 0, firstRow = 0, lastRow = 0, threads = 0;

  // 0 until every thread exists, then 1 (go) or 2 (give up, nothing done).
  alignas(64) std::atomic<int> gate{0};
  // Column c holds its final values down to row c - 1 for every c up to
  // this. INT_MAX once the run stops early.
  alignas(64) std::atomic<int> columnsReady{0};
  // 2r: the pivots of rows up to r are accepted and 1 / U(r, r) is stored.
  // 2r - 1: the pivot of row r is not positive, the run stops there. -1:
  // given up (the progress report failed).
  alignas(64) std::atomic<int> pivots{0};
  // Every row up to this is stored in every column (whole hundreds).
  alignas(64) std::atomic<int> rowsDone{0};
  // Threads whose packed rows are allocated (or could not be), then threads
  // through with their rows.
  alignas(64) std::atomic<int> ringsReady{0};
  alignas(64) std::atomic<int> threadsDone{0};
  // Each thread's packed rows, and the last row it has stored in them: a
  // row goes into the band from there, a few rows after it is formed, all
  // of it by one thread (see writeLag).
  std::unique_ptr<PackedRows[]> rings;
  std::unique_ptr<CopiesBlock> copies;
  std::unique_ptr<int[]> lastStored;
  std::unique_ptr<std::exception_ptr[]> failures;
  // Per hundred rows, the threads that are through its last row (or through
  // lastRow, in the hundred that holds it).
  std::unique_ptr<std::atomic<int>[]> arrivals;

  // The multipliers of each column, written by its owner: entry k of column
  // c is U(c - k, c) (entries 2.. in one run from its copy, entry 1 with the
  // lead of row c - 1), entry 0 is 1 / U(c, c). Every thread reads column i
  // for row i (and for rows left for later), as one contiguous run that no
  // other thread writes. Columns share `columnSlots` buffers in turn; a
  // buffer is taken again only once every thread is past the column that
  // had it (see factorRowsInParallel).
  std::unique_ptr<double[]> columnStore;
  double* columnValues = nullptr;  // cache-line aligned
  int columnSlots = 0;
  std::size_t columnStride = 0;  // doubles, a whole number of cache lines
  double* column(int c) const {
    return columnValues + static_cast<std::size_t>(c % columnSlots) * columnStride;
  }
};

// Waits until ready(value) and returns that value.
template <class Ready>
int await(const std::atomic<int>& value, Ready ready) {
  int v = value.load(std::memory_order_acquire);
  for (int spin = 0; !ready(v); ++spin) {
    if (spin < kSpins) {
      relax();
    } else {
      value.wait(v, std::memory_order_acquire);
    }
    v = value.load(std::memory_order_acquire);
  }
  return v;
}

// Publishes `to` where the value was `from`; a run that has stopped keeps
// its mark.
void publish(std::atomic<int>& value, int from, int to) {
  value.compare_exchange_strong(from, to, std::memory_order_release, std::memory_order_relaxed);
  value.notify_all();
}

void stopAll(Pipeline& pipe, int pivotMark, int pivotsBefore) {
  if (pivotMark < 0) {
    pipe.pivots.store(pivotMark, std::memory_order_release);
  } else {
    publish(pipe.pivots, pivotsBefore, pivotMark);
  }
  pipe.pivots.notify_all();
  pipe.columnsReady.store(INT_MAX, std::memory_order_release);
  pipe.columnsReady.notify_all();
}

// True when the run has stopped at a row before i (or was given up).
bool stoppedBefore(int pivots, int i) { return pivots < 0 || (pivots % 2 == 1 && pivots < 2 * i); }

// Row i may start: column i is final down to row i - 1. False when the run
// stopped before row i.
bool awaitColumn(Pipeline& pipe, int i) {
  await(pipe.columnsReady, [i](int v) { return v >= i; });
  return !stoppedBefore(pipe.pivots.load(std::memory_order_acquire), i);
}

// The pivot of row i is accepted (true) or refused, or the run given up.
bool awaitPivot(Pipeline& pipe, int i) {
  const int v = await(pipe.pivots, [i](int s) { return s < 0 || s >= 2 * i - 1; });
  return v >= 2 * i;
}

void arrive(Pipeline& pipe, int i) {
  if (i % kProgressRows != 0 && i != pipe.lastRow) return;
  // Hundred h counts the arrivals at row 100 h, or at the last row when it
  // falls inside that hundred.
  const int hundred = (i + kProgressRows - 1) / kProgressRows;
  std::atomic<int>& count = pipe.arrivals[static_cast<std::size_t>(hundred)];
  if (count.fetch_add(1, std::memory_order_acq_rel) + 1 == pipe.threads) {
    int seen = pipe.rowsDone.load(std::memory_order_relaxed);
    while (seen < i && !pipe.rowsDone.compare_exchange_weak(seen, i, std::memory_order_release,
                                                            std::memory_order_relaxed)) {
    }
  }
}

// Thread `me`'s columns: the band's absolute columns in blocks of one
// vector, block b (columns b w + 1 .. (b + 1) w) to thread b mod threads.
// Its own columns, counted from 0 in order, are its packed indices.
struct OwnColumns {
  int width, threads, me;
  // Own columns before absolute column c.
  int before(int c) const {
    const int b = (c - 1) / width, offset = (c - 1) % width;
    return (b + threads - 1 - me) / threads * width + (b % threads == me ? offset : 0);
  }
  // The absolute column of packed index q.
  int column(int q) const { return (q / width * threads + me) * width + q % width + 1; }
};

// A thread's copy of its own columns of the last bandWidth rows, packed:
// row r in slot r mod bandWidth, its own column of packed index q at
// position q mod period. A slot is period + tail long and its first `tail`
// positions are repeated after the period, so any run of up to `tail`
// values starting inside the period is contiguous; a row's own columns in
// reach of any later row span less than the period. So the same run of
// columns sits at the same position in every slot, and reading it up the
// earlier rows steps through memory at one fixed stride.
struct PackedRows {
  int period = 0, tail = 0;
  std::size_t slotLength = 0;  // period + tail, doubles, in whole cache lines
  int slots = 0;               // rows kept: bandWidth, or more (see writeLag)
  double* values = nullptr;    // slots x slotLength, in the block of all the copies
  double* slot(int row) { return values + static_cast<std::size_t>(row % slots) * slotLength; }
  const double* slot(int row) const {
    return values + static_cast<std::size_t>(row % slots) * slotLength;
  }
  int position(int q) const { return q % period; }
};

// Rows go into the band this many rows after they are formed, each row by
// one thread (row r by thread r mod threads), so that no two threads ever
// write the same cache line of the band. By then every thread is through
// the row: a thread at row x has passed the multipliers of column x, so
// every owner of a column up to x is through the row before it, and every
// thread owns a column among any 4 threads consecutive ones (width 4). A
// thread keeps its own rows for this long and as long again, so none of
// them is overwritten before it is written out.
constexpr int writeLag(int threads) { return 4 * threads + 2 + kDeferredRows; }
int packedSlots(int bandWidth, int threads) { return std::max(bandWidth, 2 * writeLag(threads)); }

// The shape of each thread's packed rows, for vectors of `width` doubles
// summed up to `maxVectors` at a time, and the doubles each takes in the
// block of all the copies (whole pages, so that no two threads share one).
PackedRows packedShape(int bandWidth, int threads, int width, int maxVectors) {
  PackedRows shape;
  const int spacing = width * threads;
  shape.period = ((bandWidth + spacing - 1) / spacing + 3) * width;
  shape.tail = maxVectors * width;
  shape.slotLength = static_cast<std::size_t>(shape.period + shape.tail + 7) / 8 * 8;
  shape.slots = packedSlots(bandWidth, threads);
  return shape;
}
std::size_t packedDoubles(const PackedRows& shape) {
  return (static_cast<std::size_t>(shape.slots) * shape.slotLength + 511) / 512 * 512;
}

// The block of all the threads' copies: on large pages once it is big
// enough, so that summing up a thread's copy does not miss the address
// cache at every other row.
struct CopiesBlock {
  double* values = nullptr;
  bool large = false;
  CopiesBlock() = default;
  CopiesBlock(const CopiesBlock&) = delete;
  CopiesBlock& operator=(const CopiesBlock&) = delete;
  void allocate(std::size_t doubles) {
    const std::size_t bytes = doubles * sizeof(double);
    large = bytes >= (std::size_t{1} << 20);
    values = large ? static_cast<double*>(allocateLargeBlock(bytes)) : new double[doubles];
  }
  ~CopiesBlock() {
    if (large) {
      freeLargeBlock(values);
    } else {
      delete[] values;
    }
  }
};

// Where a run of vectors stands against the ragged edge of the band: the
// first `full` vectors take every lane of the next earlier row, vector
// `full` takes its first `reached` lanes (none when reached <= 0).
struct Edge {
  int full, reached;
};

// Vectors v0 .. v0 + count - 1 of row i's own columns hold absolute columns
// c0 + v spacing .. + w - 1. Earlier row i - k reaches column c while c <=
// i - k + bandWidth - 1: a vector takes all its lanes while its last column
// is reached, then drops its lanes from the right, one row at a time;
// vectors further out drop out first. The edge at row i - k:
template <int width>
Edge edgeAtRow(int i, int k, int bw, int c0, int spacing, int v0, int count) {
  const int d = i - k + bw - (c0 + spacing * v0);  // lanes of vector v0 row i - k reaches
  Edge edge;
  edge.full = d >= width ? std::min(count, (d - width) / spacing + 1) : 0;
  edge.reached = d - spacing * edge.full;
  return edge;
}

// The terms of earlier rows k = kFrom .. kMax for vectors v0 .. v0 + count - 1
// (count at most maxVectors) of row i's own columns, in sums[v w + lane]. A
// lane that drops out gets +0.0 subtracted, which leaves every double as it
// is. Lanes of columns the row does not hold (before column i, past the
// last) are summed too, never stored. The rows come in runs with the same
// number of full vectors, each run one vector fewer than the last.
template <class Vec, int maxVectors>
struct Staircase {
  using Mask = typename lanes::Traits<Vec>::Mask;
  static constexpr int width = lanes::Traits<Vec>::width;

  const double* multipliers;
  const double* first;  // the first and last slots of the packed rows
  const double* last;
  std::size_t slotLength;
  int at;  // position of vector v0 in a slot
  int spacing, count, kMax;
  int k = 1;
  const double* slot;  // of row i - k
  int reached;
  Vec acc[maxVectors];
  Mask firstLanes[width];

  // One row: i - k into the first f vectors, and into vector f's first
  // `reached` lanes when `partial`.
  template <int f>
  SLAB_LANES_INLINE void step(bool partial) {
    const double u = multipliers[k];  // U(i - k, i)
    const double* x = slot + at;
    lanes::unrolled<f>([&](auto v) SLAB_LANES_INLINE_LAMBDA {
      Vec xv;
      lanes::load(xv, x + width * v);
      acc[v] = acc[v] - u * xv;
    });
    if constexpr (f < maxVectors) {
      if (partial) {
        Vec xv;
        lanes::load(xv, x + width * f);
        Vec product = u * xv;
        lanes::keep(product, firstLanes[reached]);
        acc[f] = acc[f] - product;
      }
    }
    ++k;
    slot = slot == first ? last : slot - slotLength;
    --reached;
  }

  // Runs of rows with the same full vectors: each ends where vector full - 1
  // loses its last lane (the rows after reach one column less each).
  SLAB_LANES_INLINE void run(int full) {
    while (k <= kMax && (full > 0 || reached > 0)) {
      const int untilDrop = full > 0 ? reached + spacing - width + 1 : reached;
      const int steps = std::min(untilDrop, kMax - k + 1);
      lanes::dispatch<maxVectors + 1>(full, [&](auto fullVectors) SLAB_LANES_INLINE_LAMBDA {
        constexpr int f = fullVectors;
        const int partialSteps = f < count ? std::min(steps, std::max(reached, 0)) : 0;
        for (int s = 0; s < partialSteps; ++s) step<f>(true);
        for (int s = partialSteps; s < steps; ++s) step<f>(false);
      });
      if (steps < untilDrop || full == 0) break;
      --full;
      reached += spacing;
    }
  }
};

template <class Vec, int maxVectors>
SLAB_LANES_INLINE void accumulatePacked(const double* multipliers, int i, int kFrom, int kMax,
                                        PackedRows& packed, int base, int spacing, int v0,
                                        int count, Edge edge, double* sums) {
  constexpr int width = lanes::Traits<Vec>::width;
  if (kFrom > kMax || (edge.full <= 0 && edge.reached <= 0)) return;
  Staircase<Vec, maxVectors> stairs;
  stairs.multipliers = multipliers;
  stairs.first = packed.values;
  stairs.last = stairs.first + static_cast<std::size_t>(packed.slots - 1) * packed.slotLength;
  stairs.slotLength = packed.slotLength;
  stairs.at = packed.position(base + width * v0);
  stairs.spacing = spacing;
  stairs.count = count;
  stairs.kMax = kMax;
  stairs.k = kFrom;
  stairs.slot = packed.slot(i - kFrom);
  stairs.reached = edge.reached;
  for (int l = 0; l < width; ++l) lanes::firstLanes<Vec>(stairs.firstLanes[l], l);
  lanes::unrolled<maxVectors>([&](auto v) SLAB_LANES_INLINE_LAMBDA {
    stairs.acc[v] = Vec{};
    if (v < count) lanes::load(stairs.acc[v], sums + width * (v0 + v));
  });
  stairs.run(edge.full);
  lanes::unrolled<maxVectors>([&](auto v) SLAB_LANES_INLINE_LAMBDA {
    if (v < count) lanes::store(sums + width * (v0 + v), stairs.acc[v]);
  });
}

// Thread `me`'s share of rows firstRow..lastRow. `progress` is given to the
// thread that runs on the caller's thread only.
//
// Row by row, for this thread's columns: when it holds column i or i + 1,
// first the lead of row i (its vectors nearest the diagonal, which hold the
// pivot and U(i, i + 1) that every thread needs for row i + 1), then the
// rest of the row, left for later while the next row's lead is its own too;
// otherwise the whole row at once. Then the rows not yet in the band, once
// every thread is through.
template <class Vec, int maxVectors>
SLAB_LANES_INLINE void factorShareWith(Pipeline& pipe, int me,
                                       const std::function<void(int)>* progress) {
  constexpr int width = lanes::Traits<Vec>::width;
  static_assert(kLeadVectors >= 2, "column i + 1 may be in the second vector");
  const int n = pipe.n, bw = pipe.bw, threads = pipe.threads;
  const std::size_t stride = static_cast<std::size_t>(bw);
  const OwnColumns own{width, threads, me};
  const int spacing = width * threads;  // between one own block and the next

  PackedRows& packed = pipe.rings[me];
  packed = packedShape(bw, threads, width, maxVectors);
  packed.values = pipe.copies->values + static_cast<std::size_t>(me) * packedDoubles(packed);
  std::vector<double> sums;
  // Every thread's copy is cleared (its pages first touched here, on its
  // own core) and its sums exist, or the run is given up, before any row is
  // started, since rows are written out from the copies of all the threads.
  try {
    std::fill(packed.values, packed.values + packedDoubles(packed), 0.0);
    sums.assign(static_cast<std::size_t>(packed.period) + maxVectors * width, 0.0);
  } catch (...) {
    pipe.failures[me] = std::current_exception();
    stopAll(pipe, -1, 0);
  }
  pipe.ringsReady.fetch_add(1, std::memory_order_acq_rel);
  pipe.ringsReady.notify_all();
  await(pipe.ringsReady, [threads](int v) { return v == threads; });

  // Row r's own columns, in packed order: first packed index, the vector
  // base, vectors, and the absolute column of its first vector.
  struct RowShare {
    int row, first, end, base, vectors, c0, lastColumn, kMax;
  };
  auto shareOf = [&](int r) SLAB_LANES_INLINE_LAMBDA {
    RowShare share;
    share.row = r;
    share.lastColumn = std::min(n, r + bw - 1);
    share.kMax = std::min(r - 1, bw - 1);
    share.first = own.before(r);
    share.end = own.before(share.lastColumn + 1);
    share.base = share.first - share.first % width;
    share.vectors = share.end > share.first ? (share.end - share.base + width - 1) / width : 0;
    share.c0 = own.column(share.base);
    return share;
  };
  auto rowOf = [&](int r) SLAB_LANES_INLINE_LAMBDA {
    return pipe.band + static_cast<std::size_t>(r - 1) * stride;
  };
  // The stiffness of vectors v0 .. v1 - 1 of a row into sums (lanes the row
  // does not hold get 0).
  auto gather = [&](const RowShare& share, int v0, int v1, double* sums) SLAB_LANES_INLINE_LAMBDA {
    const double* row = rowOf(share.row);
    for (int v = v0; v < v1; ++v) {
      const int c = share.c0 + spacing * v;
      double* into = sums + width * v;
      if (c >= share.row && c + width - 1 <= share.lastColumn) {
        Vec value;
        lanes::load(value, row + (c - share.row));
        lanes::store(into, value);
      } else {
        for (int l = 0; l < width; ++l) {
          const bool held = c + l >= share.row && c + l <= share.lastColumn;
          into[l] = held ? row[c + l - share.row] : 0.0;
        }
      }
    }
  };
  // The terms of every earlier row for vectors v0 .. v1 - 1.
  auto accumulate = [&](const RowShare& share, int v0, int v1,
                        double* sums) SLAB_LANES_INLINE_LAMBDA {
    for (; v0 < v1; v0 += maxVectors) {
      const int count = std::min(maxVectors, v1 - v0);
      accumulatePacked<Vec, maxVectors>(
          pipe.column(share.row), share.row, 1, share.kMax, packed, share.base, spacing, v0, count,
          edgeAtRow<width>(share.row, 1, bw, share.c0, spacing, v0, count), sums);
    }
  };
  // Each sum times t, into the packed copy, and U(r, r + 1) into the buffer
  // of column r + 1 when `lead`; the pivot's own place is left.
  auto store = [&](const RowShare& share, double t, int v0, int v1, const double* sums,
                   bool lead) SLAB_LANES_INLINE_LAMBDA {
    const int r = share.row;
    double* slot = packed.slot(r);
    int c = share.c0 + spacing * v0;
    int p = packed.position(share.base + width * v0);
    for (int v = v0; v < v1;
         ++v, c += spacing, p = p + width < packed.period ? p + width : p + width - packed.period) {
      Vec value;
      lanes::load(value, sums + width * v);
      value = value * t;
      lanes::store(slot + p, value);
      if (p < packed.tail) lanes::store(slot + p + packed.period, value);
      if (lead && c <= r + 1 && r + 1 < c + width && r + 1 <= share.lastColumn) {
        // The same product as its lane of the vector, to the bit.
        pipe.column(r + 1)[1] = sums[width * v + (r + 1 - c)] * t;
      }
    }
  };
  // Column c's multipliers U(c - k, c), k = kFrom.., into its buffer from
  // this thread's copy, in one run: the rows they come from are done.
  auto copyColumn = [&](int c, int kFrom) SLAB_LANES_INLINE_LAMBDA {
    double* into = pipe.column(c);
    const int kMax = std::min(c - 1, bw - 1);
    if (kFrom > kMax) return;
    const double* first = packed.values;
    const double* last = first + static_cast<std::size_t>(packed.slots - 1) * packed.slotLength;
    const double* slot = packed.slot(c - kFrom) + packed.position(own.before(c));
    const double* stop = first + packed.position(own.before(c));
    const std::size_t length = packed.slotLength;
    for (int k = kFrom; k <= kMax; ++k) {
      into[k] = *slot;
      slot = slot == stop ? last + (stop - first) : slot - length;
    }
  };

  // Rows above firstRow, factored before: their own columns into the copy.
  for (int r = std::max(1, pipe.firstRow - bw + 1); r < pipe.firstRow; ++r) {
    const RowShare share = shareOf(r);
    gather(share, 0, share.vectors, sums.data());
    store(share, 1.0, 0, share.vectors, sums.data(), false);
  }
  auto mine = [&](int c)
                  SLAB_LANES_INLINE_LAMBDA { return c <= n && own.before(c + 1) > own.before(c); };
  if (pipe.firstRow > 1) {
    if (mine(pipe.firstRow)) copyColumn(pipe.firstRow, 1);
    if (mine(pipe.firstRow + 1)) copyColumn(pipe.firstRow + 1, 2);
    if (mine(pipe.firstRow)) publish(pipe.columnsReady, pipe.firstRow - 1, pipe.firstRow);
  }

  // Row r into the band from every thread's copy: 1 / U(r, r) from the
  // column buffer, each U(r, c) from the copy of the owner of column c.
  auto writeRow = [&](int r) SLAB_LANES_INLINE_LAMBDA {
    double* row = rowOf(r);
    const int lastColumn = std::min(n, r + bw - 1);
    row[0] = pipe.column(r)[0];
    // Whole blocks of `width` columns, each from its owner; the partial
    // blocks at either end lane by lane.
    const int firstBlock = r / width;  // the block of column r + 1
    const int lastBlock = (lastColumn - 1) / width;
    for (int b = firstBlock; b <= lastBlock; ++b) {
      const int w = b % threads;
      const PackedRows& ring = pipe.rings[w];
      const int q = b / threads * width;  // packed index of the block's first column
      const double* from = ring.slot(r) + ring.position(q);
      const int c = b * width + 1;
      if (c > r && c + width - 1 <= lastColumn) {
        std::memcpy(row + (c - r), from, width * sizeof(double));
      } else {
        for (int l = 0; l < width; ++l) {
          if (c + l > r && c + l <= lastColumn) row[c + l - r] = from[l];
        }
      }
    }
  };
  int lastStored = pipe.firstRow - 1;
  int nextWrite = pipe.firstRow + (me - pipe.firstRow % threads + threads) % threads;

  int reported = 0;
  // Row r is through in this thread: into the progress count.
  auto through = [&](int r) SLAB_LANES_INLINE_LAMBDA {
    lastStored = r;
    arrive(pipe, r);
    if (progress != nullptr && *progress) {
      const int done = pipe.rowsDone.load(std::memory_order_relaxed);
      if (done > reported) {
        reported = done;
        (*progress)(done);
      }
    }
  };
  // The rest of row r after its first `lead` vectors, scaled by t.
  auto rest = [&](int r, int lead, double t) SLAB_LANES_INLINE_LAMBDA {
    const RowShare share = shareOf(r);
    if (share.vectors > lead) {
      gather(share, lead, share.vectors, sums.data());
      accumulate(share, lead, share.vectors, sums.data());
      store(share, t, lead, share.vectors, sums.data(), false);
    }
    through(r);
  };
  // While this thread holds the lead of row after row (the columns of one
  // of its blocks reach the diagonal), the rest of those rows waits, so
  // that each lead follows the last at once: the next lead needs only the
  // lead vectors of the row before, and no other thread needs the rest
  // until these columns are far behind. At most kDeferredRows wait (see
  // writeLag); they are done in order before anything else.
  struct Deferred {
    int row, lead;
    double t;
  };
  Deferred deferred[kDeferredRows];
  int deferredCount = 0;
  auto catchUp = [&]() SLAB_LANES_INLINE_LAMBDA {
    for (int d = 0; d < deferredCount; ++d) rest(deferred[d].row, deferred[d].lead, deferred[d].t);
    deferredCount = 0;
  };

  // False when the run stops (the rows before the stop are all through).
  auto rows = [&]() SLAB_LANES_INLINE_LAMBDA {
    for (int i = pipe.firstRow; i <= pipe.lastRow; ++i) {
      const RowShare current = shareOf(i);
      // Row i's multipliers: column i, final down to row i - 1.
      if (current.kMax > 0 && !awaitColumn(pipe, i)) return;
      for (; nextWrite <= i - writeLag(threads); nextWrite += threads) writeRow(nextWrite);
      // The multipliers of the next row come from another core: ask for
      // them a row ahead (they are final but for U(i, i + 1)).
      if (i + 1 <= pipe.lastRow) {
        const double* next = pipe.column(i + 1);
        for (int k = 0; k <= current.kMax; k += 8) __builtin_prefetch(next + k);
      }

      // The lead, when this thread holds column i or i + 1: its first
      // vectors, on their own and first, since every thread needs the pivot
      // and U(i, i + 1) before it can start row i + 1.
      if (mine(i) || mine(i + 1)) {
        const int lead = std::min(current.vectors, kLeadVectors);
        gather(current, 0, lead, sums.data());
        accumulate(current, 0, lead, sums.data());
        double t = 0.0;
        if (mine(i)) {
          const double pivot = sums[static_cast<std::size_t>(i - current.c0)];
          if (pivot <= 0.0) {
            stopAll(pipe, 2 * i - 1, 2 * (i - 1));
            return;
          }
          t = 1.0 / std::sqrt(pivot);
          pipe.column(i)[0] = t;
          publish(pipe.pivots, 2 * (i - 1), 2 * i);
        } else {
          if (!awaitPivot(pipe, i)) return;
          t = pipe.column(i)[0];
        }
        store(current, t, 0, lead, sums.data(), true);
        if (mine(i + 2)) copyColumn(i + 2, 2);
        if (mine(i + 1)) publish(pipe.columnsReady, i, i + 1);
        // The next lead must be the same vectors (on one thread, the first
        // one leaves the window every few rows).
        if (i < pipe.lastRow && (mine(i + 1) || mine(i + 2)) && deferredCount < kDeferredRows &&
            shareOf(i + 1).base == current.base) {
          deferred[deferredCount++] = {i, lead, t};
          continue;
        }
        catchUp();
        rest(i, lead, t);
        continue;
      }

      catchUp();
      // The stiffness of row i + 1 comes from memory for the first time: ask
      // for it now, it is wanted next.
      if (i + 1 <= pipe.lastRow) {
        const RowShare ahead = shareOf(i + 1);
        const double* row = rowOf(i + 1);
        for (int v = 0; v < ahead.vectors; ++v) {
          const int c = std::max(ahead.c0 + spacing * v, i + 1);
          __builtin_prefetch(row + (c - (i + 1)));
        }
      }
      if (current.vectors > 0) {
        gather(current, 0, current.vectors, sums.data());
        accumulate(current, 0, current.vectors, sums.data());
        if (!awaitPivot(pipe, i)) return;
        store(current, pipe.column(i)[0], 0, current.vectors, sums.data(), false);
      } else if (!awaitPivot(pipe, i)) {
        return;
      }
      if (mine(i + 2)) copyColumn(i + 2, 2);
      through(i);
    }
  };
  if (!sums.empty()) {
    try {
      rows();
      catchUp();  // the rows led before a stop
    } catch (...) {
      pipe.failures[me] = std::current_exception();
      stopAll(pipe, -1, 0);
    }
  }

  // The rows not yet in the band, once every thread is through.
  pipe.lastStored[me] = lastStored;
  pipe.threadsDone.fetch_add(1, std::memory_order_acq_rel);
  pipe.threadsDone.notify_all();
  await(pipe.threadsDone, [threads](int v) { return v == threads; });
  if (pipe.pivots.load(std::memory_order_acquire) < 0) return;  // given up
  int complete = pipe.lastRow;
  for (int w = 0; w < threads; ++w) complete = std::min(complete, pipe.lastStored[w]);
  for (; nextWrite <= complete; nextWrite += threads) writeRow(nextWrite);
}

void factorSharePortable(Pipeline& pipe, int me, const std::function<void(int)>* progress) {
  factorShareWith<lanes::Double2, kPortableVectors>(pipe, me, progress);
}

#if SLAB_KERNELS_AVX2
__attribute__((target("avx2"))) void factorShareAvx2(Pipeline& pipe, int me,
                                                     const std::function<void(int)>* progress) {
  factorShareWith<lanes::Double4, kAvx2Vectors>(pipe, me, progress);
}
#endif

}  // namespace

std::size_t parallelWorkingBytes(int bandWidth, int threads) {
  // As factorRowsInParallel and factorShareWith allocate them, for the
  // widest vectors: the column buffers, each thread's packed rows (the
  // block of them on whole large pages) and its sums.
  const std::size_t bw = static_cast<std::size_t>(bandWidth);
  const std::size_t t = static_cast<std::size_t>(std::max(1, threads));
  const std::size_t columns = (2 * t * 4 + 16) * ((bw + 7) / 8 * 8 + 8);
  const PackedRows shape = packedShape(bandWidth, static_cast<int>(t), 4, kAvx2Vectors);
  std::size_t copies = sizeof(double) * t * packedDoubles(shape);
  if (copies >= (std::size_t{1} << 20)) {
    copies = (copies + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
  }
  const std::size_t sums = t * (static_cast<std::size_t>(shape.period) + shape.tail);
  return sizeof(double) * (columns + sums) + copies;
}

int factorRowsInParallel(InstructionSet set, double* band, int equationCount, int bandWidth,
                         int firstRow, int lastRow, int threads,
                         const std::function<void(int)>& progress) {
#if SLAB_KERNELS_AVX2
  const bool avx2 = set == InstructionSet::kAvx2;
#else
  (void)set;
  const bool avx2 = false;
#endif
  auto share = [avx2](Pipeline& pipe, int me, const std::function<void(int)>* report) {
#if SLAB_KERNELS_AVX2
    if (avx2) {
      factorShareAvx2(pipe, me, report);
      return;
    }
#endif
    (void)avx2;
    factorSharePortable(pipe, me, report);
  };
  if (firstRow > lastRow) return lastRow;

  Pipeline pipe;
  pipe.band = band;
  pipe.n = equationCount;
  pipe.bw = bandWidth;
  pipe.firstRow = firstRow;
  pipe.lastRow = lastRow;
  pipe.threads = std::max(1, threads);
  // Column firstRow's multipliers come from the rows above, which its
  // owner copies into its buffer first (below row 1 there are none).
  pipe.columnsReady.store(firstRow == 1 ? 1 : firstRow - 1, std::memory_order_relaxed);
  pipe.pivots.store(2 * (firstRow - 1), std::memory_order_relaxed);
  pipe.rowsDone.store(firstRow - 1, std::memory_order_relaxed);
  const std::size_t hundreds = static_cast<std::size_t>(lastRow / kProgressRows) + 2;
  pipe.arrivals = std::make_unique<std::atomic<int>[]>(hundreds);
  // No thread runs more than threads x width + 1 rows ahead of another:
  // the row each thread is at has to pass the next diagonal column it owns,
  // and every thread owns a block of `width` columns in every threads x
  // width. Column c's buffer is filled from row c - 2 on and read up to
  // the row where c goes into the band (writeLag rows after row c), so it
  // is free again well within twice that many columns.
  const int width = lanes::Traits<lanes::Double4>::width;
  pipe.columnSlots = 2 * pipe.threads * width + 16;
  pipe.columnStride = (static_cast<std::size_t>(bandWidth) + 7) / 8 * 8 + 8;
  const std::size_t columnDoubles = static_cast<std::size_t>(pipe.columnSlots) * pipe.columnStride;
  pipe.columnStore = std::make_unique<double[]>(columnDoubles + 8);
  {
    void* start = pipe.columnStore.get();
    std::size_t room = (columnDoubles + 8) * sizeof(double);
    pipe.columnValues =
        static_cast<double*>(std::align(64, columnDoubles * sizeof(double), start, room));
  }
  for (std::size_t h = 0; h < hundreds; ++h) pipe.arrivals[h].store(0, std::memory_order_relaxed);

  // An exception in any thread (memory for its copy that cannot be had, or
  // from the progress report) stops every thread and is passed on.
  const std::size_t count = static_cast<std::size_t>(pipe.threads);
  pipe.rings = std::make_unique<PackedRows[]>(count);
  pipe.lastStored = std::make_unique<int[]>(count);
  pipe.failures = std::make_unique<std::exception_ptr[]>(count);
  std::vector<std::thread> helpers;
  helpers.reserve(count - 1);
  try {
    for (int me = 1; me < pipe.threads; ++me) {
      helpers.emplace_back([&pipe, &share, me]() {
        if (await(pipe.gate, [](int g) { return g != 0; }) != 1) return;
        share(pipe, me, nullptr);
      });
    }
  } catch (const std::system_error&) {
    // No more threads to be had: nothing is done yet, so the calling thread
    // takes every column itself.
    pipe.gate.store(2, std::memory_order_release);
    pipe.gate.notify_all();
    for (std::thread& helper : helpers) helper.join();
    helpers.clear();
    pipe.threads = 1;
  }
  // The copies, once the number of threads is settled.
  try {
    const PackedRows shape = avx2 ? packedShape(bandWidth, pipe.threads, 4, kAvx2Vectors)
                                  : packedShape(bandWidth, pipe.threads, 2, kPortableVectors);
    pipe.copies = std::make_unique<CopiesBlock>();
    pipe.copies->allocate(static_cast<std::size_t>(pipe.threads) * packedDoubles(shape));
  } catch (...) {
    pipe.gate.store(2, std::memory_order_release);
    pipe.gate.notify_all();
    for (std::thread& helper : helpers) helper.join();
    throw;
  }
  pipe.gate.store(1, std::memory_order_release);
  pipe.gate.notify_all();

  share(pipe, 0, &progress);
  for (std::thread& helper : helpers) helper.join();
  for (int me = 0; me < pipe.threads; ++me) {
    if (pipe.failures[me]) std::rethrow_exception(pipe.failures[me]);
  }

  const int pivots = pipe.pivots.load(std::memory_order_acquire);
  return pivots % 2 == 1 ? (pivots + 1) / 2 - 1 : lastRow;
}

}  // namespace slab::kernels
