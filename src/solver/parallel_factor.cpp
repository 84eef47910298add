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
// Rows advance as a pipeline. Every sum of row i starts with the term of row
// i - 1 and takes its multipliers U(i - k, i) from column i, so a thread
// starts row i once the owner of column i has stored U(i - 1, i); it scales
// its sums once the owner of column i has accepted the pivot of row i and
// stored 1 / U(i, i). A thread waits only for these values, spinning briefly
// and then blocking on the futex behind std::atomic::wait.
//
// A thread does only the lead of row i at once, the vectors that hold
// column i or i + 1, and the rest of its columns one row behind, so that
// work needs only what was published a row earlier and never waits for the
// row in hand; the lead's chain of subtractions rides along with it.
//
// No thread reads a value another thread may still be writing: besides its
// own copy and the stiffness it starts from, a thread reads only the
// multipliers of columns i - 1 and i (from a buffer per column that its
// owner fills) and the pivots of rows i - 1 and i, which are published with
// release and acquired before use. The band itself only receives the
// factors.
#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "solver/band_kernels.h"
#include "solver/lanes.h"

namespace slab::kernels {
namespace {

// About 20 microseconds of spinning before a waiting thread blocks: longer
// than a row's hand-over takes, far shorter than a time slice.
constexpr int kSpins = 4000;

inline void relax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

// Rows between progress reports: the console line counts hundreds.
constexpr int kProgressRows = 100;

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
  // Per hundred rows, the threads that are through its last row (or through
  // lastRow, in the hundred that holds it).
  std::unique_ptr<std::atomic<int>[]> arrivals;

