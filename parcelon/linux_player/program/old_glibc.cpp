// The player runs on C libraries older than the one it is built with (Debian 12's glibc
// 2.36): every function it takes from the C library is bound to the oldest version of that
// function the x86-64 C library has (GLIBC_2.2.5), through wrappers the link puts in place of
// the newer ones (-Wl,--wrap=NAME in program.cmake), so the oldest C library it needs is
// set by what the program does, not by where it was built. Each wrapper calls the old entry
// point, which behaves the same for what we pass.
#include <dlfcn.h>
#include <pthread.h>
#include <sys/stat.h>

#include <cmath>

#define PARCELON_OLD(name, alias) __asm__(".symver " #alias "," #name "@GLIBC_2.2.5")

extern "C" {

// Threads and run-time loading moved into libc.so.6 in 2.34; older ones have them in
// libpthread.so.0 and libdl.so.2, which the player lists as needed for that.
int parcelon_old_pthread_create(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
int parcelon_old_pthread_join(pthread_t, void**);
int parcelon_old_pthread_once(pthread_once_t*, void (*)());
int parcelon_old_pthread_key_create(pthread_key_t*, void (*)(void*));
void* parcelon_old_dlopen(const char*, int);
void* parcelon_old_dlsym(void*, const char*);
int parcelon_old_dlclose(void*);
PARCELON_OLD(pthread_create, parcelon_old_pthread_create);
PARCELON_OLD(pthread_join, parcelon_old_pthread_join);
PARCELON_OLD(pthread_once, parcelon_old_pthread_once);
PARCELON_OLD(__pthread_key_create, parcelon_old_pthread_key_create);
PARCELON_OLD(dlopen, parcelon_old_dlopen);
PARCELON_OLD(dlsym, parcelon_old_dlsym);
PARCELON_OLD(dlclose, parcelon_old_dlclose);

int __wrap_pthread_create(pthread_t* t, const pthread_attr_t* a, void* (*f)(void*), void* arg) {
  return parcelon_old_pthread_create(t, a, f, arg);
}
int __wrap_pthread_join(pthread_t t, void** r) { return parcelon_old_pthread_join(t, r); }
int __wrap_pthread_once(pthread_once_t* o, void (*f)()) { return parcelon_old_pthread_once(o, f); }
int __wrap___pthread_key_create(pthread_key_t* k, void (*d)(void*)) { return parcelon_old_pthread_key_create(k, d); }
void* __wrap_dlopen(const char* n, int f) { return parcelon_old_dlopen(n, f); }
void* __wrap_dlsym(void* h, const char* n) { return parcelon_old_dlsym(h, n); }
int __wrap_dlclose(void* h) { return parcelon_old_dlclose(h); }

// exp and pow without the error-handling wrappers of 2.29: the same results for our inputs.
double parcelon_old_exp(double);
double parcelon_old_pow(double, double);
PARCELON_OLD(exp, parcelon_old_exp);
PARCELON_OLD(pow, parcelon_old_pow);
double __wrap_exp(double x) { return parcelon_old_exp(x); }
double __wrap_pow(double x, double y) { return parcelon_old_pow(x, y); }

// stat and fstat became functions of their own in 2.33; before, they were the __xstat
// family with the structure's version (1 on x86-64) as the first argument.
int parcelon_old_xstat(int, const char*, struct stat*);
int parcelon_old_fxstat(int, int, struct stat*);
PARCELON_OLD(__xstat, parcelon_old_xstat);
PARCELON_OLD(__fxstat, parcelon_old_fxstat);
constexpr int kStatVersion = 1;
int __wrap_stat(const char* path, struct stat* st) { return parcelon_old_xstat(kStatVersion, path, st); }
int __wrap_fstat(int fd, struct stat* st) { return parcelon_old_fxstat(kStatVersion, fd, st); }
int __wrap_fstat64(int fd, struct stat* st) { return parcelon_old_fxstat(kStatVersion, fd, st); }

// The C++ library reads this flag (2.32) to skip atomic operations in a program with one
// thread; ours says "not known to be single-threaded", which is always safe.
char __libc_single_threaded = 0;

// Program start: the start-up code of 2.34 passes no constructor runner and expects the C
// library to find the constructors; older C libraries run the ones they are given. Ours is
// given to both (2.34 and later run a given one instead of their own search).
using Entry = int (*)(int, char**, char**);
using Initializer = void (*)(int, char**, char**);
int parcelon_old_start_main(Entry, int, char**, Initializer, void (*)(), void (*)(), void*);
PARCELON_OLD(__libc_start_main, parcelon_old_start_main);
extern Initializer __preinit_array_start[] __attribute__((visibility("hidden")));
extern Initializer __preinit_array_end[] __attribute__((visibility("hidden")));
extern Initializer __init_array_start[] __attribute__((visibility("hidden")));
extern Initializer __init_array_end[] __attribute__((visibility("hidden")));
void _init();

static void RunConstructors(int argc, char** argv, char** env) {
  for (Initializer* f = __preinit_array_start; f != __preinit_array_end; ++f) (*f)(argc, argv, env);
  _init();
  for (Initializer* f = __init_array_start; f != __init_array_end; ++f) (*f)(argc, argv, env);
}

int __wrap___libc_start_main(Entry main, int argc, char** argv, Initializer, void (*)(), void (*rtldFini)(),
                             void* stackEnd) {
  // The destructors (the fini array) are run by the loader at exit, in every version.
  return parcelon_old_start_main(main, argc, argv, RunConstructors, nullptr, rtldFini, stackEnd);
}

}  // extern "C"
