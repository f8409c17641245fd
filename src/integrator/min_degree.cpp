#include "integrator/min_degree.h"

#include <stdexcept>

namespace {

// The elimination graph in the cell pool, in the element model: an eliminated vertex becomes an
// element whose list holds its uneliminated neighbours, and the lists of those neighbours name
// the element instead of the vertices it connects them to. The vertex field of head cell v is the
// degree of v (itself counted) while v is uneliminated and 0 once it is an element; its link field
// starts v's list. A list cell names a vertex, or the element that vertex has become.
struct Pool {
  WorkArea<std::int32_t> V;
  WorkArea<std::int32_t> K;
  std::int32_t free = 0;  // first free cell; 0 when none is left

  bool IsElement(std::int32_t x) const { return V[x] == 0; }

  // Puts u at the front of v's list; false when no cell is free.
  bool Push(std::int32_t v, std::int32_t u) {
    if (free == 0) return false;
    std::int32_t c = free;
    free = K[c];
    V[c] = u;
    K[c] = K[v];
    K[v] = c;
    return true;
  }
  void MoveTo(std::int32_t v, std::int32_t c) {
    K[c] = K[v];
    K[v] = c;
  }
  void Release(std::int32_t c) {
    K[c] = free;
    free = c;
  }
  bool Contains(std::int32_t v, std::int32_t u) const {
    for (std::int32_t c = K[v]; c != 0; c = K[c]) {
      if (V[c] == u) return true;
    }
    return false;
  }
};

// One ordering, step by step. IPERM marks vertices with the number of the pass that reached
// them until the end, when it receives the inverse; the passes are numbered so that no mark
// ever needs clearing.
class MinDegree {
 public:
  MinDegree(std::int32_t N, const PointerVector& IA, const PatternTable& JA, EquationVector& PERM,
            EquationVector& IPERM, std::int32_t room, WorkArea<std::int32_t> vertex,
            WorkArea<std::int32_t> link)
      : N(N), IA(IA), JA(JA), PERM(PERM), IPERM(IPERM), room(room), pool{vertex, link} {}

  SparseFault Order() {
    Start();
    if (SparseFault fault = EnterPattern()) return fault;
    for (std::int32_t v = 1; v <= N; ++v) IPERM[v] = 0;
    for (std::int32_t k = 1; k <= N; ++k) {
      const std::int32_t p = LeastDegree();
      PERM[k] = p;
      const std::int32_t reach = ++pass;
      pool.V[p] = 0;
      IPERM[p] = reach;
      FormElement(p, reach);
      if (SparseFault fault = JoinMembers(p, reach)) return fault;
      UpdateDegrees(p);
    }
    for (std::int32_t k = 1; k <= N; ++k) IPERM[PERM[k]] = k;
    return {};
  }

 private:
  // Every vertex on its own, with degree 1, and the rest of the cells free.
  void Start() {
    for (std::int32_t k = 1; k <= N; ++k) {
      PERM[k] = k;
      IPERM[k] = k;
      pool.V[k] = 1;
      pool.K[k] = 0;
    }
    for (std::int32_t c = N + 1; c <= room; ++c) pool.K[c] = c < room ? c + 1 : 0;
    pool.free = N < room ? N + 1 : 0;
  }

  // The symmetrised adjacency. Cells always go in pairs, so one membership test covers both.
  SparseFault EnterPattern() {
    for (std::int32_t k = 1; k <= N; ++k) {
      if (IA[k + 1] < IA[k]) return {"ROW", k, " OF A IS NULL"};
      bool diagonal = false;
      for (std::int32_t p = IA[k]; p < IA[k + 1]; ++p) {
        std::int32_t j = JA[p];
        if (j == k) {
          diagonal = true;
          continue;
        }
        if (j < 1 || j > N) throw std::out_of_range("OrderMinDeg: a pattern entry outside 1..N");
        if (pool.Contains(k, j)) continue;
        if (!pool.Push(k, j) || !pool.Push(j, k)) return {"ROW", k, " EXCEEDS STORAGE"};
        ++pool.V[k];
        ++pool.V[j];
      }
      if (!diagonal) return {"COLUMN", k, ".. DIAGONAL MISSING"};
    }
    return {};
  }

