// The one source of the program that makes the test programs' precompiled
// headers (zarn_pch.cmake); it is built, never run.
int main()
{
    return 0;
}