  // The multipliers of each column, written by its owner as the rows are
  // done: entry k of column c is U(c - k, c), entry 0 is 1 / U(c, c). Every
  // thread reads column i for row i and i - 1 for the rest of row i - 1, as
  // one contiguous run that no other thread writes. Columns share
  // `columnSlots` buffers in turn; a buffer is taken again only once every
  // thread is past the column that had it (see factorRowsInParallel).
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
  std::size_t slotLength = 0;  // period + tail, doubles
  int slots = 0;               // bandWidth
  std::vector<double> values;
  double* slot(int row) {
    return values.data() + static_cast<std::size_t>(row % slots) * slotLength;
  }
  int position(int q) const { return q % period; }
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

// A vector of the next row that rides along with a staircase (below), one
// row on: the lead of row i + 1 where the staircase sums row i. The lead's
// sum is one long chain of subtractions; taken a term per step of the
// staircase, it runs among independent work instead of on its own. It takes
// every lane while k <= kFull; `slot` is its row's earlier row at k.
template <class Vec>
struct Rider {
  const double* multipliers;
  const double* slot;  // of its row's earlier row at k
  int at, k, kFull;
  Vec acc;
};

// The terms of earlier rows k = kFrom .. kMax for vectors v0 .. v0 + count - 1
// (count at most maxVectors) of row i's own columns, in sums[v w + lane]. A
// lane that drops out gets +0.0 subtracted, which leaves every double as it
// is. Lanes of columns the row does not hold (before column i, past the
// last) are summed too, never stored. The rows come in runs with the same
// number of full vectors, each run one vector fewer than the last.
template <class Vec, int maxVectors, bool riding>
struct Staircase {
  using Mask = typename lanes::Traits<Vec>::Mask;
  static constexpr int width = lanes::Traits<Vec>::width;
  Rider<Vec>* rider = nullptr;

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
    if constexpr (riding) {
      if (rider->k <= rider->kFull) {
        const double ur = rider->multipliers[rider->k];
        Vec xv;
        lanes::load(xv, rider->slot + rider->at);
        rider->acc = rider->acc - ur * xv;
        rider->slot = rider->slot == first ? last : rider->slot - slotLength;
        ++rider->k;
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

template <class Vec, int maxVectors, bool riding = false>
SLAB_LANES_INLINE void accumulatePacked(const double* multipliers, int i, int kFrom, int kMax,
                                        PackedRows& packed, int base, int spacing, int v0,
                                        int count, Edge edge, double* sums,
                                        Rider<Vec>* rider = nullptr) {
  constexpr int width = lanes::Traits<Vec>::width;
  if (kFrom > kMax || (edge.full <= 0 && edge.reached <= 0)) return;
  Staircase<Vec, maxVectors, riding> stairs;
  stairs.rider = rider;
  stairs.multipliers = multipliers;
  stairs.first = packed.values.data();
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
// Each step i does, for this thread's columns: the lead of row i, the
// vectors that hold column i or i + 1, whose values every thread needs for
// row i + 1 (the pivot, and U(i, i + 1)); and the rest of row i - 1, one row
// behind, which needs only what was published a row earlier, so it never
// waits for the row in hand. A vector that joins the lead (its first column
// is i + 1) has its row i - 1 done first.
template <class Vec, int maxVectors>
SLAB_LANES_INLINE void factorShareWith(Pipeline& pipe, int me,
                                       const std::function<void(int)>* progress) {
  constexpr int width = lanes::Traits<Vec>::width;
  constexpr int leadVectors = 2;  // at most: column i at the end of one vector, i + 1 the next
  const int n = pipe.n, bw = pipe.bw, threads = pipe.threads;
  const std::size_t stride = static_cast<std::size_t>(bw);
  const OwnColumns own{width, threads, me};
  const int spacing = width * threads;  // between one own block and the next

  PackedRows packed;
  packed.period = ((bw + spacing - 1) / spacing + 3) * width;
  packed.tail = maxVectors * width;
  packed.slotLength = static_cast<std::size_t>(packed.period + packed.tail);
  packed.slots = bw;
  packed.values.assign(stride * packed.slotLength, 0.0);
  std::vector<double> lagSums(static_cast<std::size_t>(packed.period) + maxVectors * width, 0.0);
  std::vector<double> leadSums(leadVectors * width, 0.0);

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
  // Each sum times t, into the packed copy, the band (rows from firstRow
  // on) and the column buffers (of columns from firstBuffered on); the
  // pivot's own place is left.
  auto store = [&](const RowShare& share, double t, int v0, int v1, const double* sums,
                   int firstBuffered) SLAB_LANES_INLINE_LAMBDA {
    const int r = share.row;
    double* row = rowOf(r);
    double* slot = packed.slot(r);
    int c = share.c0 + spacing * v0;
    int columnSlot = c % pipe.columnSlots;
    int p = packed.position(share.base + width * v0);
    for (int v = v0; v < v1;
         ++v, c += spacing, p = p + width < packed.period ? p + width : p + width - packed.period) {
      Vec value;
      lanes::load(value, sums + width * v);
      value = value * t;
      double lane[width];
      lanes::store(lane, value);
      lanes::store(slot + p, value);
      if (p < packed.tail) lanes::store(slot + p + packed.period, value);
      if (r < pipe.firstRow) {
        // A row factored before: only its copies are wanted.
      } else if (c > r && c + width - 1 <= share.lastColumn) {
        lanes::store(row + (c - r), value);
      } else {
        for (int l = 0; l < width; ++l) {
          if (c + l > r && c + l <= share.lastColumn) row[c + l - r] = lane[l];
        }
      }
      for (int l = 0; l < width; ++l) {
        if (c + l > r && c + l <= share.lastColumn && c + l >= firstBuffered) {
          int s = columnSlot + l;
          if (s >= pipe.columnSlots) s -= pipe.columnSlots;
          pipe.columnValues[static_cast<std::size_t>(s) * pipe.columnStride +
                            static_cast<std::size_t>(c + l - r)] = lane[l];
        }
      }
      columnSlot += spacing;
      while (columnSlot >= pipe.columnSlots) columnSlot -= pipe.columnSlots;
    }
  };

  // Rows above firstRow, factored before: their own columns into the copy.
  for (int r = std::max(1, pipe.firstRow - bw + 1); r < pipe.firstRow; ++r) {
    const RowShare share = shareOf(r);
    gather(share, 0, share.vectors, lagSums.data());
    store(share, 1.0, 0, share.vectors, lagSums.data(), pipe.firstRow);
  }
  if (pipe.firstRow > 1 && own.before(pipe.firstRow + 1) > own.before(pipe.firstRow)) {
    publish(pipe.columnsReady, pipe.firstRow - 1, pipe.firstRow);
  }

  int reported = 0;
  RowShare previous{};  // row i - 1
  int previousLead = 0;
  for (int i = pipe.firstRow; i <= pipe.lastRow + 1; ++i) {
    const bool lagging = i > pipe.firstRow && previous.vectors > previousLead;
    int lagFrom = previousLead;
    bool lagReady = false;  // column i - 1 acquired
    // Row i - 1 may go on: its multipliers are final. False: the run
    // stopped at or before row i - 1.
    auto awaitLag = [&]() SLAB_LANES_INLINE_LAMBDA {
      if (lagReady) return true;
      lagReady = previous.kMax == 0 || awaitColumn(pipe, i - 1);
      return lagReady;
    };

    // A vector that joins the lead: its row i - 1 first.
    if (lagging && previous.c0 + spacing * lagFrom == i + 1) {
      if (!awaitLag()) return;
      gather(previous, lagFrom, lagFrom + 1, lagSums.data());
      accumulate(previous, lagFrom, lagFrom + 1, lagSums.data());
      if (!awaitPivot(pipe, i - 1)) return;
      store(previous, pipe.column(i - 1)[0], lagFrom, lagFrom + 1, lagSums.data(), 0);
      ++lagFrom;
    }

    // The stiffness of row i + 2 comes from memory for the first time: ask
    // for it now, it is wanted in two steps.
    if (i + 2 <= pipe.lastRow) {
      const RowShare ahead = shareOf(i + 2);
      const double* row = rowOf(i + 2);
      for (int v = 0; v < ahead.vectors; ++v) {
        const int c = std::max(ahead.c0 + spacing * v, i + 2);
        __builtin_prefetch(row + (c - (i + 2)));
      }
    }

    // The lead of row i.
    bool stopAfterLag = false;
    RowShare current{};
    int lead = 0;
    if (i <= pipe.lastRow) {
      current = shareOf(i);
      const int reach = std::min(i + 1, current.lastColumn);
      while (lead < std::min(current.vectors, leadVectors) &&
             current.c0 + spacing * lead <= reach) {
        ++lead;
      }
    }
    int lagDone = lagFrom;  // the rest of row i - 1 is summed up to here
    bool lagGathered = false;
    if (lead > 0 && current.kMax > 0 && !awaitColumn(pipe, i)) {
      // Stopped: at row i itself, row i - 1 is still to be finished.
      if (pipe.pivots.load(std::memory_order_acquire) != 2 * i - 1) return;
      lead = 0;
      stopAfterLag = true;
    }
    if (lead > 0) {
      gather(current, 0, lead, leadSums.data());
      int leadFrom = 1;  // the lead's next earlier row
      // The lead's sum is one long chain of subtractions: it rides along
      // with the first vectors of the rest of row i - 1, whose work hides it.
      if (lead == 1 && lagging && lagFrom < previous.vectors && previous.kMax > 0) {
        if (!awaitLag()) return;
        gather(previous, lagFrom, previous.vectors, lagSums.data());
        lagGathered = true;
        Rider<Vec> rider;
        rider.multipliers = pipe.column(i);
        rider.slot = packed.slot(i - 1);
        rider.at = packed.position(current.base);
        rider.k = 1;
        rider.kFull = std::min(current.kMax, i + bw - current.c0 - width);
        lanes::load(rider.acc, leadSums.data());
        const int count = std::min(maxVectors - 1, previous.vectors - lagFrom);
        accumulatePacked<Vec, maxVectors - 1, true>(
            pipe.column(i - 1), i - 1, 1, previous.kMax, packed, previous.base, spacing, lagFrom,
            count, edgeAtRow<width>(i - 1, 1, bw, previous.c0, spacing, lagFrom, count),
            lagSums.data(), &rider);
        lanes::store(leadSums.data(), rider.acc);
        leadFrom = rider.k;
        lagDone = lagFrom + count;
      }
      accumulatePacked<Vec, leadVectors>(
          pipe.column(i), i, leadFrom, current.kMax, packed, current.base, spacing, 0, lead,
          edgeAtRow<width>(i, leadFrom, bw, current.c0, spacing, 0, lead), leadSums.data());
      double* row = rowOf(i);
      double t = 0.0;
      bool haveReciprocal = false;
      if (current.c0 <= i) {  // column i is mine
        const double pivot = leadSums[static_cast<std::size_t>(i - current.c0)];
        if (pivot <= 0.0) {
          stopAll(pipe, 2 * i - 1, 2 * (i - 1));
          stopAfterLag = true;
        } else {
          t = 1.0 / std::sqrt(pivot);
          row[0] = t;
          pipe.column(i)[0] = t;
          haveReciprocal = true;
          publish(pipe.pivots, 2 * (i - 1), 2 * i);
        }
      }
      if (!stopAfterLag && !haveReciprocal) {
        // Only column i + 1 is mine.
        if (awaitPivot(pipe, i)) {
          t = pipe.column(i)[0];
          haveReciprocal = true;
        } else {
          stopAfterLag = true;
        }
      }
      if (haveReciprocal) {
        store(current, t, 0, lead, leadSums.data(), 0);
        const bool nextColumnMine = i < current.lastColumn && own.before(i + 2) > own.before(i + 1);
        if (nextColumnMine) publish(pipe.columnsReady, i, i + 1);
      }
    }

    // The rest of row i - 1.
    if (lagging && lagFrom < previous.vectors) {
      if (!awaitLag()) return;
      if (!lagGathered) gather(previous, lagFrom, previous.vectors, lagSums.data());
      accumulate(previous, lagDone, previous.vectors, lagSums.data());
      if (!awaitPivot(pipe, i - 1)) return;
      store(previous, pipe.column(i - 1)[0], lagFrom, previous.vectors, lagSums.data(), 0);
    }
    if (i > pipe.firstRow) {
      if (!lagging && stoppedBefore(pipe.pivots.load(std::memory_order_acquire), i - 1)) return;
      arrive(pipe, i - 1);
    }
    if (stopAfterLag) return;
    if (progress != nullptr && *progress) {
      const int done = pipe.rowsDone.load(std::memory_order_relaxed);
      if (done > reported) {
        reported = done;
        (*progress)(done);
      }
    }
    previous = current;
    previousLead = lead;
  }
}

void factorSharePortable(Pipeline& pipe, int me, const std::function<void(int)>* progress) {
  factorShareWith<lanes::Double2, 8>(pipe, me, progress);
}

#if SLAB_KERNELS_AVX2
__attribute__((target("avx2"))) void factorShareAvx2(Pipeline& pipe, int me,
                                                     const std::function<void(int)>* progress) {
  factorShareWith<lanes::Double4, 12>(pipe, me, progress);
}
#endif

}  // namespace

std::size_t parallelWorkingBytes(int bandWidth, int threads) {
  // As factorRowsInParallel and factorShareWith allocate them, for the
  // widest vectors: the column buffers, and each thread's packed rows.
  const std::size_t bw = static_cast<std::size_t>(bandWidth);
  const std::size_t t = static_cast<std::size_t>(std::max(1, threads));
  const std::size_t width = 4, spacing = width * t, maxVectors = 12;
  const std::size_t columns = (bw + 2 * t * width + 8) * ((bw + 7) / 8 * 8 + 8);
  const std::size_t packed =
      t * bw * (((bw + spacing - 1) / spacing + 3) * width + maxVectors * width);
  return sizeof(double) * (columns + packed);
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
  // No thread runs more than about threads x width rows ahead of another:
  // the row each thread is at has to pass the next diagonal column it owns,
  // and every thread owns a block of `width` columns in every threads x
  // width. So a column buffer is free again well within bandWidth + twice
  // that many columns after it was taken.
  const int width = lanes::Traits<lanes::Double4>::width;
  pipe.columnSlots = bandWidth + 2 * pipe.threads * width + 8;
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
  std::vector<std::exception_ptr> failures(static_cast<std::size_t>(pipe.threads));
  std::vector<std::thread> helpers;
  helpers.reserve(static_cast<std::size_t>(pipe.threads - 1));
  try {
    for (int me = 1; me < pipe.threads; ++me) {
      helpers.emplace_back([&pipe, &share, &failures, me]() {
        if (await(pipe.gate, [](int g) { return g != 0; }) != 1) return;
        try {
          share(pipe, me, nullptr);
        } catch (...) {
          failures[static_cast<std::size_t>(me)] = std::current_exception();
          stopAll(pipe, -1, 0);
        }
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
  pipe.gate.store(1, std::memory_order_release);
  pipe.gate.notify_all();

  try {
    share(pipe, 0, &progress);
  } catch (...) {
    failures[0] = std::current_exception();
    stopAll(pipe, -1, 0);
  }
  for (std::thread& helper : helpers) helper.join();
  for (const std::exception_ptr& failure : failures) {
    if (failure) std::rethrow_exception(failure);
  }

  const int pivots = pipe.pivots.load(std::memory_order_acquire);
  return pivots % 2 == 1 ? (pivots + 1) / 2 - 1 : lastRow;
}

}  // namespace slab::kernels
