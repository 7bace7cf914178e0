#!/usr/bin/env bash
# The layering check: every source of the suite keeps to its layer.
#   tools/check-layering.sh <source folder> <list of sources that are not the product>
#
# Four rules, for every C and C++ source and header of the tree:
#   1. Only engine/ and server/ include anything of engine/: every other
#      program reaches the engine through IZarnVarimix, which lives with its
#      vocabulary in varimix/.
#   2. Only platform/ includes the system's headers: outside it an include in
#      angle brackets names a header of the C++ standard library, of ISO C or
#      a compiler intrinsic; POSIX and Linux, X11, ALSA, FreeType, fontconfig,
#      libpng or any other library's header is refused.
#   3. platform/ is the lowest layer: nothing under it, its tests and test
#      helpers included, includes anything of the folders above it (a quoted
#      include of a folder other than platform/). What the programs and the
#      platform share lives in platform/ (file formats in platform/formats).
#   4. varimix/, the engine server's interface and its vocabulary, lies below
#      the engine, the server and the programs, which all include it: nothing
#      under it, its tests included, includes anything but varimix/ and
#      platform/.
# Tests, benchmarks, fuzz targets and build tools are aside from the first
# two rules: files in a tests/ or testing/ folder, under bench/, fuzz/ or
# tools/ (the build tools of every program live there), and the files the
# list names (the build writes it: build/zarn-not-product-sources.txt, the
# sources of the build tools and test programs elsewhere, one path from the
# source folder a line). Every other folder, a new one too, is checked. Build
# folders (a top folder with a CMakeCache.txt) and hidden folders are skipped.
#
# Prints one line per refused include, "file:line: #include ...: why", and
# exits 1 when there is one, 0 when there is none, 2 on a wrong command line.
set -euo pipefail

