// A library of the install folder that no test program links: only
// libtestmoduser.so names it as a dependency.

extern "C" __attribute__((visibility("default"))) int TestDepTwice(int a)
{
    return 2 * a;
}