  // The uneliminated vertex of least degree, the lowest of equals.
  std::int32_t LeastDegree() const {
    std::int32_t p = 0;
    for (std::int32_t v = 1; v <= N; ++v) {
      if (pool.V[v] > 0 && (p == 0 || pool.V[v] < pool.V[p])) p = v;
    }
    return p;
  }

  // Puts the cell c of a vertex into the element p, unless the pass has reached it already.
  void Gather(std::int32_t p, std::int32_t c, std::int32_t u, std::int32_t reach) {
    if (IPERM[u] != reach) {
      IPERM[u] = reach;
      pool.MoveTo(p, c);
    } else {
      pool.Release(c);
    }
  }

  // The list of p becomes the element: its uneliminated neighbours and the members of the
  // elements next to it, which it absorbs. Cells are only moved or returned here, so the pool
  // cannot run out while an element is formed.
  void FormElement(std::int32_t p, std::int32_t reach) {
    std::int32_t c = pool.K[p];
    pool.K[p] = 0;
    while (c != 0) {
      const std::int32_t next = pool.K[c];
      const std::int32_t x = pool.V[c];
      if (!pool.IsElement(x)) {
        Gather(p, c, x, reach);
      } else {
        IPERM[x] = reach;  // absorbed: all its members are now members of p
        pool.Release(c);
        std::int32_t d = pool.K[x];
        pool.K[x] = 0;
        while (d != 0) {
          const std::int32_t dnext = pool.K[d];
          Gather(p, d, pool.V[d], reach);
          d = dnext;
        }
      }
      c = next;
    }
  }

  // Each member now names p once in place of p itself or the absorbed elements, and drops the
  // members it was linked to directly, which it reaches through p.
  SparseFault JoinMembers(std::int32_t p, std::int32_t reach) {
    for (std::int32_t c = pool.K[p]; c != 0; c = pool.K[c]) {
      const std::int32_t v = pool.V[c];
      bool joined = false;
      std::int32_t prev = v;
      for (std::int32_t d = pool.K[v]; d != 0;) {
        const std::int32_t dnext = pool.K[d];
        const std::int32_t x = pool.V[d];
        bool drop;
        if (pool.IsElement(x) && IPERM[x] == reach) {
          drop = joined;
          if (!joined) pool.V[d] = p;
          joined = true;
        } else {
          drop = !pool.IsElement(x) && IPERM[x] == reach;
        }
        if (drop) {
          pool.K[prev] = dnext;
          pool.Release(d);
        } else {
          prev = d;
        }
        d = dnext;
      }
      // A member always had p or an absorbed element in its list; a cell is drawn only if that
      // ever failed to hold.
      if (!joined && !pool.Push(v, p)) return {"VERTEX", v, " EXCEEDS STORAGE"};
    }
    return {};
  }

  // The exact degree of each member: itself and every distinct vertex it reaches directly or
  // through an element.
  void UpdateDegrees(std::int32_t p) {
    for (std::int32_t c = pool.K[p]; c != 0; c = pool.K[c]) {
      const std::int32_t v = pool.V[c];
      const std::int32_t seen = ++pass;
      IPERM[v] = seen;
      std::int32_t degree = 1;
      auto count = [&](std::int32_t u) {
        if (IPERM[u] != seen) {
          IPERM[u] = seen;
          ++degree;
        }
      };
      for (std::int32_t d = pool.K[v]; d != 0; d = pool.K[d]) {
        const std::int32_t x = pool.V[d];
        if (!pool.IsElement(x)) {
          count(x);
          continue;
        }
        for (std::int32_t e = pool.K[x]; e != 0; e = pool.K[e]) count(pool.V[e]);
      }
      pool.V[v] = degree;
    }
  }

  const std::int32_t N;
  const PointerVector& IA;
  const PatternTable& JA;
  EquationVector& PERM;
  EquationVector& IPERM;
  const std::int32_t room;
  Pool pool;
  std::int32_t pass = 0;
};

}  // namespace

SparseFault OrderMinDeg(std::int32_t N, const PointerVector& IA, const PatternTable& JA,
                        EquationVector& PERM, EquationVector& IPERM, std::int32_t room,
                        WorkArea<std::int32_t> vertex, WorkArea<std::int32_t> link) {
  if (N < 1 || N > maxequations || room < N || vertex.size() < room || link.size() < room) {
    throw std::out_of_range("OrderMinDeg: N or the cell pool outside its storage");
  }
  return MinDegree(N, IA, JA, PERM, IPERM, room, vertex, link).Order();
}
