// A stand-in maths library for LD_PRELOAD: every function below returns what the real one
// returns, moved LIBM_NUDGE_ULPS steps (default 1, at most 1000000) toward zero, one step being
// the next float or double. A program whose output does not change under it takes none of its
// results from the C library's transcendental functions, so another C library (rounding those
// last bits differently) cannot change it either. Toward zero keeps sines, cosines and tanh
// inside [-1, 1] and exact zeros at zero.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static long nudgeSteps = 1;

// Read once at load time, before the program (and any audio thread) can call in.
__attribute__((constructor)) static void readSteps(void) {
  const char* text = getenv("LIBM_NUDGE_ULPS");
  if (!text || !*text) return;
  char* end = NULL;
  const long v = strtol(text, &end, 10);
  if (*end || v < 1 || v > 1000000) {
    fprintf(stderr, "libm_nudge: LIBM_NUDGE_ULPS must be a whole number from 1 to 1000000, not \"%s\"\n", text);
    abort();
  }
  nudgeSteps = v;
}

// Steps toward zero count in the magnitude's bits, which order finite values of one sign.
static float nudgef(float r) {
  if (!isfinite(r)) return r;
  uint32_t bits;
  memcpy(&bits, &r, sizeof bits);
  const uint32_t sign = bits & 0x80000000u, magnitude = bits & 0x7fffffffu;
  bits = sign | (magnitude > (uint32_t)nudgeSteps ? magnitude - (uint32_t)nudgeSteps : 0u);
  memcpy(&r, &bits, sizeof bits);
  return r;
}

static double nudge(double r) {
  if (!isfinite(r)) return r;
  uint64_t bits;
  memcpy(&bits, &r, sizeof bits);
  const uint64_t sign = bits & 0x8000000000000000u, magnitude = bits & 0x7fffffffffffffffu;
  bits = sign | (magnitude > (uint64_t)nudgeSteps ? magnitude - (uint64_t)nudgeSteps : 0u);
  memcpy(&r, &bits, sizeof bits);
  return r;
}

static void* realFunction(const char* name) {
  void* f = dlsym(RTLD_NEXT, name);
  if (!f) {
    fprintf(stderr, "libm_nudge: no %s after this library; preload it into a program linked to libm\n", name);
    abort();
  }
  return f;
}

// Each stand-in finds the real function on its first call (threads racing there store the
// same address); *(void**)& is POSIX's way to store dlsym's object pointer as a function's.
#define NUDGE1(T, name, next)                                    \
  T name(T x) {                                                  \
    static T (*real)(T);                                         \
    if (!real) *(void**)&real = realFunction(#name);             \
    return next(real(x));                                        \
  }
#define NUDGE2(T, name, next)                                    \
  T name(T x, T y) {                                             \
    static T (*real)(T, T);                                      \
    if (!real) *(void**)&real = realFunction(#name);             \
    return next(real(x, y));                                     \
  }
#define NUDGE_SINCOS(T, name, next)                              \
  void name(T x, T* s, T* c) {                                   \
    static void (*real)(T, T*, T*);                              \
    if (!real) *(void**)&real = realFunction(#name);             \
    real(x, s, c);                                               \
    *s = next(*s);                                               \
    *c = next(*c);                                               \
  }

#define NUDGE_ALL(T, f, next)                                                          \
  NUDGE1(T, sin##f, next) NUDGE1(T, cos##f, next) NUDGE1(T, tan##f, next)              \
  NUDGE1(T, asin##f, next) NUDGE1(T, acos##f, next) NUDGE1(T, atan##f, next)           \
  NUDGE1(T, sinh##f, next) NUDGE1(T, cosh##f, next) NUDGE1(T, tanh##f, next)           \
  NUDGE1(T, exp##f, next) NUDGE1(T, exp2##f, next) NUDGE1(T, expm1##f, next)           \
  NUDGE1(T, log##f, next) NUDGE1(T, log2##f, next) NUDGE1(T, log10##f, next)           \
  NUDGE1(T, log1p##f, next) NUDGE1(T, cbrt##f, next)                                   \
  NUDGE2(T, atan2##f, next) NUDGE2(T, pow##f, next) NUDGE2(T, hypot##f, next)          \
  NUDGE_SINCOS(T, sincos##f, next)

NUDGE_ALL(float, f, nudgef)
NUDGE_ALL(double, , nudge)
