#include "plate_theory.h"

#include <cmath>
#include <cstddef>
#include <numbers>
#include <stdexcept>
#include <utility>
#include <vector>

namespace slab::accuracy::plate_theory {
namespace {

constexpr double kPi = std::numbers::pi;

// sin(k pi / 2) for odd k.
double oddSign(int k) { return ((k - 1) / 2) % 2 == 0 ? 1.0 : -1.0; }

double sech(double x) {
  const double e = std::exp(-std::abs(x));
  return 2 * e / (1 + e * e);
}

// The simply supported plate in centred coordinates (-a/2..a/2, -b/2..b/2),
// with a = 1, q = P = D = 1: w = sum over odd m, n of C(m, n) cos(lm x) cos(mn y),
// lm = m pi / a, mn = n pi / b.
struct NavierPlate {
  Load load;
  double a = 1, b;

  double coefficient(int m, int n) const {
    const double kappa = (m * m) / (a * a) + (n * n) / (b * b);
    if (load == Load::kUniform) {
      // 16 q / (pi^6 D m n kappa^2) in corner coordinates, times the
      // sin(m pi/2) sin(n pi/2) of the shift to the centre.
      return 16.0 / (std::pow(kPi, 6) * m * n * kappa * kappa) * oddSign(m) * oddSign(n);
    }
    // 4 P sin(m pi/2) sin(n pi/2) / (pi^4 a b D kappa^2), shifted likewise.
    return 4.0 / (std::pow(kPi, 4) * a * b * kappa * kappa);
  }
  double lambda(int m) const { return m * kPi / a; }
  double mu(int n) const { return n * kPi / b; }

