// A library for the module loader's tests that depends on another library of
// the install folder (libtestdep.so), loaded as "TestModUser.DLL".

extern "C" int TestDepTwice(int a);

extern "C" __attribute__((visibility("default"))) int TestModUserQuadruple(int a)
{
    return TestDepTwice(TestDepTwice(a));
}