if [ $# -ne 2 ] || [ ! -d "$1" ] || [ ! -f "$2" ]; then
    echo "usage: check-layering.sh <source folder> <list of sources that are not the product>" >&2
    exit 2
fi
root=$1
list=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
cd "$root"

tops=()
for dir in */; do
    dir=${dir%/}
    [ -f "$dir/CMakeCache.txt" ] && continue
    tops+=("$dir")
done
[ ${#tops[@]} -eq 0 ] && exit 0

status=0
find "${tops[@]}" -type d -name '.*' -prune -o -type f \
    \( -name '*.h' -o -name '*.hh' -o -name '*.hpp' -o -name '*.hxx' -o -name '*.inc' -o -name '*.ipp' \
    -o -name '*.c' -o -name '*.cc' -o -name '*.cpp' -o -name '*.cxx' \) -print0 |
    sort -z | xargs -0 -r awk -v list="$list" '
function aside(path) {
    return path ~ /(^|\/)(tests|testing)\// || path ~ /^(bench|fuzz|tools)\// || (path in notProduct)
}
# The folder part of a path, with a slash; "" at the top.
function folder(path) {
    return path ~ /\// ? substr(path, 1, match(path, /[^\/]*$/) - 1) : ""
}
# A quoted include as the compiler finds it: beside the including file first,
# then from the source folder; "." and ".." steps taken out.
function resolve(file, name,    beside, parts, n, i, out, k) {
    beside = folder(file) name
    if ((getline line < beside) >= 0) { close(beside); name = beside }
    n = split(name, parts, "/")
    k = 0
    for (i = 1; i <= n; i++) {
        if (parts[i] == "." || parts[i] == "") continue
        if (parts[i] == "..") { if (k > 0) k--; continue }
        out[++k] = parts[i]
    }
    name = ""
    for (i = 1; i <= k; i++) name = name (i > 1 ? "/" : "") out[i]
    return name
}
function family(header) {
    if (header ~ /^(X11|xcb|Xm|GL)\//) return "an X11 header"
    if (header ~ /^alsa\// || header == "sys/asoundlib.h") return "an ALSA header"
    if (header ~ /^(ft2build\.h|freetype2?\/)/) return "a FreeType header"
    if (header ~ /^fontconfig\//) return "a fontconfig header"
    if (header ~ /^png(conf|libconf)?\.h$/ || header ~ /^libpng/) return "a libpng header"
    if (header ~ /^(sys|linux|asm|asm-generic|arpa|net|netinet|bits|gnu|scsi|mtd|sound)\// || posix[header])
        return "a POSIX or Linux header"
    return "not a header of the C++ standard library or ISO C"
}
function refuse(why) {
    printf "%s:%d: %s: %s\n", FILENAME, FNR, $0, why
    refused++
}
BEGIN {
    while ((getline line < list) > 0) {
        sub(/^\.\//, "", line)
        if (line != "") notProduct[line] = 1
    }
    close(list)
    n = split("algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat " \
              "charconv chrono cinttypes ciso646 climits clocale cmath codecvt compare complex concepts " \
              "condition_variable coroutine csetjmp csignal cstdalign cstdarg cstdbool cstddef cstdint cstdio " \
              "cstdlib cstring ctgmath ctime cuchar cwchar cwctype deque exception execution expected " \
              "filesystem flat_map flat_set format forward_list fstream functional future generator " \
              "initializer_list iomanip ios iosfwd iostream istream iterator latch limits list locale map " \
              "mdspan memory memory_resource mutex new numbers numeric optional ostream print queue random " \
              "ranges ratio regex scoped_allocator semaphore set shared_mutex source_location span spanstream " \
              "sstream stack stacktrace stdexcept stdfloat stop_token streambuf string string_view strstream " \
              "syncstream system_error text_encoding thread tuple type_traits typeindex typeinfo " \
              "unordered_map unordered_set utility valarray variant vector version " \
              "assert.h complex.h ctype.h errno.h fenv.h float.h inttypes.h iso646.h limits.h locale.h " \
              "math.h setjmp.h signal.h stdalign.h stdarg.h stdatomic.h stdbit.h stdbool.h stdckdint.h " \
              "stddef.h stdint.h stdio.h stdlib.h stdnoreturn.h string.h tgmath.h threads.h time.h uchar.h " \
              "wchar.h wctype.h " \
              "immintrin.h x86intrin.h xmmintrin.h emmintrin.h pmmintrin.h tmmintrin.h smmintrin.h " \
              "nmmintrin.h wmmintrin.h avxintrin.h arm_neon.h", names, " ")
    for (i = 1; i <= n; i++) standard[names[i]] = 1
    n = split("aio.h cpio.h dirent.h dlfcn.h fcntl.h fmtmsg.h fnmatch.h ftw.h glob.h grp.h iconv.h " \
              "langinfo.h libgen.h monetary.h mqueue.h ndbm.h netdb.h nl_types.h poll.h pthread.h pwd.h " \
              "regex.h sched.h search.h semaphore.h spawn.h strings.h stropts.h syslog.h tar.h termios.h " \
              "trace.h ulimit.h unistd.h utime.h utmpx.h wordexp.h byteswap.h elf.h endian.h err.h " \
              "error.h execinfo.h features.h getopt.h ifaddrs.h link.h malloc.h mntent.h paths.h pty.h " \
              "shadow.h sysexits.h ucontext.h utmp.h values.h", names, " ")
    for (i = 1; i <= n; i++) posix[names[i]] = 1
}
FNR == 1 {
    engineAllowed = FILENAME ~ /^(engine|server)\//
    platform = FILENAME ~ /^platform\//
    vocabulary = FILENAME ~ /^varimix\//
    skip = aside(FILENAME)
}
!/^[ \t]*#[ \t]*include/ { next }
{
    directive = $0
    sub(/^[ \t]*#[ \t]*include[ \t]*/, "", directive)
}
platform && directive ~ /^"/ {
    split(directive, quoted, "\"")
    target = resolve(FILENAME, quoted[2])
    if (target ~ /\// && target !~ /^platform\//)
        refuse("platform/ is the lowest layer and includes nothing of the folders above it (" \
               substr(target, 1, index(target, "/")) ")")
    next
}
vocabulary && directive ~ /^"/ {
    split(directive, quoted, "\"")
    target = resolve(FILENAME, quoted[2])
    if (target ~ /\// && target !~ /^(varimix|platform)\//)
        refuse("varimix/ lies below the engine, the server and the programs and includes nothing of them (" \
               substr(target, 1, index(target, "/")) ")")
    next
}
skip { next }
directive ~ /^"/ {
    split(directive, quoted, "\"")
    if (!engineAllowed && quoted[2] ~ /engine\// && resolve(FILENAME, quoted[2]) ~ /^engine\//)
        refuse("engine/ is the engine server'"'"'s alone; include varimix/ for the interface and its vocabulary")
    next
}
platform { next }
directive ~ /^</ {
    header = substr(directive, 2, index(directive, ">") - 2)
    if (!(header in standard)) refuse(family(header) ": only platform/ includes it")
    next
}
{ refuse("an include named by a macro (a library'"'"'s header): only platform/ includes it") }
END { exit (refused > 0 ? 1 : 0) }
' || status=$?
# xargs answers 123 when one of its awk runs refused something.
[ $status -eq 0 ] || exit 1