  // dw/dy along y = b/2, as the coefficient of cos(lm x).
  double slopeAtTopEdge(int m, int lastTerm) const {
    double sum = 0;
    for (int n = 1; n <= lastTerm; n += 2) sum -= coefficient(m, n) * mu(n) * oddSign(n);
    return sum;
  }
  // dw/dx along x = a/2, as the coefficient of cos(mn y).
  double slopeAtRightEdge(int n, int lastTerm) const {
    double sum = 0;
    for (int m = 1; m <= lastTerm; m += 2) sum -= coefficient(m, n) * lambda(m) * oddSign(m);
    return sum;
  }
};

// Gaussian elimination with partial pivoting; `matrix` is n x n by rows.
std::vector<double> solve(std::vector<double> matrix, std::vector<double> rhs) {
  const std::size_t n = rhs.size();
  for (std::size_t col = 0; col < n; ++col) {
    std::size_t pivot = col;
    for (std::size_t row = col + 1; row < n; ++row) {
      if (std::abs(matrix[row * n + col]) > std::abs(matrix[pivot * n + col])) pivot = row;
    }
    if (matrix[pivot * n + col] == 0) throw std::runtime_error("singular edge-moment system");
    if (pivot != col) {
      for (std::size_t k = 0; k < n; ++k) std::swap(matrix[col * n + k], matrix[pivot * n + k]);
      std::swap(rhs[col], rhs[pivot]);
    }
    for (std::size_t row = col + 1; row < n; ++row) {
      const double factor = matrix[row * n + col] / matrix[col * n + col];
      if (factor == 0) continue;
      for (std::size_t k = col; k < n; ++k) matrix[row * n + k] -= factor * matrix[col * n + k];
      rhs[row] -= factor * rhs[col];
    }
  }
  std::vector<double> x(n);
  for (std::size_t i = n; i-- > 0;) {
    double sum = rhs[i];
    for (std::size_t k = i + 1; k < n; ++k) sum -= matrix[i * n + k] * x[k];
    x[i] = sum / matrix[i * n + i];
  }
  return x;
}

constexpr int kSlopeTerms = 20001;  // last odd term of the slope sums

}  // namespace

CentreValues simplySupported(Load load, double aspect, double nu, int lastTerm) {
  const NavierPlate plate{load, 1.0, aspect};
  double w = 0, mx = 0, my = 0;
  for (int m = 1; m <= lastTerm; m += 2) {
    for (int n = 1; n <= lastTerm; n += 2) {
      const double c = plate.coefficient(m, n);
      const double l2 = plate.lambda(m) * plate.lambda(m), m2 = plate.mu(n) * plate.mu(n);
      w += c;
      // M_x = -D (w_xx + nu w_yy), with w_xx = -l^2 w and w_yy = -mu^2 w.
      mx += c * (l2 + nu * m2);
      my += c * (m2 + nu * l2);
    }
  }
  if (load == Load::kCentralPoint) return {w, std::nullopt, std::nullopt, std::nullopt};
  return {w, mx, my, std::nullopt};
}

// Superposition: the simply supported plate, plus edge moments
//   M_y = sum E_m cos(lm x) along y = +-b/2,  M_x = sum F_n cos(mn y) along x = +-a/2,
// each carried by a simply supported plate whose deflection is a Levy series
//   w_E = sum cos(lm x) (A_m cosh(lm y) + B_m lm y sinh(lm y)),
// with w = 0 and M_y = -D w_yy = E_m cos(lm x) on y = +-b/2, so that
//   B_m = -E_m / (2 D lm^2 cosh bm),  A_m = -B_m bm tanh bm,  bm = lm b / 2,
// and its slope on its own edges, as the coefficient of cos(lm x), is
//   -E_m / (2 D lm) (tanh bm + bm / cosh^2 bm);
// its slope dw/dx on x = a/2, expanded in cos(mn y), is
//   -(4 / (b D)) sum_m E_m lm mn sin(m pi/2) sin(n pi/2) / (lm^2 + mn^2)^2.
// The F plate is the same with x and y exchanged. The unknown E and F make
// every edge slope of the sum zero, term by term.
namespace {

// The edge moments E_m (first `edgeTerms`) and F_n (the rest) that clamp
// the simply supported plate.
std::vector<double> clampingMoments(Load load, double aspect, int edgeTerms) {
  const NavierPlate plate{load, 1.0, aspect};
  const double a = plate.a, b = plate.b;
  const std::size_t k = static_cast<std::size_t>(edgeTerms);
  auto oddTerm = [](std::size_t i) { return static_cast<int>(2 * i + 1); };

  std::vector<double> matrix(4 * k * k, 0.0), rhs(2 * k);
  const std::size_t n2 = 2 * k;
  for (std::size_t i = 0; i < k; ++i) {
    const int m = oddTerm(i);
    const double lm = plate.lambda(m), bm = lm * b / 2;
    // Top edge, term cos(lm x): own E_m, then the F plate's slope.
    matrix[i * n2 + i] = -1.0 / (2 * lm) * (std::tanh(bm) + bm * sech(bm) * sech(bm));
    for (std::size_t j = 0; j < k; ++j) {
      const int n = oddTerm(j);
      const double mn = plate.mu(n), kk = lm * lm + mn * mn;
      matrix[i * n2 + k + j] = -(4.0 / a) * lm * mn * oddSign(m) * oddSign(n) / (kk * kk);
    }
    rhs[i] = -plate.slopeAtTopEdge(m, kSlopeTerms);
  }
  for (std::size_t j = 0; j < k; ++j) {
    const int n = oddTerm(j);
    const double mn = plate.mu(n), gn = mn * a / 2;
    const std::size_t row = k + j;
    matrix[row * n2 + k + j] = -1.0 / (2 * mn) * (std::tanh(gn) + gn * sech(gn) * sech(gn));
    for (std::size_t i = 0; i < k; ++i) {
      const int m = oddTerm(i);
      const double lm = plate.lambda(m), kk = lm * lm + mn * mn;
      matrix[row * n2 + i] = -(4.0 / b) * lm * mn * oddSign(m) * oddSign(n) / (kk * kk);
    }
    rhs[row] = -plate.slopeAtRightEdge(n, kSlopeTerms);
  }
  return solve(std::move(matrix), std::move(rhs));
}

// cosh(k y) / cosh(k h) for |y| <= h, without overflow for large k.
double coshRatio(double k, double y, double h) {
  const double u = std::abs(k * y), v = k * h;
  return std::exp(u - v) * (1 + std::exp(-2 * u)) / (1 + std::exp(-2 * v));
}

// sinh(k y) / cosh(k h) alike.
double sinhRatio(double k, double y, double h) {
  const double u = std::abs(k * y), v = k * h;
  const double r = std::exp(u - v) * (1 - std::exp(-2 * u)) / (1 + std::exp(-2 * v));
  return y < 0 ? -r : r;
}

}  // namespace

CentreValues clamped(Load load, double aspect, double nu, int edgeTerms) {
  const NavierPlate plate{load, 1.0, aspect};
  const double a = plate.a, b = plate.b;
  const std::size_t k = static_cast<std::size_t>(edgeTerms);
  auto oddTerm = [](std::size_t i) { return static_cast<int>(2 * i + 1); };
  const std::vector<double> moments = clampingMoments(load, aspect, edgeTerms);

  CentreValues values = simplySupported(load, aspect, nu, 4001);
  double mx = 0, my = 0, edge = 0;
  for (std::size_t i = 0; i < k; ++i) {
    const double e = moments[i];
    const double lm = plate.lambda(oddTerm(i)), bm = lm * b / 2;
    const double bCoef = -e / (2 * lm * lm) * sech(bm);
    const double aCoef = -bCoef * bm * std::tanh(bm);
    values.alpha += aCoef;
    // At the centre: w_xx = -lm^2 A, w_yy = lm^2 (A + 2 B).
    const double wxx = -lm * lm * aCoef, wyy = lm * lm * (aCoef + 2 * bCoef);
    mx -= wxx + nu * wyy;
    my -= wyy + nu * wxx;
  }
  for (std::size_t j = 0; j < k; ++j) {
    const double f = moments[k + j];
    const double mn = plate.mu(oddTerm(j)), gn = mn * a / 2;
    const double bCoef = -f / (2 * mn * mn) * sech(gn);
    const double aCoef = -bCoef * gn * std::tanh(gn);
    values.alpha += aCoef;
    const double wyy = -mn * mn * aCoef, wxx = mn * mn * (aCoef + 2 * bCoef);
    mx -= wxx + nu * wyy;
    my -= wyy + nu * wxx;
    edge += f;  // M_x at (a/2, 0): the F series at y = 0
  }
  values.edgeBetaX = edge;
  if (values.betaX) {
    values.betaX = *values.betaX + mx;
    values.betaY = *values.betaY + my;
  }
  return values;
}

PointValues simplySupportedAt(Load load, double aspect, double nu, int lastTerm, double x,
                              double y) {
  const NavierPlate plate{load, 1.0, aspect};
  PointValues v;
  for (int m = 1; m <= lastTerm; m += 2) {
    const double l = plate.lambda(m);
    const double cx = std::cos(l * x), sx = std::sin(l * x);
    for (int n = 1; n <= lastTerm; n += 2) {
      const double c = plate.coefficient(m, n);
      const double mu = plate.mu(n);
      const double cy = std::cos(mu * y), sy = std::sin(mu * y);
      v.alpha += c * cx * cy;
      v.betaX += c * (l * l + nu * mu * mu) * cx * cy;
      v.betaY += c * (mu * mu + nu * l * l) * cx * cy;
      // w_xy = c l mu sin(l x) sin(mu y)
      v.betaXY -= (1 - nu) * c * l * mu * sx * sy;
    }
  }
  return v;
}

PointValues clampedAt(Load load, double aspect, double nu, int edgeTerms, double x, double y) {
  const NavierPlate plate{load, 1.0, aspect};
  const double a = plate.a, b = plate.b;
  const std::size_t k = static_cast<std::size_t>(edgeTerms);
  auto oddTerm = [](std::size_t i) { return static_cast<int>(2 * i + 1); };
  const std::vector<double> moments = clampingMoments(load, aspect, edgeTerms);

  PointValues v = simplySupportedAt(load, aspect, nu, 4001, x, y);
  // Each edge plate: w = cos(l s) f(t), f = A cosh(l t) + B l t sinh(l t),
  // with s along the loaded edges and t across them; the coefficients are
  // carried divided by cosh(l h), h the half span across.
  auto addEdgePlate = [&](double coefficient, double l, double s, double t, double h, bool alongX) {
    const double bm = l * h;
    const double bScaled = -coefficient / (2 * l * l);  // B cosh(bm)
    const double aScaled = -bScaled * bm * std::tanh(bm);
    const double ch = coshRatio(l, t, h), sh = sinhRatio(l, t, h);
    const double f = aScaled * ch + bScaled * l * t * sh;
    const double f1 = aScaled * l * sh + bScaled * l * (sh + l * t * ch);
    const double f2 = aScaled * l * l * ch + bScaled * l * l * (2 * ch + l * t * sh);
    const double cs = std::cos(l * s), ss = std::sin(l * s);
    const double wss = -l * l * cs * f, wtt = cs * f2, wst = -l * ss * f1;
    v.alpha += cs * f;
    const double wxx = alongX ? wss : wtt, wyy = alongX ? wtt : wss;
    v.betaX -= wxx + nu * wyy;
    v.betaY -= wyy + nu * wxx;
    v.betaXY -= (1 - nu) * wst;
  };
  for (std::size_t i = 0; i < k; ++i) {
    addEdgePlate(moments[i], plate.lambda(oddTerm(i)), x, y, b / 2, true);
  }
  for (std::size_t j = 0; j < k; ++j) {
    addEdgePlate(moments[k + j], plate.mu(oddTerm(j)), y, x, a / 2, false);
  }
  return v;
}

}  // namespace slab::accuracy::plate_theory
