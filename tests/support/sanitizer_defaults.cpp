// Under AddressSanitizer: defaults for every test executable and for the
// runner the end-to-end tests start; ASAN_OPTIONS still overrides them.
//
// The runtime this compiler ships guesses the bounds of a thread's dynamic TLS
// block (a library opened at run time has one: Mesa's, LLVM's) from the two
// words before it whenever the block starts 16 bytes into a page, a layout
// glibc has not used since 2.25. A block that lands there by chance gives the
// leak check's tracer a wild range to scan and it dies ("Tracer caught signal
// 11"), for the same inputs every time since where blocks land follows them.
// Without the interception the check scans no dynamic TLS: a block held only
// from there would be reported, never hidden.
#if defined(__SANITIZE_ADDRESS__)
extern "C" __attribute__((visibility("default"), used)) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif
