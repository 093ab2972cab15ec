/* sinf, cosf, sincosf and tanf of this program, in place of the C library's: the desktop's and
 * the browser's libraries round some results differently, and a rotation that differs in its
 * last bit sends a seeded run elsewhere. These are evaluated in double precision with one
 * final rounding, from IEEE operations only, so every build gives the same bits (and nearly
 * always the correctly rounded value). The physics library's calls land here too. */
#include <math.h>

void sincosf(float x, float* sinOut, float* cosOut); /* a GNU extension: not in every math.h */

/* pi/2 in three parts (33 + 33 + 53 bits), so that k * PIO2_1 and k * PIO2_2 are exact for the
 * multiples k of pi/2 reduced here. */
static const double kPio2_1 = 1.57079632673412561417e+00;
static const double kPio2_2 = 6.07710050630396597660e-11;
static const double kPio2_3 = 2.02226624879595063154e-21;
static const double kTwoOverPi = 6.36619772367581382433e-01;
/* Beyond this the reduction above would lose exactness; far beyond anything a game turns. */
static const double kReduceLimit = 1.0e6;

/* sin and cos of r, |r| <= pi/4, by their series to well below a float's last bit. */
static double SinSeries(double r) {
  const double z = r * r;
  return r + r * z *
                 (-1.0 / 6 +
                  z * (1.0 / 120 +
                       z * (-1.0 / 5040 +
                            z * (1.0 / 362880 +
                                 z * (-1.0 / 39916800 +
                                      z * (1.0 / 6227020800.0 + z * (-1.0 / 1307674368000.0)))))));
}

static double CosSeries(double r) {
  const double z = r * r;
  return 1.0 +
         z * (-0.5 + z * (1.0 / 24 +
                          z * (-1.0 / 720 + z * (1.0 / 40320 +
                                                 z * (-1.0 / 3628800 +
                                                      z * (1.0 / 479001600.0 +
                                                           z * (-1.0 / 87178291200.0 +
                                                                z * (1.0 / 20922789888000.0))))))));
}

/* x = k * pi/2 + r with |r| <= about pi/4; returns k mod 4. */
static int Reduce(double x, double* r) {
  if (fabs(x) > kReduceLimit) x = fmod(x, 4 * kPio2_1); /* exact, and the same everywhere */
  const double k = floor(x * kTwoOverPi + 0.5);
  *r = ((x - k * kPio2_1) - k * kPio2_2) - k * kPio2_3;
  return (int)(k - 4 * floor(k / 4));
}

static void SinCos(float x, double* s, double* c) {
  if (isnan(x) || isinf(x)) {
    *s = *c = (double)x - (double)x; /* NaN */
    return;
  }
  if (fabs(x) < 0x1p-12) { /* sin x rounds to x (keeping -0), cos x to 1 */
    *s = x;
    *c = 1;
    return;
  }
  double r = 0;
  const int quadrant = Reduce(x, &r);
  const double sr = SinSeries(r), cr = CosSeries(r);
  switch (quadrant) {
    case 0:
      *s = sr, *c = cr;
      break;
    case 1:
      *s = cr, *c = -sr;
      break;
    case 2:
      *s = -sr, *c = -cr;
      break;
    default:
      *s = -cr, *c = sr;
      break;
  }
}

float sinf(float x) {
  double s, c;
  SinCos(x, &s, &c);
  return (float)s;
}

float cosf(float x) {
  double s, c;
  SinCos(x, &s, &c);
  return (float)c;
}

void sincosf(float x, float* sinOut, float* cosOut) {
  double s, c;
  SinCos(x, &s, &c);
  *sinOut = (float)s;
  *cosOut = (float)c;
}

float tanf(float x) {
  double s, c;
  SinCos(x, &s, &c);
  return (float)(s / c);
}
