// The sanitizer runtime's own defaults for every program of a sanitized tree
// (zarn_sanitizer_options.cmake); ASAN_OPTIONS and LSAN_OPTIONS still change
// any of them.
//
// intercept_tls_get_addr=0: the runtime of clang 14 (and of g++ 12) follows
// the thread-local blocks of loaded modules through __tls_get_addr, and takes
// a block that starts 16 bytes past a page boundary for one of a glibc older
// than 2.25, which kept the block's place and size in the 16 bytes in front
// of it. Under AddressSanitizer's allocator a small block lands there now and
// then, and the 16 bytes in front of it are the allocator's own chunk header:
// at exit the leak check scans the range they make and its tracer dies of a
// segmentation fault ("Tracer caught signal 11"), failing a program that
// ended well. Without the interceptor the leak check still sees what those
// blocks point to: it takes every allocation of the dynamic linker, the
// blocks among them, for reachable.
extern "C" const char* __lsan_default_options()
{
    return "intercept_tls_get_addr=0";
}
